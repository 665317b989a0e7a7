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
// or anything that places it changes, and are never reused) still match. On top of that each
// item keeps its answer against the whole bag list, valid while the list stands as it was:
// the bags are looked at again only after something that carries one moved, or something
// died or had its outline edited. (The whole-board re-test below goes further and skips the
// items that the one moved transform does not carry.) The overlap test with the other
// colliders is asked afresh every time: any of them may have moved.
class PlacementMemory {
public:
    struct Answer {
        const Engine::PolygonCollider2D* Bag = nullptr;
        uint64_t BagRevision = 0;
        BagRelation Relation = BagRelation::Apart;
    };
    // The first bag slot that holds or touches the item, as found under one bag list key.
    struct ListAnswer {
        uint64_t Key = 0;
        size_t Slot = 0;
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
        ListAnswer List;
    };

    struct BagSlot {
        Bag* Owner = nullptr;
        // Null: the bag is gone or has no outline, and the slot is skipped.
        const Shape* Outline = nullptr;
        const Engine::Transform* Placer = nullptr;  // the transform that places the outline
    };
    struct BagList {
        // Changes whenever a slot's bag or outline changes; never 0, the key of no answer.
        uint64_t Key = 1;
        std::vector<BagSlot> Slots;
    };

    // The bag list as it stands, its shapes refreshed. Only a move, a death or an outline
    // edit anywhere, or other bags in the list, make it look at the bags again.
    const BagList& Bags(const std::vector<Engine::Ref<Bag>>& bags) {
        const uint64_t epoch = Engine::Transform::Epoch();
        const uint64_t destructions = Engine::Object::Destructions();
        const uint64_t points = Engine::PolygonCollider2D::LatestPointsRevision();
        if (destructions == _seenDestructions && points == _seenPoints && SameOwners(bags) &&
            (epoch == _seenEpoch || NoBagMovedSince(_seenEpoch))) {
            _seenEpoch = epoch;
            return _list;
        }
        bool changed = bags.size() != _list.Slots.size();
        _list.Slots.resize(bags.size());
        if (_bagShapes.size() < bags.size()) {
            _bagShapes.resize(bags.size());
        }
        for (size_t slot = 0; slot < bags.size(); ++slot) {
            Bag* bag = bags[slot].Get();
            const Engine::PolygonCollider2D* collider = bag ? bag->Collider() : nullptr;
            Shape& shape = _bagShapes[slot];
            const Engine::PolygonCollider2D* colliderBefore = shape.Collider;
            const uint64_t revisionBefore = shape.Revision;
            if (collider == nullptr) {
                shape.Collider = nullptr;
            } else {
                if (shape.Collider != collider) {
                    shape.Collider = collider;
                    shape.Revision = 0;
                }
                Refresh(shape, *collider, collider->Revision());
            }
            BagSlot& kept = _list.Slots[slot];
            changed |= kept.Owner != bag || colliderBefore != shape.Collider ||
                       revisionBefore != shape.Revision;
            kept = {bag, collider ? &shape : nullptr,
                    collider ? &collider->GetTransform() : nullptr};
        }
        if (changed) {
            ++_list.Key;
        }
        _seenEpoch = epoch;
        _seenDestructions = destructions;
        _seenPoints = points;
        return _list;
    }

    // The item's answer against the bag list as it stands (just refreshed by Bags()).
    ListAnswer AnswerOf(const Engine::PolygonCollider2D& item, const BagList& list) {
        Shape& shape = ItemShape(item);
        ListAnswer& answer = shape.List;
        if (answer.Key == list.Key) {
            return answer;
        }
        answer = {list.Key, 0, BagRelation::Apart};
        for (size_t slot = 0; slot < list.Slots.size(); ++slot) {
            if (list.Slots[slot].Outline != nullptr) {
                const BagRelation relation = RelationOf(shape, *list.Slots[slot].Outline);
                if (relation != BagRelation::Apart) {
                    answer = {list.Key, slot, relation};
                    break;
                }
            }
        }
        return answer;
    }

private:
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

    // Whether the changes since `epoch` were all made to one transform that carries no bag.
    bool NoBagMovedSince(uint64_t epoch) const {
        const Engine::Transform* moved = Engine::Transform::OnlyChangedSince(epoch);
        if (moved == nullptr) {
            return false;
        }
        for (const BagSlot& slot : _list.Slots) {
            if (slot.Placer != nullptr && slot.Placer->IsChildOf(moved)) {
                return false;
            }
        }
        return true;
    }

    bool SameOwners(const std::vector<Engine::Ref<Bag>>& bags) const {
        if (bags.size() != _list.Slots.size()) {
            return false;
        }
        for (size_t slot = 0; slot < bags.size(); ++slot) {
            if (bags[slot].Get() != _list.Slots[slot].Owner) {
                return false;
            }
        }
        return true;
    }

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
        shape.List = {};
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
    // Bag shapes by slot; a slot keeps its shape (and the address the list hands out) while
    // the list does not grow.
    std::vector<Shape> _bagShapes;
    BagList _list;
    // Transform::Epoch(), Object::Destructions() and the newest points revision when the
    // list was last looked at.
    uint64_t _seenEpoch = 0;
    uint64_t _seenDestructions = 0;
    uint64_t _seenPoints = 0;
};

// Built before any code runs, so that reaching it costs no first-use check.
constinit PlacementMemory memory;

// The answers of the last whole-board re-test, and the state of the board they hold for.
struct KeptBoard {
    struct Entry {
        const WorldItem* Item = nullptr;  // null: the item was gone or had no outline
        const Engine::PolygonCollider2D* Collider = nullptr;
        const Engine::Transform* Placer = nullptr;  // the transform that places the outline
        bool Rooted = false;                        // Placer had no parent
        PlacementMemory::ListAnswer Answer;
        Placement Settled;  // the answer given, kept as it is unless the item lies in a bag
    };
    std::vector<Entry> Entries;
    uint64_t BagKey = 0;
    // Transform::Epoch(), Object::Destructions() and the newest points revision then.
    uint64_t Seen = 0;
    uint64_t Destructions = 0;
    uint64_t Points = 0;
};
constinit KeptBoard board;

// A list answer made whole: an item inside a bag is Good unless another collider overlaps it,
// which is asked afresh (any of them may have moved).
Placement Settle(const PlacementMemory::ListAnswer& answer, const PlacementMemory::BagList& list,
                 const Engine::PolygonCollider2D* item,
                 std::vector<Engine::PolygonCollider2D*>& overlaps) {
    switch (answer.Relation) {
        case BagRelation::Inside: {
            // The bag's own outline is always among the overlaps of an item inside it.
            const int count =
                Engine::Physics2D::OverlapCollider(item, overlaps, MaxPlacementOverlaps);
            return {count >= 2 ? ItemStates::Bad : ItemStates::Good, list.Slots[answer.Slot].Owner};
        }
        case BagRelation::Crossing:
            return {ItemStates::Bad, nullptr};
        case BagRelation::Apart:
            break;
    }
    return {};
}

}  // namespace

Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags,
                            std::vector<Engine::PolygonCollider2D*>& overlaps) {
    const Engine::PolygonCollider2D* itemCollider = item.Collider();
    if (itemCollider == nullptr) {
        return {};
    }
    const PlacementMemory::BagList& list = memory.Bags(bags);
    return Settle(memory.AnswerOf(*itemCollider, list), list, itemCollider, overlaps);
}

Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags) {
    std::vector<Engine::PolygonCollider2D*> overlaps;
    overlaps.reserve(MaxPlacementOverlaps);
    return EvaluatePlacement(item, bags, overlaps);
}

void EvaluatePlacements(const std::vector<Engine::Ref<WorldItem>>& items,
                        const std::vector<Engine::Ref<Bag>>& bags,
                        std::vector<Engine::PolygonCollider2D*>& overlaps,
                        std::vector<Placement>& placements) {
    const PlacementMemory::BagList& list = memory.Bags(bags);
    KeptBoard& kept = board;
    const uint64_t epoch = Engine::Transform::Epoch();
    // The kept answers hold for every item whose outline the one moved transform (none when
    // the epoch stands) does not carry, as long as the bags, the outlines and the set of live
    // objects are as they were.
    const Engine::Transform* moved = nullptr;
    bool reusable = kept.BagKey == list.Key &&
                    kept.Destructions == Engine::Object::Destructions() &&
                    kept.Points == Engine::PolygonCollider2D::LatestPointsRevision() &&
                    kept.Entries.size() == items.size();
    if (reusable && epoch != kept.Seen) {
        moved = Engine::Transform::OnlyChangedSince(kept.Seen);
        reusable = moved != nullptr;
    }
    kept.Entries.resize(items.size());
    placements.resize(items.size());
    // Plain pointers: the loop writes the answers, which the compiler must otherwise assume
    // may move the vectors' own storage.
    const Engine::Ref<WorldItem>* const refs = items.data();
    KeptBoard::Entry* const entries = kept.Entries.data();
    Placement* const out = placements.data();
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        KeptBoard::Entry& entry = entries[i];
        // With no object dead since, the item kept for this entry still lives when the
        // reference names it. An outline that sat on no parent then can only have been moved
        // by moving its own transform (re-parenting it changes that transform too).
        const bool same = reusable && entry.Item != nullptr && refs[i].MadeTo(entry.Item) &&
                          (moved == nullptr || (entry.Rooted ? entry.Placer != moved
                                                             : !entry.Placer->IsChildOf(moved)));
        if (!same) {
            const WorldItem* item = refs[i].Get();
            const Engine::PolygonCollider2D* collider = item ? item->Collider() : nullptr;
            entry.Item = collider ? item : nullptr;
            entry.Collider = collider;
            entry.Placer = collider ? &collider->GetTransform() : nullptr;
            entry.Rooted = entry.Placer != nullptr && entry.Placer->Parent() == nullptr;
            entry.Answer =
                collider ? memory.AnswerOf(*collider, list) : PlacementMemory::ListAnswer{};
            entry.Settled = Settle(entry.Answer, list, entry.Collider, overlaps);
        } else if (entry.Answer.Relation == BagRelation::Inside) {
            entry.Settled = Settle(entry.Answer, list, entry.Collider, overlaps);
        }
        out[i] = entry.Settled;
    }
    kept.BagKey = list.Key;
    kept.Seen = epoch;
    kept.Destructions = Engine::Object::Destructions();
    kept.Points = Engine::PolygonCollider2D::LatestPointsRevision();
}

}  // namespace Gameplay
