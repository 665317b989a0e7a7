// Exact reference arithmetic for the geometry tests: single-precision coordinates turned into
// big integers without loss, and the plain formulas of the segment and point tests evaluated
// on them, so that the game's predicates can be judged on inputs where rounding would lie.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <vector>

#include "platform/engine/Math.h"

namespace Testing::Exact {

using Int = boost::multiprecision::cpp_int;

// v * 2^173, an integer for every finite float (the smallest subnormal is 2^-149).
inline Int Scaled(float v) {
    if (v == 0.0f) {
        return 0;
    }
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(v), &exponent);  // |v| = fraction * 2^exponent
    Int value = static_cast<long long>(std::ldexp(fraction, 24));
    value <<= exponent + 149;
    return v < 0.0f ? Int(-value) : value;
}

struct Point {
    Int x, y;
    explicit Point(Engine::Vector2 p) : x(Scaled(p.x)), y(Scaled(p.y)) {}
};

inline int Sign(const Int& v) {
    return v.sign();
}

// Side of c relative to the directed line a -> b: 1 left, -1 right, 0 on it.
inline int Orientation(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c) {
    const Point pa(a), pb(b), pc(c);
    return Sign((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
}

// The line-crossing formula of the segment test, exactly: the two infinite lines' crossing
// (none when the direction determinant is zero) must lie in both segments' boxes, bounds
// included.
inline bool SegmentsMeet(Engine::Vector2 l1p1, Engine::Vector2 l1p2, Engine::Vector2 l2p1,
                         Engine::Vector2 l2p2) {
    const Point p1(l1p1), p2(l1p2), q1(l2p1), q2(l2p2);
    const Int a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const Int a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    Int det = a1 * b2 - a2 * b1;
    if (det == 0) {
        return false;
    }
    // x = X / det and y = Y / det; compare X and Y with the bounds times det > 0.
    Int x = b2 * c1 - b1 * c2, y = a1 * c2 - a2 * c1;
    if (det < 0) {
        det = -det;
        x = -x;
        y = -y;
    }
    auto within = [&](const Int& value, const Int& end1, const Int& end2) {
        const Int& low = end1 < end2 ? end1 : end2;
        const Int& high = end1 < end2 ? end2 : end1;
        return low * det <= value && value <= high * det;
    };
    return within(x, p1.x, p2.x) && within(y, p1.y, p2.y) && within(x, q1.x, q2.x) &&
           within(y, q1.y, q2.y);
}

// Even-odd rule with a ray towards -x: an edge takes part when the point's height is in its
// half-open height range, and counts when its crossing xc = xi + (ty - yi) / (yj - yi) *
// (xj - xi) lies strictly left of the point.
inline bool PointInside(const std::vector<Engine::Vector2>& outline, Engine::Vector2 t) {
    bool inside = false;
    const Point pt(t);
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const float yi = outline[i].y, yj = outline[j].y;
        if ((yi < t.y && yj >= t.y) || (yj < t.y && yi >= t.y)) {
            const Point pi(outline[i]), pj(outline[j]);
            const Int dy = pj.y - pi.y;
            // xc < tx, both sides multiplied by dy^2 > 0.
            if ((pt.y - pi.y) * (pj.x - pi.x) * dy < (pt.x - pi.x) * dy * dy) {
                inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace Testing::Exact
