// World queries over every polygon collider of the active scene: colliders touching a
// circle, overlapping another collider, or enclosing a point. Only enabled colliders on
// objects active in the hierarchy and not being destroyed take part; results come in
// creation order.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Engine {

class Physics2D {
public:
    // Colliders whose area or outline lies within `radius` of `center` (edges at exactly the
    // radius count).
    static std::vector<PolygonCollider2D*> OverlapCircleAll(Vector2 center, float radius);
    // The same into a caller's buffer: `results` is refilled with at most `maxResults`
    // colliders (the earliest created); returns how many.
    static int OverlapCircle(Vector2 center, float radius, std::vector<PolygonCollider2D*>& results,
                             int maxResults);
    // Colliders other than `collider` whose outline crosses or touches it, or that hold it or
    // lie inside it. A missing or disabled `collider` overlaps nothing.
    static int OverlapCollider(const PolygonCollider2D* collider,
                               std::vector<PolygonCollider2D*>& results, int maxResults);
    // The earliest created collider enclosing the point, or null.
    static PolygonCollider2D* OverlapPoint(Vector2 point);
};

}  // namespace Engine
