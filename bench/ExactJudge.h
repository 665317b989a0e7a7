// The placement questions answered the plain way, every edge pair and every vertex, each side
// test exact: the judge where two implementations differ, since rounding cannot sway it.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/ExactPredicates.h"

namespace Bench::ExactJudge {

using Engine::Vector2;
using Engine::ExactPredicates::Orientation;

using Outline = std::vector<Vector2>;

inline Vector2 After(const Outline& outline, size_t i) {
    return outline[i + 1 == outline.size() ? 0 : i + 1];
}

// Non-parallel closed segments that meet (the game's segment rule).
inline bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const int a = Orientation(p1, p2, q1), b = Orientation(p1, p2, q2);
    const int c = Orientation(q1, q2, p1), d = Orientation(q1, q2, p2);
    return a * b <= 0 && c * d <= 0 && !(a == 0 && b == 0) && !(c == 0 && d == 0);
}

// Closed segments with any point in common, collinear overlap included (the physics rule).
inline bool SegmentsTouch(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    auto within = [](Vector2 s, Vector2 e, Vector2 p) {
        return std::min(s.x, e.x) <= p.x && p.x <= std::max(s.x, e.x) &&
               std::min(s.y, e.y) <= p.y && p.y <= std::max(s.y, e.y);
    };
    const int a = Orientation(p1, p2, q1), b = Orientation(p1, p2, q2);
    const int c = Orientation(q1, q2, p1), d = Orientation(q1, q2, p2);
    return (a != b && c != d) || (a == 0 && within(p1, p2, q1)) || (b == 0 && within(p1, p2, q2)) ||
           (c == 0 && within(q1, q2, p1)) || (d == 0 && within(q1, q2, p2));
}

// Half-open height rule, crossing strictly left of the point.
inline bool PointInside(const Outline& outline, Vector2 t) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 pi = outline[i], pj = outline[j];
        if ((pi.y < t.y && pj.y >= t.y) || (pj.y < t.y && pi.y >= t.y)) {
            const Vector2 low = pi.y < pj.y ? pi : pj, high = pi.y < pj.y ? pj : pi;
            inside ^= Orientation(low, high, t) < 0;
        }
    }
    return inside;
}

// Ray towards +x, lower end of the height range included (the physics rule).
inline bool PhysicsPointInside(const Outline& outline, Vector2 t) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 pi = outline[i], pj = outline[j];
        if ((pi.y > t.y) != (pj.y > t.y)) {
            const Vector2 low = pi.y < pj.y ? pi : pj, high = pi.y < pj.y ? pj : pi;
            inside ^= Orientation(low, high, t) > 0;
        }
    }
    return inside;
}

inline bool Intersects(const Outline& a, const Outline& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t k = 0; k < b.size(); ++k) {
            if (SegmentsMeet(a[i], After(a, i), b[k], After(b, k))) {
                return true;
            }
        }
    }
    return false;
}

inline bool FullyInside(const Outline& item, const Outline& bag) {
    return !Intersects(item, bag) &&
           std::all_of(item.begin(), item.end(), [&](Vector2 p) { return PointInside(bag, p); });
}

// The physics overlap of two colliders' world outlines.
inline bool Overlap(const Outline& a, const Outline& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t k = 0; k < b.size(); ++k) {
            if (SegmentsTouch(a[i], After(a, i), b[k], After(b, k))) {
                return true;
            }
        }
    }
    return PhysicsPointInside(b, a.front()) || PhysicsPointInside(a, b.front());
}

}  // namespace Bench::ExactJudge
