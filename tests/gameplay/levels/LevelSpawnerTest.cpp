/*
 * Tests how a level is put on the board over time: the bags drop first, the items follow, and each
 * item learns its finish position from a matching hint. Most tests build a Level by hand and pass
 * it to OnLevelReturned, then run game time forward and look at the spawned bags, items and log
 * lines. The last test goes through Spawn, which takes the level from LevelsManager. The spawner
 * works across frames, so most checks hold just for the moment the test has run to.
 */
#include <gtest/gtest.h>

#include "gameplay/levels/LevelSpawner.h"
#include "platform/render/Camera.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay;
using namespace Gameplay::Levels;
using Engine::Vector3;

namespace {

class Spawner : public Testing::EngineFixture {
protected:
    // The scene links the spawner to a camera, a hint button and a LevelsManager. No
    // LevelGenerator is placed, so an index without an authored level has nowhere to come from;
    // level 4 is the one authored here.
    void SetUp() override {
        EngineFixture::SetUp();
        content.Write("templates/Bags/Box.json", R"({"name": "Box", "components": [
            {"type": "PolygonCollider2D", "Points": [[-2, -1.5], [2, -1.5], [2, 1.5], [-2, 1.5]]},
            {"type": "Bag", "_polygonCollider2D": {"ref": "Box", "component": "PolygonCollider2D"}}]})");
        content.Write("templates/Items/Sq.json",
                      R"({"name": "Sq", "tag": "Draggable", "components": [
            {"type": "PolygonCollider2D", "Points": [[-0.3, -0.3], [0.3, -0.3], [0.3, 0.3], [-0.3, 0.3]]},
            {"type": "WorldItem", "_polygonCollider2D": {"ref": "Sq", "component": "PolygonCollider2D"}}]})");
        // This template has neither a collider nor a WorldItem, which makes it the faulty content
        // for the error test.
        content.Write("templates/Items/Plain.json", R"({"name": "Plain"})");
        content.Write(
            "Items/Sq.json",
            R"({"type": "ItemData", "Prefab": "templates/Items/Sq.json", "SurfaceArea": 0.36})");
        content.Write("Items/Plain.json",
                      R"({"type": "ItemData", "Prefab": "templates/Items/Plain.json"})");
        content.Write("Levels/L4.json", R"({"type": "Level", "LevelIndex": 4,
            "BagPrefab": "templates/Bags/Box.json"})");
        content.Use();
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Hint", "active": true},
            {"name": "Levels", "components": [{"type": "LevelsManager"}]},
            {"name": "Spawner", "components": [{"type": "LevelSpawner", "_hintButton": {"ref": "Hint"},
                "_mainCamera": {"ref": "Main Camera", "component": "Camera"},
                "_levelsManager": {"ref": "Levels", "component": "LevelsManager"}}]}]})"),
                                                       "scene.json", error))
            << error;
        spawner = Engine::Scene::Active().FindObjectOfType<LevelSpawner>();
    }

    // Fills both the path and the loaded record of the item. An ItemInfo left without them stands
    // for a gap in the list, as the error test uses it.
    Level::ItemInfo Entry(const char* item, Engine::Vector2 position, float degrees) {
        std::string error;
        Level::ItemInfo info;
        info.Item.Path = item;
        info.Item.Record = Engine::Records::Load<ItemData>(item, error);
        info.Position = position;
        info.Rotation = Engine::Quaternion::EulerZ(degrees);
        return info;
    }
    // The bag sits at y 1 and not at the origin, so a finish position that forgot to add the bag's
    // place would show.
    Level BoxLevel() {
        Level level;
        level.BagPrefab.Path = "templates/Bags/Box.json";
        level.BagPosition = {0, 1, 0};
        return level;
    }
    // Runs frames until `seconds` after the current time.
    void RunSeconds(double seconds) {
        // RunFor takes a point in game time, not a length, hence the sum.
        Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + seconds);
    }

    Testing::ContentFolder content;
    LevelSpawner* spawner = nullptr;
};

}  // namespace

TEST_F(Spawner, SingleBagDropsWithoutPunchAndItemsFollowAfterPointEightFourSeconds) {
    Level level = BoxLevel();
    level.ItemsToSpawn = {Entry("Items/Sq.json", {1, -4}, 0)};
    level.Hints = {Entry("Items/Sq.json", {0.5f, 0.25f}, 0)};
    int ready = 0;
    // The lambda counts by reference, so the test can tell that the event fired once and not just
    // that it fired.
    spawner->OnFinishedSpawningLevel += [&](const Level&) { ++ready; };
    Frames(1);
    double start = Engine::Time::GameTimeDouble();
    spawner->OnLevelReturned(level);
    Engine::FrameLoop::RunFor(start + 0.48);
    EXPECT_EQ(spawner->MainBag(), nullptr);
    Engine::FrameLoop::RunFor(start + 0.5);  // the bag appears at 0.5 s, high above
    ASSERT_NE(spawner->MainBag(), nullptr);
    EXPECT_GT(spawner->MainBag()->GetTransform().Position().y, 10.0f);
    // The bag has 0.34 seconds from its appearance at 0.5 until the items come at 0.84. The checks
    // at 0.83 and 0.86 close in on that moment from both sides.
    Engine::FrameLoop::RunFor(start + 0.83);
    EXPECT_NEAR(spawner->MainBag()->GetTransform().Position().y, 1.0f, 1e-4f);  // landed, no punch
    EXPECT_TRUE(spawner->SpawnedItems().empty());
    Engine::FrameLoop::RunFor(start + 0.86);
    ASSERT_EQ(spawner->SpawnedItems().size(), 1u);
    EXPECT_EQ(ready, 1);
    WorldItem* item = spawner->SpawnedItems()[0].Get();
    EXPECT_EQ(item->GetTransform().LocalScale().x, 0.0f);  // pops in after its own delay
    // The start position is taken from the level as it is, while the finish is the hint added to
    // the bag's place: 0 + 0.5 across and 1 + 0.25 up.
    EXPECT_EQ(item->InitialPosition, (Vector3{1, -4, 0}));
    EXPECT_NEAR(item->FinishPosition.x, 0.5f, 1e-5f);
    EXPECT_NEAR(item->FinishPosition.y, 1.25f, 1e-5f);
    EXPECT_FLOAT_EQ(item->SurfaceArea, 0.36f);
    RunSeconds(0.7);
    EXPECT_EQ(item->GetTransform().LocalScale(), Vector3::One());
    EXPECT_NEAR(spawner->MainBag()->GetTransform().LocalScale().x, 1.0f, 1e-6f);
}

TEST_F(Spawner, AdditionalBagsDropAndPunchInTurnBeforeTheItems) {
    Level level = BoxLevel();
    // With more than one bag, each takes 0.94 seconds for its drop and punch. The second starts at
    // 1.44, the third at 2.38, and the items come at 0.5 + 3 x 0.94 = 3.32.
    level.AdditionalBags = {{level.BagPrefab, {0, -3, 0}, {}}, {level.BagPrefab, {0, 5, 0}, {}}};
    level.ItemsToSpawn = {Entry("Items/Sq.json", {1, -4}, 0)};
    level.Hints = {Entry("Items/Sq.json", {0, 0}, 0)};
    Frames(1);
    double start = Engine::Time::GameTimeDouble();
    spawner->OnLevelReturned(level);
    // This is 1.54 seconds in, just after the second bag has started. The next two stops, at 3.27
    // and 3.37, lie on either side of the items.
    Engine::FrameLoop::RunFor(start + 0.5 + 0.94 + 0.1);
    EXPECT_EQ(spawner->SpawnedBags().size(), 2u);
    Engine::FrameLoop::RunFor(start + 0.5 + 0.94 * 3 - 0.05);
    EXPECT_EQ(spawner->SpawnedBags().size(), 3u);
    EXPECT_TRUE(spawner->SpawnedItems().empty());
    Engine::FrameLoop::RunFor(start + 0.5 + 0.94 * 3 + 0.05);
    EXPECT_EQ(spawner->SpawnedItems().size(), 1u);
    // The main bag is the first one spawned, and the additional ones follow it in the list.
    EXPECT_EQ(spawner->MainBag(), spawner->SpawnedBags()[0].Get());
    for (auto& bag : spawner->SpawnedBags()) {
        EXPECT_NEAR(bag->GetTransform().EulerZ(), 0.0f, 1e-3f);  // punches end where they started
    }
}

TEST_F(Spawner, HintsMatchByTemplateAndRotationInOrderOnce) {
    Level level = BoxLevel();
    // The first two items are alike in template and rotation, so order alone decides which hint
    // each one gets, and a hint once used must not serve again. The other two differ from the
    // remaining hints by 0.2 degrees, and by 359.9 when the angles are simply subtracted.
    level.ItemsToSpawn = {Entry("Items/Sq.json", {-1, -4}, 0), Entry("Items/Sq.json", {1, -4}, 0),
                          Entry("Items/Sq.json", {0, 4}, 10.0f),
                          Entry("Items/Sq.json", {0, 4}, 359.95f)};
    level.Hints = {Entry("Items/Sq.json", {-1, 0}, 0), Entry("Items/Sq.json", {1, 0}, 0),
                   Entry("Items/Sq.json", {0, 1}, 10.2f), Entry("Items/Sq.json", {1, 1}, 0.05f)};
    Engine::LogCapture log;
    spawner->OnLevelReturned(level);
    RunSeconds(1.0);
    auto& items = spawner->SpawnedItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NEAR(items[0]->FinishPosition.x, -1.0f, 1e-5f);  // two alike: first to first
    EXPECT_NEAR(items[1]->FinishPosition.x, 1.0f, 1e-5f);
    // An item without a match keeps the zero vector. Neither leftover hint would lead there: with
    // the bag's place added they give (0, 2) and (1, 2).
    EXPECT_EQ(items[2]->FinishPosition, Vector3());  // 0.2 degrees off: no match
    EXPECT_EQ(items[3]->FinishPosition, Vector3());  // 359.95 against 0.05: no wrap-around
    // One line for each unmatched item, and both items are spawned all the same.
    EXPECT_EQ(log.Count("Something went wrong while spawning items! Something with hints"), 2u);

    // A second level on the same spawner: the list must hold the new item alone, so the four from
    // before are gone from it.
    level.Hints = {Entry("Items/Sq.json", {0, 1}, 10.1f)};
    level.ItemsToSpawn = {Entry("Items/Sq.json", {0, 4}, 10.0f)};
    spawner->OnLevelReturned(level);
    RunSeconds(1.0);
    ASSERT_EQ(spawner->SpawnedItems().size(), 1u);
    EXPECT_NEAR(spawner->SpawnedItems()[0]->FinishPosition.y, 2.0f,
                1e-5f);  // 0.1 degrees off matches
}

TEST_F(Spawner, ContentErrorsAreLoggedAndPlayGoesOn) {
    Level level = BoxLevel();
    Level::ItemInfo missing;  // no item kind
    // The order matters: the plain item is passed over, the square after it is spawned, and the
    // gap ends the loop, so the last square is not reached although its data is good.
    level.ItemsToSpawn = {Entry("Items/Plain.json", {0, 4}, 0), Entry("Items/Sq.json", {1, -4}, 0),
                          missing, Entry("Items/Sq.json", {-1, -4}, 0)};
    level.Hints = {Entry("Items/Sq.json", {0, 0}, 0), Entry("Items/Sq.json", {1, 0}, 0)};
    Engine::LogCapture log;
    spawner->OnLevelReturned(level);
    RunSeconds(1.0);
    EXPECT_EQ(spawner->SpawnedItems().size(),
              1u);  // the plain template is skipped, the loop stops at the gap
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Info, "Plain prefab does not have a world item component!"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "there was a null element in items list! stopping SpawnItems loop"));
    // The object made from the plain template must not stay behind in the scene.
    EXPECT_EQ(Engine::Scene::Active().Find("Plain"), nullptr);
}

TEST_F(Spawner, TutorialsHideTheHintButtonAndTallScreensZoomOut) {
    Level level = BoxLevel();
    level.ShowTutorial = true;
    level.CameraOrthographicSize = 5.0f;
    // The screen is set before the level is handed over. At 2436 by 1125 the level's size of 5 is
    // widened by a factor of 1.25 to 6.25, while 1920 by 1080 leaves it at 5.
    Engine::Screen::SetSize(1125, 2436);
    spawner->OnLevelReturned(level);
    // The button changes within the call, before a frame has run; the camera is checked 0.6
    // seconds later.
    EXPECT_FALSE(Engine::Scene::Active().Find("Hint")->ActiveSelf());
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Engine::Camera::Main()->OrthographicSize, 6.25f);
    Engine::Screen::SetSize(1080, 1920);
    level.ShowTutorial = false;
    spawner->OnLevelReturned(level);
    EXPECT_TRUE(Engine::Scene::Active().Find("Hint")->ActiveSelf());
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Engine::Camera::Main()->OrthographicSize, 5.0f);
}

TEST_F(Spawner, SpawnTakesTheLevelFromItsStoreBeforeReturning) {
    Engine::LogCapture log;
    spawner->Spawn(4);
    // The level is already current when Spawn returns, while the bag needs its half second.
    EXPECT_EQ(spawner->CurrentLevel().LevelIndex, 4);
    EXPECT_EQ(spawner->CurrentLevel().BagPrefab.Path, "templates/Bags/Box.json");
    RunSeconds(0.6);
    EXPECT_NE(spawner->MainBag(), nullptr);
    // No authored level and no generator to ask: an error line, and the board stays.
    spawner->Spawn(9);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No level generator for level index 9"));
    // The failed request must not replace the current level or take away the bag already standing.
    EXPECT_EQ(spawner->CurrentLevel().LevelIndex, 4);
    EXPECT_NE(spawner->MainBag(), nullptr);
}
