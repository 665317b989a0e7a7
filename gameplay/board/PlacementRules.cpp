#include "gameplay/board/PlacementRules.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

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

// How an item's outline lies against one bag's.
enum class BagRelation : uint8_t { Inside, Crossing, Apart };

// While an item is dragged every item is re-tested against every bag, though all but one
// stand still. So world shapes and the item-against-bag answers are kept per collider and
// pair, and used again while the colliders' revisions (which change whenever an outline or
// anything that places it changes, and are never reused) still match. The overlap test with
// the other colliders is asked afresh every time: any of them may have moved.
class PlacementMemory {
public:
    BagRelation RelationOf(const Engine::PolygonCollider2D& item, uint64_t itemRevision,
                           const Engine::PolygonCollider2D& bag) {
        const uint64_t bagRevision = bag.Revision();
        const auto key = std::make_pair<const void*, const void*>(&item, &bag);
        if (const auto found = _relations.find(key); found != _relations.end() &&
                                                     found->second.ItemRevision == itemRevision &&
                                                     found->second.BagRevision == bagRevision) {
            return found->second.Answer;
        }
        const Shape& itemShape = ShapeOf(item, itemRevision);
        const Shape& bagShape = ShapeOf(bag, bagRevision);
        const BagRelation answer = Relate(itemShape, bagShape);
        Forget();
        _relations[key] = {itemRevision, bagRevision, answer};
        return answer;
    }

private:
    struct Shape {
        uint64_t Revision = 0;
        PolygonShape2D Outline{{}};
        Engine::OutlineMath::Box Box;
    };
    struct Relation {
        uint64_t ItemRevision = 0;
        uint64_t BagRevision = 0;
        BagRelation Answer = BagRelation::Apart;
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& key) const {
            return std::hash<const void*>()(key.first) * 31u ^ std::hash<const void*>()(key.second);
        }
    };

    const Shape& ShapeOf(const Engine::PolygonCollider2D& collider, uint64_t revision) {
        Shape& entry = _shapes[&collider];
        if (entry.Revision != revision) {
            entry.Outline = WorldShapeOf(collider);
            entry.Box = Engine::OutlineMath::BoxOf(entry.Outline.Points);
            entry.Revision = revision;
        }
        return entry;
    }

    // Whole-outline boxes apart settle most pairs before any edge is looked at: no vertex of
    // the item can then lie in the bag, and no edges can meet.
    static BagRelation Relate(const Shape& item, const Shape& bag) {
        if (item.Outline.Points.size() >= 3 && bag.Outline.Points.size() >= 3 && item.Box.Finite &&
            bag.Box.Finite && !item.Box.Touches(bag.Box)) {
            return BagRelation::Apart;
        }
        return item.Outline.IsShapeFullyInside(bag.Outline) ? BagRelation::Inside
               : item.Outline.IntersectsWith(bag.Outline)   ? BagRelation::Crossing
                                                            : BagRelation::Apart;
    }

    // Entries of destroyed colliders can never match again (their revisions are gone), so
    // dropping everything now and then only costs a refill.
    void Forget() {
        constexpr size_t MostEntries = 4096;
        if (_relations.size() > MostEntries || _shapes.size() > MostEntries) {
            _relations.clear();
            _shapes.clear();
        }
    }

    std::unordered_map<const Engine::PolygonCollider2D*, Shape> _shapes;
    std::unordered_map<std::pair<const void*, const void*>, Relation, PairHash> _relations;
};

PlacementMemory& Memory() {
    static PlacementMemory memory;
    return memory;
}

}  // namespace

Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags,
                            std::vector<Engine::PolygonCollider2D*>& overlaps) {
    const Engine::PolygonCollider2D* itemCollider = item.Collider();
    if (itemCollider == nullptr) {
        return {};
    }
    const uint64_t itemRevision = itemCollider->Revision();
    for (const Engine::Ref<Bag>& ref : bags) {
        Bag* bag = ref.Get();
        if (bag == nullptr || bag->Collider() == nullptr) {
            continue;
        }
        switch (Memory().RelationOf(*itemCollider, itemRevision, *bag->Collider())) {
            case BagRelation::Inside: {
                // The bag's own outline is always among the overlaps of an item inside it.
                const int count = Engine::Physics2D::OverlapCollider(itemCollider, overlaps,
                                                                     MaxPlacementOverlaps);
                return {count >= 2 ? ItemStates::Bad : ItemStates::Good, bag};
            }
            case BagRelation::Crossing:
                return {ItemStates::Bad, nullptr};
            case BagRelation::Apart:
                break;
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
