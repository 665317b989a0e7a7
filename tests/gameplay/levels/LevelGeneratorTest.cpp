/*
 * Tests level generation on small made-up content, and the lookups that LevelsManager makes over
 * authored levels and worlds. The fixture writes two bags and five square items, and MakeGenerator
 * loads a scene that holds an ItemsManager and a LevelGenerator linked to it. Most tests then ask
 * for a level by index and check its hints, which are the solution, against the start entries at
 * the same positions in ItemsToSpawn. Outlines are read from the templates through
 * TemplateOutline, so the geometry can be checked without building a bag or an item in the scene.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>

#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/levels/LevelGenerator.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/levels/TemplateOutline.h"
#include "platform/engine/Random.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay;
using namespace Gameplay::Levels;

namespace {

// JSON text for the four corners of a square around the origin, counter-clockwise from the lower
// left. std::to_string writes six decimals, so Square(0.3f) starts with
// [[-0.300000,-0.300000],[0.300000,-0.300000].
std::string Square(float half) {
    return "[[" + std::to_string(-half) + "," + std::to_string(-half) + "],[" +
           std::to_string(half) + "," + std::to_string(-half) + "],[" + std::to_string(half) + "," +
           std::to_string(half) + "],[" + std::to_string(-half) + "," + std::to_string(half) + "]]";
}

// A 4 x 3 bag, a tiny bag, and five item kinds of which one is ignored.
class Generator : public Testing::EngineFixture {
protected:
    // The base SetUp runs first, then the content is written. Tests that need more files add them
    // later in their own bodies.
    void SetUp() override {
        EngineFixture::SetUp();
        content.Write("templates/Bags/Big.json",
                      R"({"name": "Big", "components": [{"type": "PolygonCollider2D",
            "Points": [[-2, -1.5], [2, -1.5], [2, 1.5], [-2, 1.5]]}]})");
        content.Write("templates/Bags/Tiny.json",
                      R"({"name": "Tiny", "components": [{"type": "PolygonCollider2D",
            "Points": [[-0.1, -0.1], [0.1, -0.1], [0.1, 0.1], [-0.1, 0.1]]}]})");
        const char* names[] = {"A", "B", "C", "D", "E"};
        // Half sizes grow by 0.1 from 0.3 for A to 0.7 for E, so the sides run from 0.6 to 1.4.
        // Each kind gets two files: the template with the outline, and the record that points to
        // it. E, the largest, carries the ignore flag.
        for (int i = 0; i < 5; ++i) {
            std::string name = names[i];
            content.Write("templates/Items/" + name + ".json",
                          R"({"name": ")" + name +
                              R"(", "components": [{"type": "PolygonCollider2D", "Points": )" +
                              Square(0.3f + 0.1f * static_cast<float>(i)) + "}]}");
            content.Write("Items/" + name + ".json",
                          R"({"type": "ItemData", "Prefab": "templates/Items/)" + name +
                              R"(.json", "IgnoreThisItem": )" + (name == "E" ? "true" : "false") +
                              "}");
        }
        content.Use();
    }

    // The argument is the text of a JSON array and is pasted into the scene as it is, so it must
    // bring its own brackets and quotes. A failed load is reported with EXPECT because a gtest
    // ASSERT needs a function that returns void.
    LevelGenerator* MakeGenerator(const char* bags) {
        std::string error;
        std::string scene = R"({"objects": [{"name": "Levels", "components": [
            {"type": "ItemsManager"},
            {"type": "LevelGenerator", "_itemsManager": {"ref": "Levels", "component": "ItemsManager"},
             "_bagsPrefabs": )" +
                            std::string(bags) + "}]}]}";
        EXPECT_TRUE(
            Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(scene), "scene.json", error))
            << error;
        return Engine::Scene::Active().FindObjectOfType<LevelGenerator>();
    }

    Level Generate(LevelGenerator& generator, int index) {
        return generator.GenerateForIndex(index);
    }

    Testing::ContentFolder content;
};

}  // namespace

TEST_F(Generator, SameIndexGivesTheSameLevelWhateverWasDrawnBefore) {
    LevelGenerator* generator =
        MakeGenerator(R"(["templates/Bags/Big.json", "templates/Bags/Tiny.json"])");
    // Index 7 is built twice, with another level and a loose draw in between. Equal results mean
    // that the outcome hangs on the index and not on where the shared random sequence happens to
    // stand.
    Level first = Generate(*generator, 7);
    Generate(*generator, 3);
    Engine::Random::Range(0, 100);  // play goes on drawing in between
    Level again = Generate(*generator, 7);
    EXPECT_EQ(first.BagPrefab, again.BagPrefab);
    EXPECT_EQ(first.BagPosition, again.BagPosition);
    // The sizes must agree before the loop, which indexes both levels by the first one's count.
    ASSERT_EQ(first.Hints.size(), again.Hints.size());
    for (size_t i = 0; i < first.Hints.size(); ++i) {
        EXPECT_EQ(first.Hints[i].Position, again.Hints[i].Position);
        // Compares record pointers, so it asks for the very same loaded record and not just one
        // with equal contents.
        EXPECT_EQ(first.Hints[i].Item.Record, again.Hints[i].Item.Record);
        EXPECT_EQ(first.ItemsToSpawn[i].Position, again.ItemsToSpawn[i].Position);
    }
}

TEST_F(Generator, AnIndexNearTheIntLimitFromSavedProgressStillGivesALevel) {
    LevelGenerator* generator = MakeGenerator(R"(["templates/Bags/Big.json"])");
    // The largest int leaves no room for adding to the index or scaling it in int arithmetic,
    // where overflow is undefined. The level must also report the index unchanged, neither wrapped
    // nor clamped.
    const int index = std::numeric_limits<int>::max();
    Level level = Generate(*generator, index);
    EXPECT_EQ(level.LevelIndex, index);
    EXPECT_FALSE(level.Hints.empty());
}

TEST_F(Generator, AnOutlineIsFoundPastOddComponentEntries) {
    // The first entry is a string and the second has a number as its type, so a reader that
    // assumes objects with text types would trip before it reaches the collider. The three points
    // of the triangle show that the right entry was found.
    content.Write("templates/Bags/Odd.json", R"({"name": "Odd", "components": ["note", {"type": 5},
        {"type": "PolygonCollider2D", "Points": [[-1, -1], [1, -1], [1, 1]]}]})");
    EXPECT_EQ(TemplateOutline::Of(Engine::TemplateRef{"templates/Bags/Odd.json"}).size(), 3u);
}

TEST_F(Generator, SolutionLiesInsideTheBagWithoutOverlapsOrRepeatedKinds) {
    LevelGenerator* generator = MakeGenerator(R"(["templates/Bags/Big.json"])");
    // Twenty indexes give the rules below a spread of different draws to hold against.
    for (int index = 0; index < 20; ++index) {
        Level level = Generate(*generator, index);
        EXPECT_EQ(level.LevelIndex, index);
        EXPECT_EQ(level.CameraOrthographicSize, 11.0f);
        EXPECT_GE(level.BagPosition.y, -1.5f);
        EXPECT_LE(level.BagPosition.y, 1.5f);
        ASSERT_FALSE(level.Hints.empty());
        ASSERT_EQ(level.Hints.size(), level.ItemsToSpawn.size());
        // The outline is left at the origin and BagPosition is not applied, because hint positions
        // are relative to the bag.
        PolygonShape2D bag(TemplateOutline::Of(level.BagPrefab));
        std::vector<PolygonShape2D> placed;
        std::set<const ItemData*> kinds;
        for (size_t i = 0; i < level.Hints.size(); ++i) {
            const auto& hint = level.Hints[i];
            const auto& start = level.ItemsToSpawn[i];
            // insert reports false in its second value when the record is already in the set,
            // which is how a repeated kind shows up.
            EXPECT_TRUE(kinds.insert(hint.Item.Record).second) << "kind used twice";
            EXPECT_FALSE(hint.Item->IgnoreThisItem);
            EXPECT_EQ(start.Item.Record, hint.Item.Record);
            EXPECT_EQ(start.Rotation, hint.Rotation);
            EXPECT_GE(start.Position.x, -4.5f);
            EXPECT_LE(start.Position.x, 4.5f);
            PolygonShape2D shape(TemplateOutline::Of(hint.Item->Prefab));
            // The turn comes before the move, each call leaving the other part at its default.
            // Were the outline moved first, a turn about the origin would swing it away from the
            // hint's position.
            shape.ApplyTransformation({}, hint.Rotation);
            shape.ApplyTransformation({hint.Position.x, hint.Position.y, 0}, {});
            EXPECT_TRUE(shape.IsShapeFullyInside(bag));
            // Each shape is compared with those placed before it, so a pair is tested once: four
            // items make six comparisons.
            for (const auto& other : placed) {
                EXPECT_FALSE(shape.OverlapsWith(other));
            }
            placed.push_back(shape);
        }
    }
}

TEST_F(Generator, ABagTooSmallForAnyItemGivesALevelWithoutItems) {
    // The tiny bag is 0.2 wide and the smallest item 0.6, so nothing can fit. The result must be
    // an empty level, not a failure or an endless search.
    LevelGenerator* generator = MakeGenerator(R"(["templates/Bags/Tiny.json"])");
    Level level = Generate(*generator, 0);
    EXPECT_TRUE(level.Hints.empty());
    EXPECT_TRUE(level.ItemsToSpawn.empty());
    EXPECT_EQ(Engine::Scene::Active().Find("Tiny"), nullptr);  // no bag is built to measure
}

TEST_F(Generator, LevelsManagerAnswersFromAuthoredLevelsFirst) {
    // Two records share index 0 and differ in camera size: this one leaves it at the default of 5
    // and the next sets 9, so the size tells which of them was returned.
    content.Write("Levels/L0.json",
                  R"({"type": "Level", "LevelIndex": 0, "BagPrefab": "templates/Bags/Big.json"})");
    content.Write("Levels/L0b.json",
                  R"({"type": "Level", "LevelIndex": 0, "CameraOrthographicSize": 9})");
    content.Write("Levels/L2.json", R"({"type": "Level", "LevelIndex": 2, "WorldIndex": 1})");
    content.Write("Levels/L3.json", R"({"type": "Level", "LevelIndex": 3})");
    // Level 3 is listed before level 0 on purpose, so that position and index disagree. Level 0 is
    // then the last in this world, and level 3 has local index 0.
    content.Write(
        "Levels/W0.json",
        R"({"type": "World", "WorldIndex": 0, "Levels": ["Levels/L3.json", "Levels/L0.json"]})");
    content.Write("Levels/W1.json",
                  R"({"type": "World", "WorldIndex": 1, "Levels": ["Levels/L0.json"]})");
    content.Use();
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(
        Engine::Json::parse(R"({"objects": [{"name": "Levels", "components": [
        {"type": "ItemsManager"},
        {"type": "LevelGenerator", "_itemsManager": {"ref": "Levels", "component": "ItemsManager"},
         "_bagsPrefabs": ["templates/Bags/Big.json"]},
        {"type": "LevelsManager", "_levelGenerator": {"ref": "Levels", "component": "LevelGenerator"}}]}]})"),
        "scene.json", error))
        << error;
    auto* levels = Engine::Scene::Active().FindObjectOfType<LevelsManager>();
    std::optional<Level> authored = levels->GetLevelForIndex(0);
    ASSERT_TRUE(authored);
    EXPECT_EQ(authored->CameraOrthographicSize, 5.0f);  // the first listed of two, same index
    std::optional<Level> generated = levels->GetLevelForIndex(2);
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->CameraOrthographicSize, 11.0f);  // world 1's level is not found: generated
    EXPECT_EQ(generated->LevelIndex, 2);
    // Level 3 is the highest index in world 0, which also makes it the last level, while level 2
    // is not.
    EXPECT_EQ(levels->GetMaxLevelIndex(0), 3);
    EXPECT_TRUE(levels->IsLastLevel(3));
    EXPECT_FALSE(levels->IsLastLevel(2));
    const World* first = levels->GetWorldThatLevelBelongsTo(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WorldIndex, 0);                // listed in two worlds: the first one wins
    EXPECT_TRUE(first->IsLevelLastInThisWorld(0));  // by position, not by index
    EXPECT_EQ(first->GetLocalIndexOfLevel(3), 0);
    // Walks the two worlds in both directions: stepping past either end gives null.
    EXPECT_EQ(levels->GetNextWorld(*first)->WorldIndex, 1);
    EXPECT_EQ(levels->GetPreviousWorld(*first), nullptr);
    EXPECT_EQ(levels->GetNextWorld(*levels->GetNextWorld(*first)), nullptr);
    EXPECT_FALSE(first->IsWorldFinished());
    // The world's highest index is 3, so standing on level 3 still counts as unfinished and the
    // saved index has to reach 4. The check before this one covers progress that the test has not
    // set.
    Engine::Prefs::SetInt("CurrentLevelIndex", 3);
    EXPECT_FALSE(first->IsWorldFinished());
    Engine::Prefs::SetInt("CurrentLevelIndex", 4);
    EXPECT_TRUE(first->IsWorldFinished());
}
