#include "platform/physics/PolygonCollider2D.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/physics/OutlineMath.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::Fields(FieldVisitor& v) {
    v.Field("Points", Points);
    v.Field("Offset", Offset);
}

std::vector<Vector2> PolygonCollider2D::WorldPoints() const {
    const Transform& transform = GetTransform();
    std::vector<Vector2> world;
    world.reserve(Points.size());
    for (Vector2 p : Points) {
        world.push_back(transform.TransformPoint(p + Offset).XY());
    }
    return world;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return OutlineMath::Contains(WorldPoints(), worldPoint);
}

Engine::Bounds PolygonCollider2D::Bounds() const {
    Vector3 position = GetTransform().Position();
    std::vector<Vector2> world = WorldPoints();
    if (world.empty()) {
        return {position, {}};
    }
    OutlineMath::Box box = OutlineMath::BoxOf(world);
    Vector2 center = (box.Min + box.Max) * 0.5f;
    Vector2 extents = (box.Max - box.Min) * 0.5f;
    return {{center.x, center.y, position.z}, {extents.x, extents.y, 0.0f}};
}

}  // namespace Engine
