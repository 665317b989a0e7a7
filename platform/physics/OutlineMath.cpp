#include "platform/physics/OutlineMath.h"

#include <algorithm>

#include "platform/physics/ExactPredicates.h"

namespace Engine::OutlineMath {
namespace {

using ExactPredicates::IsFinite;
using ExactPredicates::Orientation;

// For a point known to be collinear with segment a-b: whether it lies within the segment.
bool WithinSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool AnyEdgesTouch(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0, pi = a.size() - 1; i < a.size(); pi = i++) {
        for (size_t j = 0, pj = b.size() - 1; j < b.size(); pj = j++) {
            if (SegmentsTouch(a[pi], a[i], b[pj], b[j])) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Box BoxOf(const std::vector<Vector2>& outline) {
    if (outline.empty()) {
        return {};
    }
    Box box{outline.front(), outline.front()};
    for (Vector2 p : outline) {
        box.Min = {std::min(box.Min.x, p.x), std::min(box.Min.y, p.y)};
        box.Max = {std::max(box.Max.x, p.x), std::max(box.Max.y, p.y)};
    }
    return box;
}

bool Contains(const std::vector<Vector2>& outline, Vector2 point) {
    if (outline.size() < 3 || !IsFinite(point)) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 pi = outline[i];
        const Vector2 pj = outline[j];
        if (!IsFinite(pi)) {
            return false;
        }
        if ((pi.y > point.y) != (pj.y > point.y)) {
            // The edge passes strictly right of the point when the point lies strictly left
            // of the edge directed upwards.
            const Vector2 low = pi.y < pj.y ? pi : pj;
            const Vector2 high = pi.y < pj.y ? pj : pi;
            if (Orientation(low, high, point) > 0) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c) || !IsFinite(d)) {
        return false;
    }
    int o1 = Orientation(a, b, c);
    int o2 = Orientation(a, b, d);
    int o3 = Orientation(c, d, a);
    int o4 = Orientation(c, d, b);
    if (o1 != o2 && o3 != o4) {
        return true;
    }
    return (o1 == 0 && WithinSegment(a, b, c)) || (o2 == 0 && WithinSegment(a, b, d)) ||
           (o3 == 0 && WithinSegment(c, d, a)) || (o4 == 0 && WithinSegment(c, d, b));
}

float SquaredDistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSquared = Vector2::Dot(ab, ab);
    float t =
        lengthSquared > 0.0f ? Mathf::Clamp01(Vector2::Dot(point - a, ab) / lengthSquared) : 0.0f;
    Vector2 nearest = a + ab * t;
    Vector2 gap = point - nearest;
    return Vector2::Dot(gap, gap);
}

bool TouchesCircle(const std::vector<Vector2>& outline, Vector2 center, float radius) {
    if (outline.size() < 3) {
        return false;
    }
    radius = std::max(radius, 0.0f);
    Box box = BoxOf(outline);
    Box circle{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
    if (!box.Touches(circle)) {
        return false;
    }
    if (Contains(outline, center)) {
        return true;
    }
    float radiusSquared = radius * radius;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        if (SquaredDistanceToSegment(center, outline[j], outline[i]) <= radiusSquared) {
            return true;
        }
    }
    return false;
}

bool Overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() < 3 || b.size() < 3 || !BoxOf(a).Touches(BoxOf(b))) {
        return false;
    }
    if (AnyEdgesTouch(a, b)) {
        return true;
    }
    // No boundaries meet, so the outlines are apart or one holds the other whole: one vertex
    // of each settles it.
    return Contains(b, a.front()) || Contains(a, b.front());
}

}  // namespace Engine::OutlineMath
