// Picking items up, moving them and letting them go: the placement rules as the player meets
// them, the bin, and the pick-up rules under the finger.
#include <gtest/gtest.h>

#include "tests/gameplay/controller/GameplayFixture.h"

using namespace Gameplay;
using Engine::Vector2;

namespace {

// Level 0 is running and settled when a test body begins. Levels 1 and 2 are merely written here,
// and the tests that need them start them: 1 has an item that cannot be moved, 2 a box with a
// divider in the middle.
class Dragging : public Testing::GameplayFixture {
protected:
    // Three items below a box whose inside spans x -2..2 and y -0.5..2.5.
    void SetUp() override {
        // The base must run first, as it prepares the content folder the levels are written to.
        GameplayFixture::SetUp();
        WriteLevel(0, {{"Sq", {-1.5f, -2.5f}, {-1, 0}},
                       {"Sq", {0, -2.5f}, {0, 0}},
                       {"Big", {1.5f, -2.5f}, {1, 0}}});
        WriteLevel(1, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {0, -2.5f}, {0, 0}, true}});
        WriteLevel(2, {{"Sq", {-1.5f, -2.5f}, {-1, 0}}, {"Sq", {1.5f, -2.5f}, {1, 0}}},
                   {{"BagPrefab", "templates/Bags/DividerBox.json"}});
        BuildScene();
        StartAndSettle(0);
    }
};

}  // namespace

TEST_F(Dragging, DroppingFullyInsideAndClearIsPackedUntintedWithTheOkSound) {
    WorldItem* item = Item(0);
    Press(At(item));
    EXPECT_TRUE(controller->Dragging());
    EXPECT_TRUE(item->Dragging);
    MovePointer({-1, 1});
    MovePointer({-1, 1.2f});  // the re-test runs before the item follows
    EXPECT_EQ(item->State, ItemStates::Good);
    EXPECT_EQ(item->Renderer()->Color, WorldItem::GoodColor);  // green while held
    ReleasePointer({-1, 1.2f});
    EXPECT_EQ(item->State, ItemStates::Good);
    // The green tint belongs to holding: the state stays Good after the release while the colour
    // goes back to white.
    EXPECT_EQ(item->Renderer()->Color, WorldItem::White);
    EXPECT_FALSE(item->Dragging);
    EXPECT_EQ(Played(OkSound), 1u);
    EXPECT_EQ(Played(ErrorSound), 0u);
    EXPECT_EQ(controller->LastBagThatUserPutItemIn(), spawner->MainBag());
}

TEST_F(Dragging, DroppingAcrossTheBagEdgeLeavesTheItemRedWhereItIsWithTheErrorSound) {
    WorldItem* item = Item(0);
    // The item's half side is 0.3, so it covers y -0.8 to -0.2 around the edge at -0.5.
    Drag(At(item), {-1, -0.5f});  // across the bottom edge
    EXPECT_EQ(item->State, ItemStates::Bad);
    EXPECT_EQ(item->Renderer()->Color, WorldItem::BadColor);
    EXPECT_NEAR(At(item).y, -0.5f, 1e-4f);
    EXPECT_EQ(Played(ErrorSound), 1u);
}

TEST_F(Dragging, DroppingAcrossAVerticalWallOrTheDividerIsWrong) {
    controller->StartGame(2);
    RunSeconds(1.6 + 2.3);  // the divider tip has gone
    struct Case {
        const char* what;
        Vector2 drop;
        ItemStates state;
    };
    // With a half side of 0.3, the drop at x = 1.9 reaches 2.2, past the wall at 2. At 0.1 the
    // item covers -0.2 to 0.4 and so the divider, while at 0.5 it begins at 0.2 and is clear.
    const Case cases[] = {
        {"across the right wall at x = 2", {1.9f, 1}, ItemStates::Bad},
        {"across the left wall at x = -2", {-2.1f, 1.3f}, ItemStates::Bad},
        {"across the divider at x = 0", {0.1f, 1}, ItemStates::Bad},
        {"beside the divider", {0.5f, 1}, ItemStates::Good},
    };
    for (const Case& c : cases) {
        WorldItem* item = Item(0);
        // The same item is used throughout, so each drag starts from wherever the previous case
        // left it.
        Drag(At(item), c.drop);
        EXPECT_EQ(item->State, c.state) << c.what;
    }
}

TEST_F(Dragging, ASecondItemDroppedOntoAPackedOneTurnsBothRed) {
    Drag(At(Item(0)), {-1, 1});
    ASSERT_EQ(Item(0)->State, ItemStates::Good);
    Drag(At(Item(1)), {-0.8f, 1.2f});
    // The packed item was not touched, so its state must be renewed when another one lands on it.
    EXPECT_EQ(Item(0)->State, ItemStates::Bad);
    EXPECT_EQ(Item(1)->State, ItemStates::Bad);
    // Both items lie under this point; the press takes Item(1) because it was moved last.
    Drag({-0.8f, 1.2f}, {1, 1.5f});  // moved apart, both are packed again
    EXPECT_EQ(Item(0)->State, ItemStates::Good);
    EXPECT_EQ(Item(1)->State, ItemStates::Good);
}

TEST_F(Dragging, DroppingOutsideThePlayAreaSendsTheItemBackToItsStart) {
    // One drop beyond each side: top, bottom, right and left.
    const Vector2 cases[] = {{0, 4.5f}, {0, -4.5f}, {3.2f, 0}, {-3.2f, 1}};
    for (Vector2 drop : cases) {
        WorldItem* item = Item(1);
        const Vector2 start = At(item);
        Drag(start, drop);
        // The state is Normal right at the release, before the item has travelled back. The wait
        // lets it arrive, so that the next round can pick it up at its start.
        EXPECT_EQ(item->State, ItemStates::Normal);
        RunSeconds(0.12);
        EXPECT_NEAR(At(item).x, item->InitialPosition.x, 1e-4f) << drop.x << "," << drop.y;
        EXPECT_NEAR(At(item).y, item->InitialPosition.y, 1e-4f) << drop.x << "," << drop.y;
    }
}

TEST_F(Dragging, APrePackedItemSaysSoWithTheErrorSoundAndDoesNotMove) {
    controller->StartGame(1);
    RunSeconds(1.6);
    WorldItem* packed = Item(1);
    ASSERT_FALSE(packed->CanBeMoved);
    const Vector2 start = At(packed);
    RunSeconds(2.3);  // the level's tip has gone
    Drag(start, {1, 1});
    EXPECT_FALSE(controller->Dragging());
    EXPECT_EQ(At(packed), start);
    EXPECT_EQ(Played(ErrorSound), 1u);
    auto* popup = Engine::Scene::Active().FindObjectOfType<UI::PopupMessage>();
    ASSERT_TRUE(popup->Visible());
    const auto* text = popup->GetGameObject()->GetComponentInChildren<Engine::Text>(true);
    EXPECT_EQ(text->GetText(), GameplayController::PrePackedMessage);
    RunSeconds(1.5 + 0.6 + 0.1);  // rests 1.5 s between sliding in and out
    EXPECT_FALSE(popup->Visible());
}

TEST_F(Dragging, WhereItemsOverlapTheOneNearestTheCameraIsPickedUp) {
    // Both outside the bag, overlapping between x -0.1 and 0.3; the one moved last is nearest.
    Drag(At(Item(0)), {0, -1.5f});
    Drag(At(Item(1)), {0.2f, -1.5f});
    Press({0.1f, -1.5f});
    EXPECT_EQ(controller->DraggedItem(), Item(1));
    ReleasePointer({0.1f, -1.5f});
    // A drag of 0.02 is enough to bring Item(0) to the front. It was grabbed off its centre and
    // keeps that offset, so it still covers x = 0.1 for the next press.
    Drag({-0.27f, -1.5f}, {-0.25f, -1.5f});  // picked where only it lies: now it is nearest
    Press({0.1f, -1.5f});
    EXPECT_EQ(controller->DraggedItem(), Item(0));
}

TEST_F(Dragging, APressOnAControlOverTheBoardPicksNothingUnderIt) {
    // The middle of the fixture's Control: 100 from the left edge and 100 below half of 1920.
    const Vector2 underControl = ScreenToWorld({100, 860});
    Drag(At(Item(0)), underControl);
    ASSERT_FALSE(controller->Dragging());
    const Vector2 at = At(Item(0));
    Press(at);
    EXPECT_FALSE(controller->Dragging());
    // Moving on after the refused press shows that no drag begins late, once the pointer is off
    // the control.
    MovePointer({0, 1});
    ReleasePointer({0, 1});
    EXPECT_EQ(At(Item(0)), at);
}

TEST_F(Dragging, TheBinStillTakesAnItemJustAfterThePointerLeftItAndTakesEveryThrow) {
    // Held over the bin until it has grown, then moved off and let go within 0.1 s.
    for (int throwCount = 0; throwCount < 2; ++throwCount) {
        // Read anew each round, as the item thrown before is gone from the front of the list.
        WorldItem* item = Item(0);
        Press(At(item));
        MovePointer(BinPoint());
        RunSeconds(0.35);
        ASSERT_TRUE(bin->Hovered);
        EXPECT_TRUE(bin->Highlight);
        // Off the bin for about 0.05 s, within the 0.1 s in which it still accepts the item.
        MovePointer(BinPoint() + Vector2(1.5f, 1.5f));
        RunSeconds(0.05);
        ReleasePointer(BinPoint() + Vector2(1.5f, 1.5f));
        RunSeconds(0.2);
        EXPECT_EQ(Items().size(), static_cast<size_t>(2 - throwCount));
        EXPECT_NE(Items().front(), item);
    }
}

TEST_F(Dragging, LettingGoMoreThanATenthOfASecondAfterLeavingTheBinKeepsTheItem) {
    WorldItem* item = Item(0);
    Press(At(item));
    MovePointer(BinPoint());
    RunSeconds(0.35);
    MovePointer({0, -2});
    RunSeconds(0.15);
    EXPECT_FALSE(bin->Hovered);
    ReleasePointer({0, -2});
    RunSeconds(0.2);
    EXPECT_EQ(Items().size(), 3u);
}

TEST_F(Dragging, ThrowingAwayTheLastUnpackedItemFinishesTheLevel) {
    Drag(At(Item(0)), {-1, 1});
    Drag(At(Item(1)), {0.2f, 1});
    // Two items are packed, but the loose third one keeps the level open.
    ASSERT_EQ(Events("finished_level").size(), 0u);
    Press(At(Item(2)));
    MovePointer(BinPoint());
    RunSeconds(0.35);
    ReleasePointer(BinPoint());
    RunSeconds(0.2);
    ASSERT_EQ(Events("finished_level").size(), 1u);
    EXPECT_EQ(Events("finished_level")[0]["params"]["level_index"], 0);
}
