// Orientation of three points with a sign that is always right: the geometric tests (segments
// meeting, a point inside an outline) rest on it, so that no crossing is lost to rounding.
#pragma once

#include "platform/engine/Math.h"

namespace Engine::ExactPredicates {

// Which side of the directed line a -> b the point c lies on: 1 to the left (a, b, c turn
// counter-clockwise), -1 to the right, 0 exactly on the line (or a == b). Exact for every
// finite single-precision input: a double-precision evaluation answers whenever its error
// bound proves the sign, and an exact expansion of the determinant settles the rest.
// Undefined (but no crash) for infinities and NaN; callers keep those out.
int Orientation(Vector2 a, Vector2 b, Vector2 c);

// The same sign from the double-precision evaluation alone, or 2 when its error bound cannot
// prove it. The inline fast path of loops that call the predicate many times.
inline int FastOrientation(Vector2 a, Vector2 b, Vector2 c) {
    // Relative error bound of the evaluation below, (3 + 16 eps) eps with eps = 2^-53.
    constexpr double ErrorBound = (3.0 + 16.0 * 0x1p-53) * 0x1p-53;
    const double detLeft = (static_cast<double>(a.x) - c.x) * (static_cast<double>(b.y) - c.y);
    const double detRight = (static_cast<double>(a.y) - c.y) * (static_cast<double>(b.x) - c.x);
    const double det = detLeft - detRight;
    // Products of opposite signs (or a zero one) cannot cancel: the rounded sign is right.
    if ((detLeft > 0.0 && detRight <= 0.0) || (detLeft < 0.0 && detRight >= 0.0) ||
        detLeft == 0.0) {
        return (det > 0.0) - (det < 0.0);
    }
    const double bound = ErrorBound * (detLeft > 0.0 ? detLeft + detRight : -detLeft - detRight);
    if (det > bound) {
        return 1;
    }
    if (-det > bound) {
        return -1;
    }
    return 2;
}

// True when both coordinates are finite numbers.
inline bool IsFinite(Vector2 p) {
    return p.x - p.x == 0.0f && p.y - p.y == 0.0f;
}

}  // namespace Engine::ExactPredicates
