#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/board/WorldItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay;

namespace {

// Two 2 x 2 bags side by side (centred at x = 0 and x = 5), the first with a thin divider
// standing at x = 0.5, and 0.4 x 0.4 items that the tests move around.
class PlacementRulesTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(R"({"objects": [
            {"name": "Left", "transform": {"position": [0, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
                {"type": "Bag", "_polygonCollider2D": {"ref": "Left", "component": "PolygonCollider2D"}}],
             "children": [{"name": "Divider", "transform": {"position": [0.5, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-0.02, -1], [0.02, -1], [0.02, 1], [-0.02, 1]]}]}]},
            {"name": "Right", "transform": {"position": [5, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
                {"type": "Bag", "_polygonCollider2D": {"ref": "Right", "component": "PolygonCollider2D"}}]},
            {"name": "A", "tag": "Draggable", "components": [
                {"type": "PolygonCollider2D", "Points": [[-0.2, -0.2], [0.2, -0.2], [0.2, 0.2], [-0.2, 0.2]]},
                {"type": "WorldItem", "_polygonCollider2D": {"ref": "A", "component": "PolygonCollider2D"}}]},
            {"name": "B", "tag": "Draggable", "transform": {"position": [10, 10, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-0.2, -0.2], [0.2, -0.2], [0.2, 0.2], [-0.2, 0.2]]},
                {"type": "WorldItem", "_polygonCollider2D": {"ref": "B", "component": "PolygonCollider2D"}}]}
        ]})"),
                                                       "placement.json", error))
            << error;
        for (Bag* bag : Engine::Scene::Active().FindObjectsOfType<Bag>()) {
            _bags.emplace_back(bag);
        }
        for (WorldItem* item : Engine::Scene::Active().FindObjectsOfType<WorldItem>()) {
            (item->GetGameObject()->Name() == "A" ? _a : _b) = item;
        }
        ASSERT_EQ(_bags.size(), 2u);
        ASSERT_TRUE(_a && _b);
    }

    static void MoveTo(WorldItem* item, float x, float y, float rotationZ = 0) {
        item->GetTransform().SetPosition({x, y, 0});
        item->GetTransform().SetEulerZ(rotationZ);
    }
    Bag* Left() const { return _bags[0].Get(); }
    Bag* Right() const { return _bags[1].Get(); }

    std::vector<Engine::Ref<Bag>> _bags;
    WorldItem* _a = nullptr;
    WorldItem* _b = nullptr;
};

}  // namespace

TEST_F(PlacementRulesTest, OneItemAgainstTheBags) {
    struct Case {
        const char* what;
        float x, y, rotationZ;
        ItemStates state;
        int holdingBag;  // -1: none, 0: left, 1: right
    };
    const Case cases[] = {
        {"inside, clear of the divider", -0.5f, 0, 0, ItemStates::Good, 0},
        {"inside the second bag", 5.3f, -0.4f, 30, ItemStates::Good, 1},
        {"across the bottom edge", -0.5f, -0.9f, 0, ItemStates::Bad, -1},
        {"across the right bag's top edge, turned", 5.2f, 1.05f, 30, ItemStates::Bad, -1},
        {"touching the top edge from inside", -0.5f, 0.8f, 0, ItemStates::Bad, -1},
        {"across the right bag's left wall", 4.1f, 0, 0, ItemStates::Bad, -1},
        {"across the left bag's right wall", 0.9f, 0.3f, 0, ItemStates::Bad, -1},
        {"on the divider", 0.5f, 0, 0, ItemStates::Bad, 0},
        {"beside both bags", 2.5f, 0, 0, ItemStates::Normal, -1},
        {"far away", 40, 40, 45, ItemStates::Normal, -1},
    };
    for (const Case& c : cases) {
        MoveTo(_a, c.x, c.y, c.rotationZ);
        Placement placement = EvaluatePlacement(*_a, _bags);
        EXPECT_EQ(placement.State, c.state) << c.what;
        Bag* expected = c.holdingBag < 0 ? nullptr : _bags[c.holdingBag].Get();
        EXPECT_EQ(placement.HoldingBag, expected) << c.what;
    }
}

TEST_F(PlacementRulesTest, TwoItemsOnTopOfEachOtherInABagAreBothBad) {
    MoveTo(_a, -0.5f, 0);
    MoveTo(_b, -0.4f, 0.1f);
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Bad);
    EXPECT_EQ(EvaluatePlacement(*_b, _bags).State, ItemStates::Bad);
    MoveTo(_b, -0.5f, 0.6f);  // beside it in the same bag
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Good);
    EXPECT_EQ(EvaluatePlacement(*_b, _bags).State, ItemStates::Good);
}

TEST_F(PlacementRulesTest, AnItemOnAnotherOutsideTheBagsIsStillLoose) {
    MoveTo(_a, 2.5f, 0);
    MoveTo(_b, 2.6f, 0);
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Normal);
}

TEST_F(PlacementRulesTest, TheFirstBagInTheGivenOrderThatTouchesTheItemDecides) {
    // A third, bigger bag over the right one: the item lies wholly inside it but crosses the
    // right bag's edge.
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(R"({"objects": [
        {"name": "Big", "transform": {"position": [5, 0, 0]}, "components": [
            {"type": "PolygonCollider2D", "Points": [[-3, -3], [3, -3], [3, 3], [-3, 3]]},
            {"type": "Bag", "_polygonCollider2D": {"ref": "Big", "component": "PolygonCollider2D"}}]}]})"),
                                                   "big.json", error))
        << error;
    Bag* big = Engine::Scene::Active().FindObjectsOfType<Bag>().back();
    MoveTo(_a, 4.0f, 0);
    EXPECT_EQ(EvaluatePlacement(*_a, {Right(), big}).State, ItemStates::Bad);
    Placement placement = EvaluatePlacement(*_a, {big, Right()});
    EXPECT_EQ(placement.HoldingBag, big);
    EXPECT_EQ(placement.State, ItemStates::Bad);  // the right bag's outline overlaps it there
}

TEST_F(PlacementRulesTest, DestroyedBagsAndItemsWithoutAnOutlineAreSkipped) {
    MoveTo(_a, -0.5f, 0);
    Engine::Destroy(Left()->GetGameObject());
    Frames(1);
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Normal);

    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(
        Engine::Json::parse(
            R"({"objects": [{"name": "Bare", "components": [{"type": "WorldItem"}]}]})"),
        "bare.json", error))
        << error;
    WorldItem* bare = Engine::Scene::Active().FindObjectsOfType<WorldItem>().back();
    bare->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(EvaluatePlacement(*bare, _bags).State, ItemStates::Normal);
}
