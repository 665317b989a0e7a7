/*
 * Builds levels from plans and checks what comes out: the records, the errors for plans that
 * cannot be met, and the figures and report lines that compare levels with their targets. The plan
 * below is written to the test's content folder and loaded from there. Tests of written records
 * then build it, empty the caches and read the records back, so that builder, loader and validator
 * are checked together; others change the loaded plan in memory or build one level without reading
 * it back. The last two tests pass plain numbers to the reports and need no content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "gameplay/levels/Level.h"
#include "tests/tools/levels/LevelFixture.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelValidator.h"

using namespace Tools::Levels;
using Gameplay::Levels::Level;

namespace {

// Level 0 is the simple case, with one bag and three items. Level 1 has two bags, free rotation, a
// fixed place, a fixed start and a last-minute item. Many numbers expected further down follow
// from these positions and counts, so moving a bag or adding an item here changes them.
constexpr const char* Plan = R"({
  // comments are allowed in plans
  "File": "Levels/World_0.json", "WorldIndex": 0, "WorldNameLocalizationKey": "world_test",
  "Levels": [
    {"LevelIndex": 0, "ShowTutorial": true, "DustBinDisabled": true,
     "Bags": [{"Prefab": "templates/Bags/Box.json", "Position": [0, 0.2]}],
     "Items": [{"Item": "Items/Square.json"}, {"Item": "Items/Bar.json", "Rotation": 90},
               {"Item": "Items/Tile.json", "PrePacked": true}]},
    {"LevelIndex": 1, "Rotations": "Free", "FreeDustBin": true, "FreeDustBinUsages": 2,
     "Bags": [{"Prefab": "templates/Bags/Split.json", "Position": [0, 2.6]},
              {"Prefab": "templates/Bags/Box.json", "Position": [0, -1.6]}],
     "Items": [{"Item": "Items/Square.json", "Bag": 1, "Place": [0.5, 0.5], "Rotation": 45},
               {"Item": "Items/Bar.json"}, {"Item": "Items/Tile.json", "Start": [-1.5, 5.3]},
               {"Item": "Items/Bar.json"}],
     "LastMinuteItems": [{"Item": "Items/Tile.json"}]}
  ]
})";

class Builder : public Testing::LevelFixture {
protected:
    // Each call parses the plan afresh, so a test can change its copy without touching another's.
    WorldPlan LoadPlan() {
        std::ofstream(content.Root() / "plan.json") << Plan;
        WorldPlan plan;
        std::string error;
        EXPECT_TRUE(WorldPlan::Load((content.Root() / "plan.json").string(), plan, error)) << error;
        return plan;
    }

    // Returns null after recording a failure, so callers assert on the pointer before they use it.
    // Call it after content.Use(), which empties the caches, to read what was just built.
    const Level* Built(const std::string& path) {
        std::string error;
        const Level* level = Engine::Records::Load<Level>(path, error);
        EXPECT_NE(level, nullptr) << error;
        return level;
    }
};

}  // namespace

TEST_F(Builder, WritesRecordsThatLoadAndPassEveryCheck) {
    const WorldPlan plan = LoadPlan();
    std::vector<std::string> log;
    // With an empty second argument the whole world is built, not a selection of its levels.
    ASSERT_TRUE(LevelBuilder::BuildAll(plan, {}, log)) << log.front();
    content.Use();
    EXPECT_THAT(LevelValidator::CheckContent(), ::testing::IsEmpty());

    const Level* tutorial = Built("Levels/Level_00.json");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->ShowTutorial);
    EXPECT_TRUE(tutorial->DustBinDisabled);
    EXPECT_EQ(tutorial->CameraOrthographicSize, 5.0f);  // the smallest size that frames it
    ASSERT_EQ(tutorial->ItemsToSpawn.size(), 3u);
    ASSERT_EQ(tutorial->Hints.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Hints follow the items' order and rotation, as the spawner pairs them.
        EXPECT_EQ(tutorial->Hints[i].Item.Path, tutorial->ItemsToSpawn[i].Item.Path);
        EXPECT_EQ(tutorial->Hints[i].Rotation, tutorial->ItemsToSpawn[i].Rotation);
    }
    EXPECT_NEAR(tutorial->ItemsToSpawn[1].Rotation.EulerZ(), 90.0f, 1e-3f);
    EXPECT_TRUE(tutorial->ItemsToSpawn[2].BlockMovement);
    // A pre-packed item starts where its hint lies. The start is a world point and the hint is
    // local to the main bag at (0, 0.2), so the two differ by 0.2 in y.
    EXPECT_NEAR(tutorial->ItemsToSpawn[2].Position.x, tutorial->Hints[2].Position.x, 1e-4f);
    EXPECT_NEAR(tutorial->ItemsToSpawn[2].Position.y, tutorial->Hints[2].Position.y + 0.2f, 1e-4f);

    const Level* twoBags = Built("Levels/Level_01.json");
    ASSERT_NE(twoBags, nullptr);
    EXPECT_EQ(twoBags->FreeDustBinUsages, 2);
    ASSERT_EQ(twoBags->AdditionalBags.size(), 1u);
    EXPECT_EQ(twoBags->AdditionalBags[0].BagPrefab.Path, "templates/Bags/Box.json");
    // A fixed place in the second bag, kept in the main bag's local space.
    EXPECT_NEAR(twoBags->Hints[0].Position.x, 0.5f, 1e-4f);
    // The place goes from the second bag to the world and from there to the main bag: 0.5 - 1.6 =
    // -1.1, then -1.1 - 2.6 = -3.7. x stays 0.5 because both bags stand at x = 0.
    EXPECT_NEAR(twoBags->Hints[0].Position.y, 0.5f - 1.6f - 2.6f, 1e-4f);
    EXPECT_NEAR(twoBags->Hints[0].Rotation.EulerZ(), 45.0f, 1e-3f);
    // A start given in the plan is already a world point, so no bag offset is applied to it.
    EXPECT_EQ(twoBags->ItemsToSpawn[2].Position, (Engine::Vector2{-1.5f, 5.3f}));
    EXPECT_GT(twoBags->CameraOrthographicSize, 5.0f);  // two bags need a wider view
    ASSERT_EQ(twoBags->LastMinuteItems.size(), 1u);
    EXPECT_EQ(twoBags->Hints.size(), 5u);  // the last-minute item has its place too

    std::string error;
    const auto* world =
        Engine::Records::Load<Gameplay::Levels::World>("Levels/World_0.json", error);
    ASSERT_NE(world, nullptr) << error;
    ASSERT_EQ(world->Levels.size(), 2u);
    EXPECT_EQ(world->Levels[1].Path, "Levels/Level_01.json");
}

// Level indexes run on from one destination to the next, and the game looks levels up by index
// among those tagged with its one world, so a later destination's levels carry the same tag.
TEST_F(Builder, TagsTheLevelsOfEveryDestinationForTheGamesWorld) {
    const WorldPlan first = LoadPlan();
    WorldPlan second = first;
    second.File = "Levels/World_1.json";
    second.WorldIndex = 1;
    // Indexes 0 and 1 become 2 and 3. The index decides the record's file name, so without the
    // shift the second build would write over the levels of the first.
    for (LevelPlan& level : second.Levels) {
        level.LevelIndex += static_cast<int>(first.Levels.size());
    }
    std::vector<std::string> log;
    ASSERT_TRUE(LevelBuilder::BuildAll(first, {}, log)) << log.front();
    ASSERT_TRUE(LevelBuilder::BuildAll(second, {}, log)) << log.front();
    content.Use();
    EXPECT_THAT(LevelValidator::CheckContent(), ::testing::IsEmpty());

    const Level* later = Built("Levels/Level_03.json");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->LevelIndex, 3);
    // The plan this level came from has world index 1, but the level is tagged 0. The 1 is kept in
    // the world's own record, checked below.
    EXPECT_EQ(later->WorldIndex, 0);
    std::string error;
    const auto* world =
        Engine::Records::Load<Gameplay::Levels::World>("Levels/World_1.json", error);
    ASSERT_NE(world, nullptr) << error;
    EXPECT_EQ(world->WorldIndex, 1);
}

// Level 1 leaves rotations to the packer, so a random choice not driven by the plan would show
// here. Comparing the formatted text also covers the order of the fields and the way numbers are
// written.
TEST_F(Builder, TheSamePlanBuildsTheSameRecords) {
    const WorldPlan plan = LoadPlan();
    nlohmann::ordered_json first, again;
    std::string error;
    ASSERT_TRUE(LevelBuilder::BuildLevel(plan.Levels[1], first, error)) << error;
    ASSERT_TRUE(LevelBuilder::BuildLevel(plan.Levels[1], again, error)) << error;
    EXPECT_EQ(LevelBuilder::Format(first), LevelBuilder::Format(again));
}

TEST_F(Builder, RefusesPlansThatCannotBeBuilt) {
    WorldPlan plan = LoadPlan();
    struct Case {
        const char* fault;
        std::function<void(LevelPlan&)> change;
        const char* expected;
    };
    // Each change breaks one rule of a level that otherwise builds. The place (3, 0) is beyond the
    // edge of a bag 4 wide, camera size 2 is below the 5 this level needs, and the start (0, 0)
    // lies on the bag standing at (0, 0.2).
    const std::vector<Case> cases = {
        {"no bag", [](LevelPlan& l) { l.Bags.clear(); },
         "Levels/Level_00.json: the plan names no bag"},
        {"fixed place outside the bag",
         [](LevelPlan& l) {
             l.Items[0].Place = Engine::Vector2{3.0f, 0.0f};
         },
         "Items/Square.json: its fixed place is not inside bag 0"},
        {"too small a camera", [](LevelPlan& l) { l.CameraOrthographicSize = 2.0f; },
         "do not fit on screen at camera size 2"},
        {"fixed start on the bag",
         [](LevelPlan& l) {
             l.Items[0].Start = Engine::Vector2{0.0f, 0.0f};
         },
         "ItemsToSpawn[0] (Items/Square.json) starts on the main bag"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps one fault from causing or hiding the error of the next.
        LevelPlan level = plan.Levels[0];
        c.change(level);
        nlohmann::ordered_json record;
        std::string error;
        EXPECT_FALSE(LevelBuilder::BuildLevel(level, record, error)) << c.fault;
        EXPECT_THAT(error, ::testing::HasSubstr(c.expected)) << c.fault;
    }
}

// Fill is every item's area over the bags' insides less their dividers: level 0 packs
// 1 + 0.64 + 0.64 into a 4 x 3 box; level 1 packs 3.56 (the last-minute tile included) into
// that box and one split by a 0.2-wide divider.
TEST_F(Builder, ReportsFillOddAnglesAndTheTargetsALevelMisses) {
    WorldPlan plan = LoadPlan();
    LevelFigures figures;
    nlohmann::ordered_json record;
    std::string error;
    ASSERT_TRUE(LevelBuilder::BuildLevel(plan.Levels[0], record, error, nullptr, &figures))
        << error;
    EXPECT_NEAR(figures.Fill(), 2.28f / 12.0f, 1e-4f);
    EXPECT_EQ(figures.Items, 3);
    EXPECT_EQ(figures.OddAngles, 0);  // the bar lies at a quarter turn
    // The figures describe the latest build and do not add up over calls, so the same object
    // serves both levels.
    ASSERT_TRUE(LevelBuilder::BuildLevel(plan.Levels[1], record, error, nullptr, &figures))
        << error;
    // The usable area is 12 for the box and 12 - 0.2 x 3 = 11.4 for the split bag, 23.4 together,
    // of which 3.56 is about 15.2 %.
    EXPECT_NEAR(figures.Fill(), 3.56f / 23.4f, 1e-4f);
    EXPECT_EQ(figures.Bags, 2);
    EXPECT_GE(figures.OddAngles, 1);  // the square is fixed at 45 degrees

    // Level 0 meets these targets and level 1 misses three. Its fill of 15 % is under both its own
    // aim of 20 % and the world's minimum of 18 %, the latter by 3 points, and its 5 items, the
    // last-minute one included, are over the maximum of 4. The upper fill limit is left at its
    // default, reported as 100 %.
    plan.Targets = WorldTargets{};
    plan.Targets->FillMin = 0.18f;
    plan.Targets->ItemsMax = 4;
    plan.Levels[1].Fill = 0.2f;
    std::vector<std::string> log;
    // A missed target only adds to the level's log line; the build still succeeds.
    ASSERT_TRUE(LevelBuilder::BuildAll(plan, {}, log)) << log.front();
    // Level 0 meets every target, so its line says nothing more.
    EXPECT_THAT(log, ::testing::Contains("Levels/Level_00.json: 3 items, 0 last-minute, 1 bag(s), "
                                         "camera 5, fill 19 %, odd angles 0/3"));
    EXPECT_THAT(log, ::testing::Contains(::testing::AllOf(
                         ::testing::HasSubstr("Levels/Level_01.json"),
                         ::testing::HasSubstr("fill 15 %, odd angles 5/5, aim 20 %"),
                         ::testing::EndsWith("; off target: aim, fill, items (fill 3 points "
                                             "below the world's 18-100 %)"))));
    // The whole world was built, so its curve follows: 19 % then 15 % is no breather.
    EXPECT_THAT(log, ::testing::Contains("curve: breathers at levels none"));
    EXPECT_THAT(log, ::testing::Contains("curve: the finale (level 1, 15 %) is not above level 0 "
                                         "(19 %)"));
}

// Each pair is a level index and its fill in percent. A breather is a drop of at least 10 points
// from the level before: 66 to 53 is one, 70 to 60 just qualifies, and 62 to 53 does not.
TEST(CurveReportTest, NamesBreathersLongClimbsAndWhetherTheFinaleIsThePeak) {
    struct Case {
        std::vector<std::pair<int, int>> fills;
        std::vector<std::string> lines;
    };
    // A long stretch is counted from the last breather, or from the first level if there has been
    // none, so after the breather at level 1 the report names levels 1 to 8. The last entry is the
    // finale: 77 tops everything before it, while 69 after 70 does not. A single level gives no
    // lines at all.
    const std::vector<Case> cases = {
        {{{2, 60}, {3, 62}, {4, 64}, {5, 66}, {6, 53}, {7, 60}, {8, 70}},
         {"curve: breathers at levels 6 (-13)", "curve: the finale (level 8, 70 %) is the peak"}},
        // A drop of 9 points is not a breather; six levels climb without one.
        {{{0, 60}, {1, 62}, {2, 53}, {3, 64}, {4, 66}, {5, 68}, {6, 70}, {7, 69}},
         {"curve: breathers at levels none", "curve: no breather in levels 0 to 7",
          "curve: the finale (level 7, 69 %) is not above level 6 (70 %)"}},
        {{{0, 70}, {1, 60}, {2, 71}, {3, 72}, {4, 73}, {5, 74}, {6, 75}, {7, 76}, {8, 77}},
         {"curve: breathers at levels 1 (-10)", "curve: no breather in levels 1 to 8",
          "curve: the finale (level 8, 77 %) is the peak"}},
        {{{0, 50}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurveReport::Describe(c.fills), c.lines) << c.fills.size();
    }
}

// Limits are inclusive, and a limit not set here keeps its default, which is how zero bags counts
// as a miss although only the maximum is given. The names are compared as a list, so their order
// matters too.
TEST(LevelFiguresTest, NamesEveryTargetMissed) {
    WorldTargets targets;
    targets.FillMin = 0.62f;
    targets.FillMax = 0.72f;
    targets.ItemsMin = 6;
    targets.ItemsMax = 11;
    targets.BagsMax = 2;
    targets.OddAngleShareMax = 0.4f;
    struct Case {
        LevelFigures figures;
        std::vector<std::string> misses;
    };
    // The figures are item area, usable area, items, odd angles and bags. Fill is judged as a
    // rounded whole percent, which is why 61.5 % still meets a minimum of 62 %. Odd angles are
    // judged as a share of the items: 4 of 11 is about 36 % and passes, 5 of 10 is 50 % and
    // exceeds the limit of 40 %.
    const std::vector<Case> cases = {
        {{6.2f, 10.0f, 6, 0, 1}, {}},        // on the lower edge of every range
        {{7.2f, 10.0f, 11, 4, 2}, {}},       // on the upper edges, 4 of 11 odd is under 40 %
        {{6.15f, 10.0f, 6, 0, 1}, {}},       // 61.5 % reads as 62 %
        {{6.0f, 10.0f, 6, 0, 1}, {"fill"}},  // 60 %
        {{7.3f, 10.0f, 5, 0, 3}, {"fill", "items", "bags"}},
        {{6.5f, 10.0f, 10, 5, 1}, {"odd angles"}},
        {{6.5f, 0.0f, 0, 0, 0}, {"fill", "items", "bags"}},  // no bag: fill 0, no share
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.figures.Misses(targets), c.misses)
            << c.figures.ItemArea << "/" << c.figures.UsableArea << " " << c.figures.Items;
    }
}
