/*
 * Checks how a board item's colour, opacity, draw order and component references follow its state,
 * and which sorting order a bag ends up with. Each test loads a one-object JSON scene, fetches the
 * component from the active scene, then sets fields or steps frames and reads the result back,
 * mostly from the sprite renderer. The scene has to be loaded before the component lookup, since
 * the tests construct no item or bag themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/board/Bag.h"
#include "gameplay/board/WorldItem.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay;

namespace {

class BoardObjects : public Testing::EngineFixture {
protected:
    // The extra text is spliced in right after the renderer reference, so it must begin with a
    // comma unless it is empty. A failed load is reported with EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    WorldItem* MakeItem(const std::string& extraFields = "") {
        std::string error;
        std::string scene = R"({"objects": [{"name": "Item", "components": [
            {"type": "SpriteRenderer", "Material": "Template"},
            {"type": "WorldItem", "_spriteRenderer": {"ref": "Item", "component": "SpriteRenderer"})" +
                            extraFields + "}]}]}";
        EXPECT_TRUE(
            Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(scene), "item.json", error))
            << error;
        return Engine::Scene::Active().FindObjectOfType<WorldItem>();
    }
    static Engine::Color ColorOf(WorldItem* item) { return item->Renderer()->Color; }
};

}  // namespace

TEST_F(BoardObjects, StateColoursFollowMovabilityDraggingAndState) {
    struct Case {
        bool canBeMoved, dragging;
        ItemStates state;
        Engine::Color expected;
    };
    // Immovable wins over everything: even a dragged Good item shows BadColor. For a movable item
    // Bad shows whether dragged or not, while Good shows its colour only during a drag.
    const Case cases[] = {
        {true, true, ItemStates::Good, WorldItem::GoodColor},
        {true, false, ItemStates::Good, WorldItem::White},
        {true, false, ItemStates::Bad, WorldItem::BadColor},
        {true, true, ItemStates::Bad, WorldItem::BadColor},
        {true, true, ItemStates::Normal, WorldItem::White},
        {false, false, ItemStates::Normal, WorldItem::BadColor},
        {false, true, ItemStates::Good, WorldItem::BadColor},
        {false, false, ItemStates::Good, WorldItem::BadColor},
    };
    // One item runs through all rows, so each row also has to replace the colour the row before it
    // left behind; the second must drop GoodColor again.
    WorldItem* item = MakeItem();
    for (const auto& c : cases) {
        item->CanBeMoved = c.canBeMoved;
        // Flashing and half opacity are set anew for each row, so the last check cannot pass just
        // because the item was not flashing.
        item->SetFlashing(true);
        item->Renderer()->Color.a = 0.5f;
        item->SetState(c.state, c.dragging);
        EXPECT_EQ(item->State, c.state);
        EXPECT_EQ(ColorOf(item), c.expected)
            << c.canBeMoved << c.dragging << static_cast<int>(c.state);
        EXPECT_FALSE(item->Flashing);  // every state change stops flashing at full opacity
    }
}

TEST_F(BoardObjects, AFlashingItemPulsesBetweenHalfAndFullOpacityAndDrawsOnTopWhileDragged) {
    WorldItem* item = MakeItem();
    item->SetFlashing(true);
    float lowest = 1.0f, highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        float a = ColorOf(item).a;
        // The sine is mapped from -1..1 to 0..1 and then to 0.5..1, so a sine of 0 gives 0.75. It
        // is computed after the frame has run, to use the same game time as the item.
        float expected = 0.5f + 0.5f * (std::sin(Engine::Time::GameTime() * 10.0f) + 1.0f) * 0.5f;
        EXPECT_NEAR(a, expected, 1e-5f);
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_LT(lowest, 0.52f);  // a period of 2π/10 s fits about 1.6 times into a second
    EXPECT_GT(highest, 0.98f);
    // Flashing alone leaves the order at 0, so the 2 below comes from the drag.
    EXPECT_EQ(item->Renderer()->SortingOrder, 0);
    item->Dragging = true;
    Frames(1);
    EXPECT_EQ(item->Renderer()->SortingOrder, 2);
    item->SetFlashing(false);
    EXPECT_EQ(ColorOf(item).a, 1.0f);
}

TEST_F(BoardObjects, ItemsKeepTheirTemplateMaterialWithoutASpriteColourMaterial) {
    WorldItem* item = MakeItem();
    EXPECT_EQ(item->Renderer()->Material, "Template");
    EXPECT_EQ(ColorOf(item), WorldItem::White);  // enabling sets the Normal state
}

TEST_F(BoardObjects, ValidationTakesMissingPartsFromTheSameObject) {
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(
        Engine::Json::parse(R"({"objects": [{"name": "Item", "components": [
        {"type": "SpriteRenderer"}, {"type": "PolygonCollider2D"}, {"type": "WorldItem"}]}]})"),
        "item.json", error))
        << error;
    auto* item = Engine::Scene::Active().FindObjectOfType<WorldItem>();
    // Capture starts after loading, so the messages checked below come from the validation call.
    Engine::LogCapture log;
    EXPECT_TRUE(item->ValidateComponents());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Sprite renderer is null, calling GetComponent"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Polygon collider is null, calling GetComponent"));
    EXPECT_NE(item->Collider(), nullptr);
    // True means something had to be filled in; the second call finds both references set and
    // returns false.
    EXPECT_FALSE(item->ValidateComponents());
}

TEST_F(BoardObjects, AnEnabledBagDrawsBelowTheItems) {
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(
        Engine::Json::parse(R"({"objects": [{"name": "Bag", "components": [
        {"type": "SpriteRenderer", "SortingOrder": 5}, {"type": "Bag", "CoverOffset": [0, 0.18, 0]}]}]})"),
        "bag.json", error))
        << error;
    auto* bag = Engine::Scene::Active().FindObjectOfType<Bag>();
    // The scene asks for 5, so -3 must have been set by the bag itself, below the 0 and 2 that
    // items use.
    EXPECT_EQ(bag->GetGameObject()->GetComponent<Engine::SpriteRenderer>()->SortingOrder, -3);
}
