// A polygon outline attached to a scene object, the shape that the 2D physics queries
// (Physics2D) test against. There are no rigid bodies: colliders only answer queries.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class PolygonCollider2D : public Component {
public:
    // The outline in the object's local space; the last point joins the first.
    std::vector<Vector2> Points;
    // Shift of the outline within the object, in local space.
    Vector2 Offset;

    void Fields(FieldVisitor& v) override;

    // The outline in world space: the offset, then the scale, rotation and position of the
    // object and its parents, flattened onto the plane.
    std::vector<Vector2> WorldPoints() const;
    // Whether the world outline encloses the point (even-odd rule). Purely geometric: it
    // answers for a disabled collider too, unlike the Physics2D queries.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Axis-aligned world box of the outline; its depth is the object's world z (zero
    // extent). A collider without points has empty bounds at its object's position.
    ::Engine::Bounds Bounds() const;
};

}  // namespace Engine
