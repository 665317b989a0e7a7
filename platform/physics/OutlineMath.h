// Plane geometry on closed world outlines (the last point joins the first): the primitive
// tests behind the collider queries.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Engine::OutlineMath {

// Axis-aligned box around an outline; both corners are the origin for an empty one. Finite is
// false when a point of the outline is not a finite number (the corners then mean nothing).
struct Box {
    Vector2 Min;
    Vector2 Max;
    bool Finite = true;

    bool Touches(const Box& other) const {
        return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y &&
               other.Min.y <= Max.y;
    }
};
Box BoxOf(const std::vector<Vector2>& outline);

// Even-odd rule with a ray towards +x, every side test exact. An outline of fewer than three
// points, or with a coordinate that is not finite, encloses nothing.
bool Contains(const std::vector<Vector2>& outline, Vector2 point);

// Closed segments: a shared end point or a collinear overlap counts as touching. Exact for
// every finite point; a point that is not finite touches nothing.
bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d);

float SquaredDistanceToSegment(Vector2 point, Vector2 a, Vector2 b);

// The circle holds a point of the outline's area or of its boundary (distance <= radius).
bool TouchesCircle(const std::vector<Vector2>& outline, Vector2 center, float radius);

// How the boundaries of two closed outlines meet. Meet: two edges that are not parallel have a
// point in common (a crossing, or an end point on the other edge). Touch: any two edges have a
// point in common, collinear overlap included. Only edges that reach both boxes are paired, so
// the work follows the size of the common region, not the product of the point counts.
struct EdgeContact {
    bool Meet = false;
    bool Touch = false;
};
// `boxA` and `boxB` are the outlines' boxes (from BoxOf). Stops at the first Meet, or with
// `untilTouch` at the first Touch. Outlines of fewer than three points, or with a point that is
// not finite, have no contact.
EdgeContact ContactOf(const std::vector<Vector2>& a, const Box& boxA, const std::vector<Vector2>& b,
                      const Box& boxB, bool untilTouch);

// Edges cross or touch, or one outline lies inside the other. Outlines with a point that is
// not finite overlap nothing.
bool Overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b);
// The same with the outlines' boxes already known.
bool Overlap(const std::vector<Vector2>& a, const Box& boxA, const std::vector<Vector2>& b,
             const Box& boxB);

}  // namespace Engine::OutlineMath
