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
                {"type": "PolygonCollider2D", "Points": [[-0.05, -1], [0.05, -1], [0.05, 1], [-0.05, 1]]}]}]},
            {"name": "Right", "transform": {"position": [3.5, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-1.5, -1], [1.5, -1], [1.5, 1], [-1.5, 1]]},
                {"type": "Bag", "_polygonCollider2D": {"ref": "Right", "component": "PolygonCollider2D"}}]}
        ]})"),
                                                       "board.json", error))
            << error;
        for (Bag* bag : Engine::Scene::Active().FindObjectsOfType<Bag>()) {
            _bags.emplace_back(bag);
        }
        for (int i = 0; i < 5; ++i) {
            _items.push_back(MakeItem(i));
        }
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
    std::vector<WorldItem*> _items;
    int _made = 0;
};

}  // namespace

TEST_F(PlacementReuse, KeptAnswersAreTheFreshOnesOnARandomlyChangingBoard) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> x(-2.0f, 5.5f), y(-1.5f, 1.5f), turn(0.0f, 360.0f),
        nudge(-0.05f, 0.05f);
    std::uniform_int_distribution<int> action(0, 11), which(0, 4);
    int good = 0, bad = 0;
    for (int step = 0; step < 3000; ++step) {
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
                _bags[1]->GetTransform().SetPosition({3.5f + nudge(rng), nudge(rng), 0.0f});
                break;
            case 3: {
                std::vector<Engine::Vector2> points = item->Collider()->Points();
                points[0].x *= 0.9f;
                item->Collider()->SetPoints(points);
                break;
            }
            case 4: {  // a new item, maybe where the old one's memory was
                Engine::DestroyImmediate(item->GetGameObject());
                item = MakeItem(which(rng));
                item->GetTransform().SetPosition({x(rng), y(rng), 0.0f});
                break;
            }
            case 5:  // the left bag turns, and its divider with it
                _bags[0]->GetTransform().SetEulerZ(nudge(rng) * 40.0f);
                break;
            case 6:  // an item rides on the right bag (moved with it by case 2), or leaves it
                item->GetTransform().SetParent(
                    item->GetTransform().Parent() ? nullptr : &_bags[1]->GetTransform());
                break;
            default:
                item->GetTransform().SetPosition({x(rng), y(rng), 0.0f});
                break;
        }
        for (const WorldItem* each : _items) {
            const ItemStates kept = EvaluatePlacement(*each, _bags).State;
            ASSERT_EQ(kept, Plain(*each)) << "step " << step;
            good += kept == ItemStates::Good;
            bad += kept == ItemStates::Bad;
        }
    }
    // The board did pass through every kind of answer.
    EXPECT_GT(good, 1000);
    EXPECT_GT(bad, 1000);
}
