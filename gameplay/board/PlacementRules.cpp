#include "gameplay/board/PlacementRules.h"

#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics2D.h"

namespace Gameplay {
namespace {

// An outline moved to world space by its object's position and rotation; the outline's offset
// and the object's scale play no part in placement.
PolygonShape2D WorldShapeOf(const Engine::PolygonCollider2D& collider) {
    PolygonShape2D shape(collider.Points);
    shape.ApplyTransform(collider.GetTransform());
    return shape;
}

}  // namespace

Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags,
                            std::vector<Engine::PolygonCollider2D*>& overlaps) {
    const Engine::PolygonCollider2D* itemCollider = item.Collider();
    if (itemCollider == nullptr) {
        return {};
    }
    const PolygonShape2D itemShape = WorldShapeOf(*itemCollider);
    for (const Engine::Ref<Bag>& ref : bags) {
        Bag* bag = ref.Get();
        if (bag == nullptr || bag->Collider() == nullptr) {
            continue;
        }
        const PolygonShape2D bagShape = WorldShapeOf(*bag->Collider());
        if (itemShape.IsShapeFullyInside(bagShape)) {
            // The bag's own outline is always among the overlaps of an item inside it.
            const int count =
                Engine::Physics2D::OverlapCollider(itemCollider, overlaps, MaxPlacementOverlaps);
            return {count >= 2 ? ItemStates::Bad : ItemStates::Good, bag};
        }
        if (itemShape.IntersectsWith(bagShape)) {
            return {ItemStates::Bad, nullptr};
        }
    }
    return {};
}

Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags) {
    std::vector<Engine::PolygonCollider2D*> overlaps;
    overlaps.reserve(MaxPlacementOverlaps);
    return EvaluatePlacement(item, bags, overlaps);
}

}  // namespace Gameplay
