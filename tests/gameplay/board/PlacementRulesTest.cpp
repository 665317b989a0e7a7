/*
 * Checks what EvaluatePlacement answers for an item lying in, across, beside or far from a list of
 * bags. The fixture loads two bags and two loose items from inline JSON; the tests then move items
 * by their transforms and ask for the verdict at once. An answer has two parts, the state and the
 * bag that holds the item, and they can disagree: an item may be held and still be Bad. The caller
 * supplies the bag list, and its order takes part in the result.
 */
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
        // The divider is a child of Left with a collider but no Bag component, so the search below
        // still finds two bags. B starts at (10, 10), out of the way of tests that move A alone.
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
        // The search is relied on to return Left before Right: Left(), Right() and the holdingBag
        // numbers below are plain indexes into this list.
        for (Bag* bag : Engine::Scene::Active().FindObjectsOfType<Bag>()) {
            _bags.emplace_back(bag);
        }
        for (WorldItem* item : Engine::Scene::Active().FindObjectsOfType<WorldItem>()) {
            (item->GetGameObject()->Name() == "A" ? _a : _b) = item;
        }
        ASSERT_EQ(_bags.size(), 2u);
        ASSERT_TRUE(_a && _b);
    }

    // Rotation defaults to 0, so a plain move also undoes the turn left by an earlier case.
    static void MoveTo(WorldItem* item, float x, float y, float rotationZ = 0) {
        item->GetTransform().SetPosition({x, y, 0});
        item->GetTransform().SetEulerZ(rotationZ);
    }
    Bag* Left() const { return _bags[0].Get(); }
    Bag* Right() const { return _bags[1].Get(); }

    // Held as Ref rather than bare pointers because one test destroys Left and then passes the
    // same list on.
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
    // A's half side of 0.2 decides the close cases. At y = 0.8 its top is exactly at the bag's
    // edge, 1.0, and mere contact counts as Bad. At x = 0.5 it covers 0.3 to 0.7, and so the
    // divider at 0.48 to 0.52, yet stays within the outline: Bad, but still held by Left.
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
    // A covers x -0.7 to -0.3 and B -0.6 to -0.2. Both are asked, since the verdict must not
    // depend on which of the two is being judged.
    MoveTo(_b, -0.4f, 0.1f);
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Bad);
    EXPECT_EQ(EvaluatePlacement(*_b, _bags).State, ItemStates::Bad);
    MoveTo(_b, -0.5f, 0.6f);  // beside it in the same bag
    EXPECT_EQ(EvaluatePlacement(*_a, _bags).State, ItemStates::Good);
    EXPECT_EQ(EvaluatePlacement(*_b, _bags).State, ItemStates::Good);
}

TEST_F(PlacementRulesTest, AnItemOnAnotherOutsideTheBagsIsStillLoose) {
    // The items overlap between x 2.4 and 2.7, on the open board between the bags, where overlap
    // does not count against them.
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
    // The loader adds to the running scene, so the earlier bags and items remain and the newest
    // bag is taken from the back.
    Bag* big = Engine::Scene::Active().FindObjectsOfType<Bag>().back();
    // A covers x 3.8 to 4.2: across Right's edge at 4, but well inside Big, which spans 2 to 8.
    MoveTo(_a, 4.0f, 0);
    EXPECT_EQ(EvaluatePlacement(*_a, {Right(), big}).State, ItemStates::Bad);
    Placement placement = EvaluatePlacement(*_a, {big, Right()});
    EXPECT_EQ(placement.HoldingBag, big);
    EXPECT_EQ(placement.State, ItemStates::Bad);  // the right bag's outline overlaps it there
}

TEST_F(PlacementRulesTest, DestroyedBagsAndItemsWithoutAnOutlineAreSkipped) {
    // This spot is Good while Left exists, so Normal afterwards shows that the dead entry in _bags
    // is passed over.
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
    // This is the centre of Right, which is still alive, so the missing collider and not the place
    // gives Normal.
    bare->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(EvaluatePlacement(*bare, _bags).State, ItemStates::Normal);
}

// The shipped trunk, turned a little where a level may put it: its two dividers make three
// rooms, and an item is refused across either divider and taken in any room.
TEST_F(PlacementRulesTest, TheTrunksTwoDividersSplitItIntoThreeRooms) {
    std::string error;
    const Engine::Vector3 at{0, -8, 0};
    const Engine::Quaternion turn = Engine::Quaternion::EulerZ(-8.0f);
    // A position and rotation to spawn with, unrelated to the Placement that EvaluatePlacement
    // returns.
    const Engine::SceneLoader::Placement placement{at, turn};
    Engine::GameObject* trunk = Engine::SceneLoader::Instantiate("templates/Bags/TrunkCase.json",
                                                                 nullptr, error, &placement);
    ASSERT_NE(trunk, nullptr) << error;
    ASSERT_EQ(trunk->GetTransform().ChildCount(), 2);
    const std::vector<Engine::Ref<Bag>> bags{trunk->GetComponent<Bag>()};

    struct Case {
        const char* what;
        float x;  // along the trunk, from its centre
        ItemStates state;
    };
    const Case cases[] = {
        {"in the left room", -1.5f, ItemStates::Good},
        {"in the middle room", 0.0f, ItemStates::Good},
        {"in the right room", 1.5f, ItemStates::Good},
        {"across the left divider", -0.79f, ItemStates::Bad},
        {"across the right divider", 0.79f, ItemStates::Bad},
        {"over the right divider's edge", 0.5f, ItemStates::Bad},
    };
    for (const Case& c : cases) {
        // The offset is given in the trunk's own axes and turned with it, and the item gets the
        // same -8 degrees. Otherwise c.x would not measure the distance along the trunk, and the
        // item's sides would stand askew to the dividers.
        const Engine::Vector3 local = turn * Engine::Vector3(c.x, 0.3f, 0);
        MoveTo(_a, at.x + local.x, at.y + local.y, -8.0f);
        const Placement answer = EvaluatePlacement(*_a, bags);
        EXPECT_EQ(answer.State, c.state) << c.what;
        // The trunk is the holder in the Bad cases too, because an item on a divider still lies
        // within the outline.
        EXPECT_EQ(answer.HoldingBag, bags[0].Get()) << c.what;
    }
}
