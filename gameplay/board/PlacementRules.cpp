#include "gameplay/board/PlacementRules.h"

#include <cstdint>
#include <vector>

#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Transform.h"
#include "platform/physics/ExactPredicates.h"
#include "platform/physics/Physics2D.h"

namespace Gameplay {
namespace {

// How an item's outline lies against one bag's.
enum class BagRelation : uint8_t { Inside, Crossing, Apart };

// While an item is dragged every item is re-tested against every bag, though all but one
// stand still. So world shapes, their boxes and the item-against-bag answers are kept per
// collider, and used again while the colliders' revisions (which change whenever an outline
// or anything that places it changes, and are never reused) still match. A board where
// nothing moved is thus answered from integer compares and whole-outline boxes. The overlap
// test with the other colliders is asked afresh every time: any of them may have moved.
class PlacementMemory {
public:
    struct Shape;

    // The kept shape of an item, refreshed when its revision moved on. Items are re-tested in
    // the same order again and again, so the one after the last looked up is tried first.
    Shape& ItemShape(const Engine::PolygonCollider2D& item) {
        const uint64_t revision = item.Revision();
        if (_cursor >= _items.size() || _items[_cursor].Collider != &item) {
            _cursor = 0;
            while (_cursor < _items.size() && _items[_cursor].Collider != &item) {
                ++_cursor;
            }
            if (_cursor == _items.size()) {
                Forget();
                _items.emplace_back().Collider = &item;
            }
        }
        Shape& shape = _items[_cursor++];
        Refresh(shape, item, revision);
        return shape;
    }

    // The kept shape of the bag at `slot` of the bag list being walked.
    const Shape& BagShape(size_t slot, const Engine::PolygonCollider2D& bag) {
        if (_bags.size() <= slot) {
            _bags.resize(slot + 1);
        }
        Shape& shape = _bags[slot];
        if (shape.Collider != &bag) {
            shape.Collider = &bag;
            shape.Revision = 0;
        }
        Refresh(shape, bag, bag.Revision());
        return shape;
    }

    static BagRelation RelationOf(Shape& item, const Shape& bag) {
        // Whole-outline boxes apart settle most pairs before any edge is looked at: no vertex
        // of the item can then lie in the bag, and no edges can meet.
        if (item.Boxed && bag.Boxed && !item.Box.Touches(bag.Box)) {
            return BagRelation::Apart;
        }
        for (const Answer& kept : item.Answers) {
            if (kept.Bag == bag.Collider && kept.BagRevision == bag.Revision) {
                return kept.Relation;
            }
        }
        const BagRelation relation =
            item.Outline.IsShapeFullyInside(bag.Outline) ? BagRelation::Inside
            : item.Outline.IntersectsWith(bag.Outline)   ? BagRelation::Crossing
                                                         : BagRelation::Apart;
        std::erase_if(item.Answers, [&](const Answer& kept) { return kept.Bag == bag.Collider; });
        item.Answers.push_back({bag.Collider, bag.Revision, relation});
        return relation;
    }

    struct Answer {
        const Engine::PolygonCollider2D* Bag = nullptr;
        uint64_t BagRevision = 0;
        BagRelation Relation = BagRelation::Apart;
    };
    struct Shape {
        const Engine::PolygonCollider2D* Collider = nullptr;
        uint64_t Revision = 0;
        // The outline moved to world space by its object's position and rotation; the
        // outline's offset and the object's scale play no part in placement.
        PolygonShape2D Outline{{}};
        Engine::OutlineMath::Box Box;
        // Whether the box may turn a pair away (an outline with area and finite points).
        bool Boxed = false;
        // The local points (by their revision) as last turned, by which rotation, the result
        // and its box.
        uint64_t TurnedPoints = 0;
        Engine::Quaternion Turn;
        std::vector<Engine::Vector2> Turned;
        Engine::OutlineMath::Box TurnedBox;
        // Answers of this item against bags, valid for this item revision.
        std::vector<Answer> Answers;
    };

private:
    static void Refresh(Shape& shape, const Engine::PolygonCollider2D& collider,
                        uint64_t revision) {
        if (shape.Revision == revision) {
            return;
        }
        const Engine::Transform& transform = collider.GetTransform();
        const Engine::Vector3 position = transform.Position();
        const Engine::Quaternion rotation = transform.Rotation();
        // A dragged item mostly slides without turning: its turned points and their box then
        // still hold and only the position is added again. Same steps as
        // PolygonShape2D::ApplyTransform.
        if (shape.TurnedPoints != collider.PointsRevision() || !(shape.Turn == rotation)) {
            shape.Turned.clear();
            for (const Engine::Vector2 p : collider.Points()) {
                const Engine::Vector3 turned = rotation * Engine::Vector3(p.x, p.y, 0.0f);
                shape.Turned.push_back({turned.x, turned.y});
            }
            shape.TurnedBox = Engine::OutlineMath::BoxOf(shape.Turned);
            shape.TurnedPoints = collider.PointsRevision();
            shape.Turn = rotation;
        }
        shape.Outline.Points.resize(shape.Turned.size());
        for (size_t i = 0; i < shape.Turned.size(); ++i) {
            shape.Outline.Points[i] = {shape.Turned[i].x + position.x,
                                       shape.Turned[i].y + position.y};
        }
        // Rounding keeps the order of sums with the same addend, so the extremes of the moved
        // points are the moved extremes; and a moved point overflows only if an extreme does.
        const Engine::Vector2 shift = position.XY();
        shape.Box = {shape.TurnedBox.Min + shift, shape.TurnedBox.Max + shift,
                     shape.TurnedBox.Finite &&
                         Engine::ExactPredicates::IsFinite(shape.TurnedBox.Min + shift) &&
                         Engine::ExactPredicates::IsFinite(shape.TurnedBox.Max + shift)};
        shape.Boxed = shape.Outline.Points.size() >= 3 && shape.Box.Finite;
        shape.Answers.clear();
        shape.Revision = revision;
    }

    // Shapes of destroyed items can never match again (their revisions are gone), so
    // dropping everything now and then only costs a refill.
    void Forget() {
        constexpr size_t MostEntries = 4096;
        if (_items.size() > MostEntries) {
            _items.clear();
            _cursor = 0;
        }
    }

    // Shapes are handed out for one evaluation only, so the vectors may grow meanwhile.
    std::vector<Shape> _items;
    size_t _cursor = 0;
    std::vector<Shape> _bags;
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
    PlacementMemory& memory = Memory();
    PlacementMemory::Shape& itemShape = memory.ItemShape(*itemCollider);
    for (size_t slot = 0; slot < bags.size(); ++slot) {
        Bag* bag = bags[slot].Get();
        if (bag == nullptr || bag->Collider() == nullptr) {
            continue;
        }
        switch (PlacementMemory::RelationOf(itemShape, memory.BagShape(slot, *bag->Collider()))) {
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
