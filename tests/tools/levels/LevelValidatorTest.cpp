/*
 * Breaks a sound level or content folder in one way at a time and checks that the level validator
 * reports that very fault. The Validator fixture adds one good level and one good world to the
 * base content. CheckLevel is tried on changed copies of the loaded level in memory, while
 * CheckContent is tried on changed files in the folder. Both tests run from a table of cases and
 * look for one expected message among the problems, since a single change may cause several. Each
 * check is also run on good content, which must give no problems.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/levels/LevelFixture.h"
#include "tools/levels/LevelValidator.h"

using namespace Tools::Levels;
using Gameplay::Levels::Level;
using ::testing::HasSubstr;

namespace {

// A sound level: a square and an upright bar packed in the bag, both starting clear of it.
constexpr const char* GoodLevel = R"({"type": "Level", "LevelIndex": 0, "CameraOrthographicSize": 5,
    "BagPrefab": "templates/Bags/Box.json", "BagPosition": [0, 0.2, 0],
    "Hints": [{"Item": "Items/Square.json", "Position": [-1, 0]},
              {"Item": "Items/Bar.json", "Position": [1, -0.5], "Rotation": {"z": 90}}],
    "ItemsToSpawn": [{"Item": "Items/Square.json", "Position": [-1.5, 2.8]},
                     {"Item": "Items/Bar.json", "Position": [1, -2.6], "Rotation": {"z": 90}}]})";

// Lists the one good level and takes its name from the world_test text in the fixture's en.json,
// so neither reference dangles.
constexpr const char* GoodWorld =
    R"({"type": "World", "WorldIndex": 0, "WorldNameLocalizationKey": "world_test",
    "Levels": ["Levels/Level_0.json"]})";

// Adds the good level and world to the fixture's folder. WriteGoodContent only writes the files,
// so whoever calls it must call content.Use() afterwards, as LoadGood does.
class Validator : public Testing::LevelFixture {
protected:
    void WriteGoodContent() {
        content.Write("Levels/Level_0.json", GoodLevel);
        content.Write("Levels/World_0.json", GoodWorld);
    }

    // Returns a copy, so a test can change the level without touching the loaded record. A failed
    // load is reported with EXPECT and gives an empty Level, because the ASSERT macros cannot be
    // used in a function that returns a value.
    Level LoadGood() {
        WriteGoodContent();
        // SetUp called Use() before the level and world files existed, so it is called again now
        // that they are written.
        content.Use();
        std::string error;
        const Level* level = Engine::Records::Load<Level>("Levels/Level_0.json", error);
        EXPECT_NE(level, nullptr) << error;
        return level ? *level : Level{};
    }
};

// Puts each problem on its own line, so that a failed case shows what the validator said instead.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}

// Builds a level entry in code with both the path and the loaded record filled in. The angle is in
// degrees about z, so 90 here matches "Rotation": {"z": 90} in the level text.
Level::ItemInfo Info(const char* item, Engine::Vector2 position, float angle = 0.0f) {
    Level::ItemInfo info;
    std::string error;
    info.Item.Path = item;
    info.Item.Record = Engine::Records::Load<Gameplay::Levels::ItemData>(item, error);
    info.Position = position;
    info.Rotation = Engine::Quaternion::EulerZ(angle);
    return info;
}

}  // namespace

// A rotation 0.1 degrees off its hint must still pair with it; the fault table below shows that
// 0.2 does not.
TEST_F(Validator, ASoundLevelHasNoProblems) {
    Level level = LoadGood();
    EXPECT_THAT(LevelValidator::CheckLevel(level, "Levels/Level_0.json"), ::testing::IsEmpty());
    // Within the spawner's tolerance the rotations still pair up.
    level.ItemsToSpawn[0].Rotation = Engine::Quaternion::EulerZ(0.1f);
    // A pre-packed item starting in its place.
    level.ItemsToSpawn[1].BlockMovement = true;
    // Hints are placed relative to the bag, starts in the world: the bar's hint (1, -0.5) plus the
    // bag's position (0, 0.2) gives (1, -0.3). A loose item may not start on the bag, but a
    // pre-packed one has to.
    level.ItemsToSpawn[1].Position = {1.0f, -0.3f};
    EXPECT_THAT(LevelValidator::CheckLevel(level, "Levels/Level_0.json"), ::testing::IsEmpty());
}

// Each case changes a copy of the good level and expects one whole message, which names the entry
// by its list, index and item path. Several cases repeat a change on purpose: one bad hint is
// reported both by the plain geometry check and by the placement rule.
TEST_F(Validator, NamesTheLevelAndTheItemOfEveryFault) {
    const Level good = LoadGood();
    struct Case {
        const char* fault;
        std::function<void(Level&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"hint outside the bag",
         [](Level& l) {
             // The square is 1 wide, so it covers x 2.5 to 3.5, wholly outside a bag that ends at
             // x 2.
             l.Hints[0].Position = {3.0f, 0.0f};
         },
         "Hints[0] (Items/Square.json) does not lie fully inside any bag"},
        {"hint across the bag's edge",
         [](Level& l) {
             // The square now covers x -2.1 to -1.1 and sticks out 0.1 past the bag's left edge at
             // -2.
             l.Hints[0].Position = {-1.6f, 0.0f};
         },
         "Hints[0] (Items/Square.json) does not lie fully inside any bag"},
        {"hints overlapping",
         [](Level& l) {
             // The upright bar is 0.4 wide and covers x -0.8 to -0.4, while the square reaches to
             // -0.5, so they share a strip 0.3 wide.
             l.Hints[1].Position = {-0.6f, 0.0f};
         },
         "Hints[0] (Items/Square.json) overlaps Hints[1] (Items/Bar.json)"},
        {"hint over a divider",
         [](Level& l) {
             // Changing the path alone is enough to swap the bag. The divider fills x 0.4 to 0.6
             // and the bar at 0.55 covers 0.35 to 0.75; at its good place, 0.8 to 1.2, it would
             // clear the divider.
             l.BagPrefab.Path = "templates/Bags/Split.json";
             l.Hints[1].Position = {0.55f, 0.0f};
         },
         "Hints[1] (Items/Bar.json) overlaps a divider of the main bag "
         "(templates/Bags/Split.json)"},
        // The game's own placement rule on the solved board sees the same faults.
        {"hint over a divider, judged by the placement rule",
         [](Level& l) {
             // The same change as the case before, now looking for the placement rule's message,
             // which names the object in the way and not its file.
             l.BagPrefab.Path = "templates/Bags/Split.json";
             l.Hints[1].Position = {0.55f, 0.0f};
         },
         "Hints[1] (Items/Bar.json) is not packed on the solved board: it lies on Divider"},
        {"hints overlapping, judged by the placement rule",
         [](Level& l) {
             // Repeats the overlap of the two hints from above. The blocker is called Bar, the
             // name of the item's template object.
             l.Hints[1].Position = {-0.6f, 0.0f};
         },
         "Hints[0] (Items/Square.json) is not packed on the solved board: it lies on Bar"},
        {"hint across the bag's edge, judged by the placement rule",
         [](Level& l) {
             l.Hints[0].Position = {-1.6f, 0.0f};
         },
         "Hints[0] (Items/Square.json) is not packed on the solved board: it crosses or touches "
         "a bag's outline"},
        {"rotation beyond the tolerance",
         [](Level& l) { l.ItemsToSpawn[0].Rotation = Engine::Quaternion::EulerZ(0.2f); },
         "ItemsToSpawn[0] (Items/Square.json) has no hint with its template and rotation"},
        {"no wrap-around of angles",
         [](Level& l) {
             // These are 0.1 degrees apart around the circle, which would be within the tolerance,
             // but 359.9 apart as plain numbers. They must not pair, so authored angles have to be
             // written the same way in both lists.
             l.Hints[0].Rotation = Engine::Quaternion::EulerZ(0.05f);
             l.ItemsToSpawn[0].Rotation = Engine::Quaternion::EulerZ(359.95f);
         },
         "ItemsToSpawn[0] (Items/Square.json) has no hint with its template and rotation"},
        {"a hint of no item",
         [](Level& l) {
             // The tile covers x -0.4 to 0.4 and y 0.4 to 1.2, inside the bag and clear of both
             // other hints, so its one fault is that no item uses it.
             l.Hints.push_back(Info("Items/Tile.json", {0.0f, 0.8f}));
         },
         "Hints[2] (Items/Tile.json) belongs to no item"},
        {"a last-minute item with no place",
         [](Level& l) {
             // The start is clear of the bag and of the square; what is missing is a Tile entry
             // among the hints.
             l.LastMinuteItems.push_back(Info("Items/Tile.json", {0.0f, 2.8f}));
         },
         "LastMinuteItems[0] (Items/Tile.json) has no place in the solution (Hints)"},
        {"start off screen",
         [](Level& l) {
             // The square's top edge reaches y 5, with a camera size of 5.
             l.ItemsToSpawn[0].Position = {0.0f, 4.5f};
         },
         "ItemsToSpawn[0] (Items/Square.json) starts off screen or under the level label or "
         "buttons"},
        {"start beyond the side",
         [](Level& l) {
             // The height stays at the good level's 2.8, so it is the side, x -3 to -2, that puts
             // the square out of bounds.
             l.ItemsToSpawn[0].Position = {-2.5f, 2.8f};
         },
         "ItemsToSpawn[0] (Items/Square.json) starts off screen or under the level label or "
         "buttons"},
        {"start on the bag",
         [](Level& l) {
             // The square's lower edge drops from 2.3 to 1.7, the height of the bag outline's top
             // edge (1.5 plus the bag's own 0.2).
             l.ItemsToSpawn[0].Position = {-1.5f, 2.2f};
         },
         "ItemsToSpawn[0] (Items/Square.json) starts on the main bag (templates/Bags/Box.json)"},
        {"starts overlapping",
         [](Level& l) {
             // The upright bar covers x -1.4 to -1 and the square x -2 to -1 at the same height.
             // The message names the later entry first.
             l.ItemsToSpawn[1].Position = {-1.2f, 2.8f};
         },
         "ItemsToSpawn[1] (Items/Bar.json) starts overlapping ItemsToSpawn[0] (Items/Square.json)"},
        {"last-minute starts overlapping",
         [](Level& l) {
             // Two tile hints give both last-minute items a place in the solution. Their starts
             // are 0.3 apart while a tile is 0.8 wide, so the starts overlap.
             l.Hints.push_back(Info("Items/Tile.json", {0.0f, 0.8f}));
             l.Hints.push_back(Info("Items/Tile.json", {0.0f, -0.6f}));
             l.LastMinuteItems = {Info("Items/Tile.json", {0.0f, 2.8f}),
                                  Info("Items/Tile.json", {0.3f, 2.8f})};
         },
         "LastMinuteItems[1] (Items/Tile.json) starts overlapping LastMinuteItems[0] "
         "(Items/Tile.json)"},
        {"pre-packed away from its place", [](Level& l) { l.ItemsToSpawn[0].BlockMovement = true; },
         "pre-packed ItemsToSpawn[0] (Items/Square.json) does not start in its place Hints[0] "
         "(Items/Square.json)"},
        {"free dust bin without usages", [](Level& l) { l.FreeDustBin = true; },
         "FreeDustBin is set but FreeDustBinUsages is not above 0"},
        {"free hint hidden by a tip",
         [](Level& l) {
             // The bar is pre-packed exactly in its place, so pre-packing is no fault in itself
             // here; it only makes the level open with a tip.
             l.FreeHint = true;
             l.ItemsToSpawn[1].BlockMovement = true;
             l.ItemsToSpawn[1].Position = {1.0f, -0.3f};
         },
         "FreeHint is set but the level opens with a tip (pre-packed items, a divider or more "
         "bags), so the free hint "
         "is never offered"},
        {"bag under the level label",
         [](Level& l) {
             // The outline now covers y 1 to 4. The square's start lies on the bag as well, an
             // extra problem that the search for one message allows.
             l.BagPosition = {0.0f, 2.5f, 0.0f};
         },
         "the main bag (templates/Bags/Box.json) is not fully on screen clear of the level label "
         "and the buttons"},
        {"bags touching",
         [](Level& l) {
             // The outlines are still 0.2 apart, since the main one ends at y -1.3 and the added
             // one begins at -1.5. The bags count as touching all the same, so clear outlines are
             // not enough when placing bags.
             l.AdditionalBags.push_back(
                 {l.BagPrefab, {0.0f, -3.0f, 0.0f}, Engine::Quaternion::Identity()});
         },
         "the main bag (templates/Bags/Box.json) touches AdditionalBags[0] "
         "(templates/Bags/Box.json)"},
        {"no items", [](Level& l) { l.ItemsToSpawn.clear(); },
         "ItemsToSpawn is empty: there is nothing to pack"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        Level level = good;
        c.change(level);
        const auto problems = LevelValidator::CheckLevel(level, "Levels/Level_0.json");
        // The prefix is made of the path passed to CheckLevel and the record's LevelIndex, so the
        // table holds only what follows it.
        EXPECT_THAT(problems, ::testing::Contains(std::string("Levels/Level_0.json (level 0): ") +
                                                  c.expected))
            << c.fault << ":\n"
            << Joined(problems);
    }
}

// Here the faults are made in the files and the whole folder is checked. Expected texts are
// matched as parts of a message, because a load failure ends in details that the table leaves out.
TEST_F(Validator, ChecksWorldsReferencesAndItemKinds) {
    struct Case {
        const char* fault;
        std::function<void(Testing::ContentFolder&)> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"world without levels",
         [](auto& c) {
             // Level_0 is now listed nowhere, so the folder may hold a second problem besides the
             // expected one.
             c.Write("Levels/World_0.json",
                     R"({"type": "World", "WorldNameLocalizationKey": "world_test"})");
         },
         "Levels/World_0.json: the world has no levels"},
        {"level in no world",
         [](auto& c) {
             // The 15 replaced characters are exactly "LevelIndex": 0 with its quotes. If
             // GoodLevel spelled this differently, find would give npos and replace would throw
             // std::out_of_range. World_0 still lists only Level_0, so the copy is an orphan.
             c.Write("Levels/Level_1.json", std::string(GoodLevel).replace(
                                                std::string(GoodLevel).find("\"LevelIndex\": 0"),
                                                15, "\"LevelIndex\": 1"));
         },
         "Levels/Level_1.json: the level belongs to no world"},
        {"no world at all",
         [](auto& c) { std::filesystem::remove(c.Root() / "Levels/World_0.json"); },
         "Levels: there is no World record"},
        {"world name without a text",
         [](auto& c) {
             c.Write("Levels/World_0.json",
                     R"({"type": "World", "WorldNameLocalizationKey": "world_nowhere",
                 "Levels": ["Levels/Level_0.json"]})");
         },
         "Levels/World_0.json: WorldNameLocalizationKey \"world_nowhere\" has no text in "
         "Localization/en.json"},
        {"level tagged with its destination's index",
         [](auto& c) {
             std::string text = GoodLevel;
             // The second world lists this level correctly; the fault is the level's own
             // WorldIndex, which has to stay 0 even for a level of world 1.
             c.Write("Levels/Level_1.json", text.replace(text.find("\"LevelIndex\": 0"), 15,
                                                         "\"LevelIndex\": 1, \"WorldIndex\": 1"));
             c.Write("Levels/World_1.json",
                     R"({"type": "World", "WorldIndex": 1, "WorldNameLocalizationKey": "world_test",
                 "Levels": ["Levels/Level_1.json"]})");
         },
         "Levels/World_1.json: Levels[0] (Levels/Level_1.json) has WorldIndex 1, so the game never "
         "finds it; every level is tagged 0"},
        {"level naming a missing item kind",
         [](auto& c) {
             std::string text = GoodLevel;
             // The 14 characters are the length of Items/Bar.json. Only its first use, in the
             // hints, is replaced, and one bad reference is enough to stop the level from loading.
             c.Write("Levels/Level_0.json",
                     text.replace(text.find("Items/Bar.json"), 14, "Items/Gone.json"));
         },
         "Levels/Level_0.json: does not load: "},
        {"world naming a missing level",
         [](auto& c) {
             // One missing level makes the whole world record fail to load, though Level_0 is
             // still there.
             c.Write("Levels/World_0.json",
                     R"({"type": "World", "WorldNameLocalizationKey": "world_test",
                 "Levels": ["Levels/Level_0.json", "Levels/Level_9.json"]})");
         },
         "Levels/World_0.json: does not load: "},
        {"item kind measured on an old outline",
         [](auto& c) {
             // The outline is 0.8 by 0.8, so its area is 0.64. Width and height are right, which
             // shows that one stale measure is enough.
             c.Write("Items/Tile.json",
                     R"({"type": "ItemData", "Prefab": "templates/Items/Tile.json",
                 "SurfaceArea": 0.5, "RectWidth": 0.8, "RectHeight": 0.8})");
         },
         "Items/Tile.json: SurfaceArea, RectWidth or RectHeight do not match the outline; measure "
         "it again"},
        {"bag whose Bag component names no outline",
         [](auto& c) {
             // The fixture's Box again, except that the Bag component lacks its _polygonCollider2D
             // reference; the collider itself is still there.
             c.Write("templates/Bags/Box.json",
                     R"({"name": "Box", "components": [
                 {"type": "SpriteRenderer", "Sprite": "Sprites/bag.svg"},
                 {"type": "PolygonCollider2D", "Points": [[-2, -1.5], [2, -1.5], [2, 1.5], [-2, 1.5]]},
                 {"type": "Bag"}]})");
         },
         "the main bag (templates/Bags/Box.json): its Bag component names no outline"},
        {"item template that cannot be picked up",
         [](auto& c) {
             // The tag is left out. No level uses Tile, so item kinds are checked whether or not a
             // level names them.
             c.Write("templates/Items/Tile.json",
                     R"({"name": "Tile", "components": [{"type": "WorldItem"},
                 {"type": "PolygonCollider2D", "Points": [[-0.4, -0.4], [0.4, -0.4], [0.4, 0.4], [-0.4, 0.4]]}]})");
         },
         "Items/Tile.json: templates/Items/Tile.json is not tagged Draggable, so it cannot be "
         "picked up"},
    };
    WriteGoodContent();
    content.Use();
    // The untouched content must pass first; otherwise a message found below might not come from
    // the case's change.
    EXPECT_THAT(LevelValidator::CheckContent(), ::testing::IsEmpty());
    for (const Case& c : cases) {
        // Rewriting the good files would not remove a Level_1 or World_1 added by an earlier case,
        // so the folder is cleared. The templates and items are then written again, and the change
        // goes in before Use().
        std::filesystem::remove_all(content.Root() / "Levels");
        WriteFixtureContent();
        WriteGoodContent();
        c.change(content);
        content.Use();
        const auto problems = LevelValidator::CheckContent();
        EXPECT_THAT(problems, ::testing::Contains(HasSubstr(c.expected))) << c.fault << ":\n"
                                                                          << Joined(problems);
    }
}
