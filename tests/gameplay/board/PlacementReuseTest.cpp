#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/board/WorldItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/OutlineMath.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay;
using Engine::Vector2;

namespace {

// The placement rule keeps world shapes and item-against-bag answers while nothing moves. On
// a board that changes at random (items dragged and turned, a bag nudged or turned with the
// divider it carries, items put on a bag and taken off, an outline edited, items destroyed and
// new ones made), every answer must be the one computed from scratch.
class PlacementReuse : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(R"({"objects": [
            {"name": "Left", "components": [
                {"type": "PolygonCollider2D", "Points": [[-1.5, -1], [1.5, -1], [1.5, 1], [-1.5, 1]]},
                {"type": "Bag", "_polygonCollider2D": {"ref": "Left", "component": "PolygonCollider2D"}}],
             "children": [{"name": "Divider", "transform": {"position": [0.3, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-0.05, -1], [0.05, -1], [0.05, 1], [-0.05, 1]]}]}]}
        ]})"),
                                                       "board.json", error))
            << error;
        _bags.emplace_back(Engine::Scene::Active().FindObjectsOfType<Bag>().front());
        _right = MakeRightBag();
        _bags.push_back(_right);
        for (auto* collider :
             Engine::Scene::Active().FindObjectsOfType<Engine::PolygonCollider2D>()) {
            if (collider->GetGameObject()->Name() == "Divider") {
                _divider = collider;
            }
        }
        for (int i = 0; i < 5; ++i) {
            _items.push_back(MakeItem(i));
        }
    }

    Bag* MakeRightBag() {
        std::string error;
        EXPECT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(R"({"objects": [
            {"name": "Right", "transform": {"position": [3.5, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-1.5, -1], [1.5, -1], [1.5, 1], [-1.5, 1]]},
                {"type": "Bag", "_polygonCollider2D": {"ref": "Right", "component": "PolygonCollider2D"}}]}
        ]})"),
                                                       "bag.json", error))
            << error;
        for (Bag* bag : Engine::Scene::Active().FindObjectsOfType<Bag>()) {
            if (bag->GetGameObject()->Name() == "Right") {
                return bag;
            }
        }
        return nullptr;
    }

    WorldItem* MakeItem(int i) {
        std::string error;
        const std::string name = "Item" + std::to_string(_made++);
        const float size = 0.25f + 0.08f * static_cast<float>(i);
        const std::string points = "[[-" + std::to_string(size) + ", -0.2], [" +
                                   std::to_string(size) + ", -0.25], [0.05, " +
                                   std::to_string(size) + "]]";
        EXPECT_TRUE(Engine::SceneLoader::LoadSceneJson(
            Engine::Json::parse(R"({"objects": [{"name": ")" + name +
                                R"(", "components": [{"type": "PolygonCollider2D", "Points": )" +
                                points +
                                R"(}, {"type": "WorldItem", "_polygonCollider2D": {"ref": ")" +
                                name + R"(", "component": "PolygonCollider2D"}}]}]})"),
            "item.json", error))
            << error;
        for (WorldItem* item : Engine::Scene::Active().FindObjectsOfType<WorldItem>()) {
            if (item->GetGameObject()->Name() == name) {
                return item;
            }
        }
        return nullptr;
    }

    static std::vector<Vector2> Shape(const Engine::PolygonCollider2D& collider) {
        PolygonShape2D shape(collider.Points());
        shape.ApplyTransform(collider.GetTransform());
        return shape.Points;
    }

    // The rule from scratch: fresh shapes, every collider's fresh world outline.
    ItemStates Plain(const WorldItem& item) const {
        const PolygonShape2D shape(Shape(*item.Collider()));
        for (const Engine::Ref<Bag>& bag : _bags) {
            if (!bag || !bag->Collider()) {
                continue;
            }
            const PolygonShape2D bagShape(Shape(*bag->Collider()));
            if (shape.IsShapeFullyInside(bagShape)) {
                int overlaps = 0;
                for (const auto* other :
                     Engine::Scene::Active().FindObjectsOfType<Engine::PolygonCollider2D>()) {
                    overlaps += other != item.Collider() &&
                                Engine::OutlineMath::Overlap(item.Collider()->WorldPoints(),
                                                             other->WorldPoints());
                }
                return overlaps >= 2 ? ItemStates::Bad : ItemStates::Good;
            }
            if (shape.IntersectsWith(bagShape)) {
                return ItemStates::Bad;
            }
        }
        return ItemStates::Normal;
    }

    std::vector<Engine::Ref<Bag>> _bags;
    Engine::Ref<Bag> _right;  // the second bag, in the list or not
    Engine::PolygonCollider2D* _divider = nullptr;
    std::vector<WorldItem*> _items;
    int _made = 0;
};

}  // namespace

// Whole-board and one-item answers alike, after every kind of change a board sees: drags
// (often of one item many times over, as while the player holds it), turns, a bag nudged or
// turned with the divider it carries, the divider alone, items put on a bag and taken off,
// outlines of items and bags edited, items and bags destroyed and new ones made, the bag list
// cut short, the item list reordered, and re-tests with nothing changed.
TEST_F(PlacementReuse, KeptAnswersAreTheFreshOnesOnARandomlyChangingBoard) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> x(-2.0f, 5.5f), y(-1.5f, 1.5f), turn(0.0f, 360.0f),
        nudge(-0.05f, 0.05f);
    std::uniform_int_distribution<int> action(0, 19), which(0, 4);
    std::vector<Placement> placements;
    std::vector<Engine::PolygonCollider2D*> overlaps;
    WorldItem* held = _items[0];
    int good = 0, bad = 0;
    for (int step = 0; step < 6000; ++step) {
        WorldItem*& item = _items[static_cast<size_t>(which(rng))];
        switch (action(rng)) {
            case 0:  // a small drag step, as between two re-tests
                item->GetTransform().SetPosition(item->GetTransform().Position() +
                                                 Engine::Vector3(nudge(rng), nudge(rng), 0.0f));
                break;
            case 1:
                item->GetTransform().SetEulerZ(turn(rng));
                break;
            case 2:
                if (_right) {
                    _right->GetTransform().SetPosition({3.5f + nudge(rng), nudge(rng), 0.0f});
                }
                break;
            case 3: {  // the outline grows or shrinks, nothing moves
                const float size = 0.42f + nudge(rng) * 3.5f;
                item->Collider()->SetPoints({{-size, -0.2f}, {size, -0.25f}, {0.05f, size}});
                break;
            }
            case 4: {  // a new item, maybe where the old one's memory was
                const bool wasHeld = item == held;
                Engine::DestroyImmediate(item->GetGameObject());
                item = MakeItem(which(rng));
                item->GetTransform().SetPosition({x(rng), y(rng), 0.0f});
                held = wasHeld ? item : held;
                break;
            }
            case 5:  // the left bag turns, and its divider with it
                _bags[0]->GetTransform().SetEulerZ(nudge(rng) * 40.0f);
                break;
            case 6:  // an item rides on the right bag (moved with it by case 2), or leaves it
                if (_right) {
                    item->GetTransform().SetParent(
                        item->GetTransform().Parent() ? nullptr : &_right->GetTransform());
                }
                break;
            case 7:  // the divider alone moves: only the overlap tests can tell
                _divider->GetTransform().SetLocalPosition({0.3f + nudge(rng) * 10.0f, 0.0f, 0.0f});
                break;
            case 8: {  // a bag's outline grows or shrinks
                Engine::PolygonCollider2D* outline = _bags[0]->Collider();
                std::vector<Engine::Vector2> points = outline->Points();
                points[1].x = 1.5f + nudge(rng) * 4.0f;
                outline->SetPoints(points);
                break;
            }
            case 9:  // the right bag is destroyed (its riders step off first), then made again
                if (_right) {
                    for (WorldItem* each : _items) {
                        each->GetTransform().SetParent(nullptr);
                    }
                    Engine::DestroyImmediate(_right->GetGameObject());
                } else {
                    _right = MakeRightBag();
                    if (_bags.size() == 2) {
                        _bags[1] = _right;
                    }
                }
                break;
            case 10:  // the bag list loses its last bag, or gets it back
                if (_bags.size() == 2) {
                    _bags.pop_back();
                } else {
                    _bags.push_back(_right);
                }
                break;
            case 11:
                std::swap(_items[0], _items[static_cast<size_t>(which(rng))]);
                break;
            case 12:  // nothing changes between two re-tests
                break;
            default:  // the held item is dragged on
                held->GetTransform().SetPosition(held->GetTransform().Position() +
                                                 Engine::Vector3(nudge(rng), nudge(rng), 0.0f) *
                                                     4.0f);
                break;
        }
        std::vector<Engine::Ref<WorldItem>> refs(_items.begin(), _items.end());
        EvaluatePlacements(refs, _bags, overlaps, placements);
        ASSERT_EQ(placements.size(), _items.size());
        for (size_t i = 0; i < _items.size(); ++i) {
            const ItemStates plain = Plain(*_items[i]);
            ASSERT_EQ(placements[i].State, plain) << "step " << step << ", item " << i;
            ASSERT_EQ(EvaluatePlacement(*_items[i], _bags).State, plain) << "step " << step;
            good += plain == ItemStates::Good;
            bad += plain == ItemStates::Bad;
        }
    }
    // The board did pass through every kind of answer.
    EXPECT_GT(good, 2000);
    EXPECT_GT(bad, 2000);
}

// The bag that holds an item is the one in the list now, and a destroyed item reads Normal.
TEST_F(PlacementReuse, KeptAnswersNameTheBagAndSkipDestroyedItems) {
    std::vector<Placement> placements;
    std::vector<Engine::PolygonCollider2D*> overlaps;
    _items[0]->GetTransform().SetPosition({3.0f, 0.5f, 0.0f});
    _items[1]->GetTransform().SetPosition({-1.0f, -0.5f, 0.0f});
    for (size_t i = 2; i < _items.size(); ++i) {
        _items[i]->GetTransform().SetPosition({10.0f, 10.0f * static_cast<float>(i), 0.0f});
    }
    std::vector<Engine::Ref<WorldItem>> refs(_items.begin(), _items.end());
    for (int round = 0; round < 2; ++round) {  // worked out, then kept
        EvaluatePlacements(refs, _bags, overlaps, placements);
        EXPECT_EQ(placements[0].State, ItemStates::Good);
        EXPECT_EQ(placements[0].HoldingBag, _bags[1].Get());
        EXPECT_EQ(placements[1].HoldingBag, _bags[0].Get());
    }
    Engine::DestroyImmediate(_items[0]->GetGameObject());
    EvaluatePlacements(refs, _bags, overlaps, placements);
    EXPECT_EQ(placements[0].State, ItemStates::Normal);
    EXPECT_EQ(placements[0].HoldingBag, nullptr);
    EXPECT_EQ(placements[1].HoldingBag, _bags[0].Get());
}
