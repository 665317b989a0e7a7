/*
 * Implements quaternion rotation, hex colour parsing and angle wrapping. Angles are degrees at the
 * interface and radians inside. Euler multiplies one half-angle quaternion per axis, and
 * EulerAngles takes such a product apart in the matching order, wrapping its results with
 * Repeat360. Nothing here normalizes a quaternion, so callers must supply unit ones for rotation.
 */
#include "platform/engine/Math.h"

#include <cstdlib>
#include <cstring>

namespace Engine {

Quaternion Quaternion::EulerZ(float degrees) {
    // Quaternions store half the angle: 90 degrees gives z and w both about 0.7071.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // Applied in the order z, then x, then y, like a 2D engine's Euler helper.
    Quaternion qx{std::sin(degrees.x * Mathf::Deg2Rad * 0.5f), 0, 0,
                  std::cos(degrees.x * Mathf::Deg2Rad * 0.5f)};
    Quaternion qy{0, std::sin(degrees.y * Mathf::Deg2Rad * 0.5f), 0,
                  std::cos(degrees.y * Mathf::Deg2Rad * 0.5f)};
    Quaternion qz = EulerZ(degrees.z);
    // The rightmost factor acts first on a vector; reordering these would break the match with
    // EulerAngles.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() for the z-x-y order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay, az;
    // Within about 0.8 degrees of x = 90 or -90, the y and z turns share nearly one axis and
    // cannot be told apart, so z is set to 0 and y takes the combined turn.
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        az = 0.0f;
    }
    return {Mathf::Repeat360(ax * Mathf::Rad2Deg), Mathf::Repeat360(ay * Mathf::Rad2Deg),
            Mathf::Repeat360(az * Mathf::Rad2Deg)};
}

// Order matters: (a * b) * v turns v by b first, then by a.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands the quaternion into its rotation matrix, which holds only for unit length.
Vector3 Quaternion::operator*(Vector3 v) const {
    float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    float xx = x * x2, yy = y * y2, zz = z * z2;
    float xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') {
        return false;
    }
    size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) {
        return false;
    }
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes about (1, 0.502,
    // 0, 1).
    unsigned values[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < len / 2; ++i) {
        char pair[3] = {text[1 + i * 2], text[2 + i * 2], 0};
        char* end = nullptr;
        unsigned long v = std::strtoul(pair, &end, 16);
        if (end != pair + 2) {
            return false;
        }
        values[i] = static_cast<unsigned>(v);
    }
    out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
    return true;
}

namespace Mathf {

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (r < 0.0f) {
        r += 360.0f;
    }
    // A tiny negative remainder plus 360 can round to exactly 360, which lies outside the range.
    return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float d = Repeat360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace Mathf
}  // namespace Engine
