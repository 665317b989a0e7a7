#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>

#include "gameplay/board/PolygonCollider2DUtils.h"
#include "gameplay/levels/Level.h"
#include "gameplay/levels/LevelGenerator.h"
#include "gameplay/levels/World.h"
#include "tests/support/EngineFixture.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/TemplateShapes.h"

using namespace Tools::Levels;
using Gameplay::Levels::Level;
using Gameplay::Levels::World;

namespace {

class ShippedContent : public Testing::EngineFixture {
protected:
    // The first world's levels in play order.
    std::vector<const Level*> FirstWorld() {
        std::string error;
        const World* world = Engine::Records::Load<World>("Levels/World_0.json", error);
        EXPECT_NE(world, nullptr) << error;
        std::vector<const Level*> levels;
        if (world) {
            for (const auto& level : world->Levels) {
                levels.push_back(level.Record);
            }
        }
        return levels;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line + "\n";
    }
    return out;
}

bool MainBagHasADivider(const Level& level) {
    TemplateShapes bag;
    std::string error;
    return TemplateShapes::Read(level.BagPrefab.Path, bag, error) && !bag.ChildOutlines.empty();
}

// Item area over the bags' usable area (their insides less dividers), as the level tool reports
// it; 0 when a template cannot be read, which the validator reports on its own.
float FillOf(const Level& level) {
    auto outlineArea = [](const std::vector<Engine::Vector2>& points) {
        return Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(points);
    };
    std::string error;
    float usable = 0.0f;
    std::vector<std::string> bags = {level.BagPrefab.Path};
    for (const auto& bag : level.AdditionalBags) {
        bags.push_back(bag.BagPrefab.Path);
    }
    for (const std::string& path : bags) {
        TemplateShapes bag;
        if (!TemplateShapes::Read(path, bag, error)) {
            return 0.0f;
        }
        usable += outlineArea(bag.Outline);
        for (const auto& divider : bag.ChildOutlines) {
            usable -= outlineArea(divider);
        }
    }
    float items = 0.0f;
    for (const auto* list : {&level.ItemsToSpawn, &level.LastMinuteItems}) {
        for (const auto& entry : *list) {
            TemplateShapes item;
            if (!entry.Item || !TemplateShapes::Read(entry.Item->Prefab.Path, item, error)) {
                return 0.0f;
            }
            items += outlineArea(item.Outline);
        }
    }
    return usable > 0.0f ? items / usable : 0.0f;
}

}  // namespace

TEST_F(ShippedContent, EveryLevelWorldAndItemKindIsSound) {
    const std::vector<std::string> problems = LevelValidator::CheckContent();
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ShippedContent, TheFirstWorldTeachesAndThenUsesEveryLevelFeature) {
    const std::vector<const Level*> levels = FirstWorld();
    ASSERT_EQ(levels.size(), 20u);
    for (size_t i = 0; i < levels.size(); ++i) {
        ASSERT_NE(levels[i], nullptr);
        EXPECT_EQ(levels[i]->LevelIndex, static_cast<int>(i));
        EXPECT_EQ(levels[i]->WorldIndex, 0);
    }
    const Level& tutorial = *levels[0];
    EXPECT_TRUE(tutorial.ShowTutorial);
    EXPECT_LE(tutorial.ItemsToSpawn.size(), 4u);
    for (const auto& item : tutorial.ItemsToSpawn) {
        EXPECT_NEAR(item.Rotation.EulerZ(), 0.0f, 1e-3f) << "the tutorial rotates nothing";
    }

    auto count = [&](auto&& has) {
        return std::count_if(levels.begin() + 1, levels.end(),
                             [&](const Level* l) { return has(*l); });
    };
    EXPECT_EQ(count([](const Level& l) { return l.ShowTutorial; }), 0);
    EXPECT_GE(count([](const Level& l) {
                  return std::any_of(l.ItemsToSpawn.begin(), l.ItemsToSpawn.end(),
                                     [](auto& i) { return i.BlockMovement; });
              }),
              1);
    EXPECT_GE(count([](const Level& l) { return MainBagHasADivider(l); }), 1);
    EXPECT_GE(count([](const Level& l) { return l.AdditionalBags.size() == 1; }), 1);
    EXPECT_GE(count([](const Level& l) { return l.AdditionalBags.size() == 2; }), 1);
    EXPECT_GE(count([](const Level& l) { return l.FreeHint; }), 1);
    EXPECT_GE(count([](const Level& l) { return l.FreeDustBin && l.FreeDustBinUsages > 0; }), 1);
    EXPECT_GE(count([](const Level& l) { return !l.LastMinuteItems.empty(); }), 1);
    EXPECT_GE(count([](const Level& l) { return l.DustBinDisabled; }), 1);

    // Rising difficulty: the second half holds more items, and more of them rotated.
    auto itemsIn = [&](size_t from, size_t to, bool rotatedOnly) {
        size_t n = 0;
        for (size_t i = from; i < to; ++i) {
            for (const auto& item : levels[i]->ItemsToSpawn) {
                const float angle = item.Rotation.EulerZ();
                n += !rotatedOnly || (angle > 1e-3f && angle < 360.0f - 1e-3f);
            }
            n += levels[i]->LastMinuteItems.size() * !rotatedOnly;
        }
        return n;
    };
    EXPECT_GT(itemsIn(10, 20, false), itemsIn(0, 10, false));
    EXPECT_GT(itemsIn(10, 20, true), itemsIn(0, 10, true));
}

// The destinations after the first build on it: every helper it taught stays (no tutorial
// levels, the dust bin in every level), no item set comes twice in a world, the finale holds
// the most items of its world and each world asks for more items per level than the one before.
TEST_F(ShippedContent, LaterWorldsKeepEveryHelperAndAskForMore) {
    std::vector<const World*> worlds;
    std::string error;
    for (const World* world = nullptr;
         (world = Engine::Records::Load<World>(
              "Levels/World_" + std::to_string(worlds.size()) + ".json", error)) != nullptr;) {
        worlds.push_back(world);
    }
    ASSERT_GE(worlds.size(), 2u) << error;
    auto itemsOf = [](const Level& level) {
        std::vector<std::string> items;
        for (const auto* list : {&level.ItemsToSpawn, &level.LastMinuteItems}) {
            for (const auto& item : *list) {
                items.push_back(item.Item.Path);
            }
        }
        std::sort(items.begin(), items.end());
        return items;
    };
    double previousMean = 0.0;
    for (size_t w = 0; w < worlds.size(); ++w) {
        const World& world = *worlds[w];
        ASSERT_FALSE(world.Levels.empty());
        std::vector<std::vector<std::string>> sets;
        size_t most = 0, total = 0;
        for (const auto& ref : world.Levels) {
            ASSERT_NE(ref.Record, nullptr) << ref.Path;
            const Level& level = *ref.Record;
            if (w > 0) {
                EXPECT_FALSE(level.ShowTutorial) << ref.Path;
                EXPECT_FALSE(level.DustBinDisabled) << ref.Path << ": the dust bin was taught";
                EXPECT_EQ(std::count(sets.begin(), sets.end(), itemsOf(level)), 0)
                    << ref.Path << " repeats the item set of an earlier level of its world";
            }
            sets.push_back(itemsOf(level));
            most = std::max(most, sets.back().size());
            total += sets.back().size();
        }
        const double mean = static_cast<double>(total) / static_cast<double>(sets.size());
        if (w > 0) {
            EXPECT_EQ(sets.back().size(), most)
                << "the finale of world " << w << " is not its peak";
            EXPECT_GT(mean, previousMean)
                << "world " << w << " asks for no more than the one before";
        }
        previousMean = mean;
    }
}

// The records are what the committed plans build, so the levels can always be rebuilt (after
// an item's outline changes, say) without losing what was tuned in a plan.
TEST_F(ShippedContent, LevelRecordsAreWhatTheirPlanBuilds) {
    std::vector<std::filesystem::path> plans;
    for (const auto& entry :
         std::filesystem::directory_iterator(LUGORA_SOURCE_DIR "/tools/levels")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("world", 0) == 0 && entry.path().extension() == ".json") {
            plans.push_back(entry.path());
        }
    }
    std::sort(plans.begin(), plans.end());
    ASSERT_FALSE(plans.empty());
    for (const std::filesystem::path& path : plans) {
        WorldPlan plan;
        std::string error;
        ASSERT_TRUE(WorldPlan::Load(path.string(), plan, error)) << error;
        for (const LevelPlan& level : plan.Levels) {
            nlohmann::ordered_json record;
            ASSERT_TRUE(LevelBuilder::BuildLevel(level, record, error)) << error;
            std::string shipped;
            ASSERT_TRUE(Engine::Content::ReadText(level.RecordPath(), shipped))
                << level.RecordPath();
            EXPECT_EQ(LevelBuilder::Format(record), shipped)
                << level.RecordPath() << " differs from what " << path.filename().string()
                << " builds; run lugora_levels build";
        }
        std::string world;
        ASSERT_TRUE(Engine::Content::ReadText(plan.File, world)) << plan.File;
        EXPECT_EQ(LevelBuilder::Format(LevelBuilder::BuildWorld(plan)), world) << plan.File;
    }
}

// Past the first world the fill curve goes on: every later world is fuller than the first,
// lets the player breathe (a level ten points emptier than the one before) at least every
// fifth level, and ends on its fullest level.
TEST_F(ShippedContent, LaterWorldsBreatheAndEndOnTheirFullestLevel) {
    std::string error;
    std::vector<const World*> worlds = Engine::Records::LoadAll<World>("Levels", error);
    ASSERT_TRUE(error.empty()) << error;
    std::sort(worlds.begin(), worlds.end(),
              [](const World* a, const World* b) { return a->WorldIndex < b->WorldIndex; });
    constexpr float BreatherDrop = 10.0f;  // points, between fills in whole percents as reported
    constexpr size_t LongestClimb = 5;     // levels in a row without a breather
    float firstMeanFill = 0.0f;
    for (const World* world : worlds) {
        SCOPED_TRACE(world->WorldNameLocalizationKey);
        std::vector<float> fills;
        for (const auto& ref : world->Levels) {
            ASSERT_NE(ref.Record, nullptr) << ref.Path;
            fills.push_back(FillOf(*ref.Record));
        }
        ASSERT_FALSE(fills.empty());
        const float meanFill =
            std::accumulate(fills.begin(), fills.end(), 0.0f) / static_cast<float>(fills.size());
        if (world->WorldIndex == 0) {
            firstMeanFill = meanFill;
            continue;
        }
        EXPECT_GT(meanFill, firstMeanFill);
        EXPECT_GE(fills.back() + 0.005f, *std::max_element(fills.begin(), fills.end()));
        auto percent = [&](size_t i) { return std::round(fills[i] * 100.0f); };
        size_t climb = 0;
        for (size_t i = 1; i < fills.size(); ++i) {
            climb = percent(i) <= percent(i - 1) - BreatherDrop ? 0 : climb + 1;
            EXPECT_LE(climb, LongestClimb) << "no breather up to " << world->Levels[i].Path;
        }
    }
}

// The solved board is judged by the game's own placement rule, whose overlap test sees the
// dividers: a place across the divider, on another item's place or across the bag's wall
// is reported, the shipped level itself is clean.
TEST_F(ShippedContent, ASolutionPlaceThatThePlacementRuleRejectsIsReported) {
    std::string error;
    const Level* shipped = Engine::Records::Load<Level>("Levels/Level_06.json", error);
    ASSERT_NE(shipped, nullptr) << error;
    ASSERT_TRUE(MainBagHasADivider(*shipped));
    ASSERT_GE(shipped->Hints.size(), 2u);
    struct Case {
        const char* Name;
        Engine::Vector2 Place;  // of the first hint, in the bag's local space
        const char* Expected;   // the end of the problem line; empty: no problem
    };
    const Engine::Vector2 second = shipped->Hints[1].Position;
    const Case cases[] = {
        {"as shipped", shipped->Hints[0].Position, ""},
        {"across the divider",
         {0.0f, 0.18f},
         "is not packed on the solved board: it lies on Divider"},
        {"on the second item's place", second, "is not packed on the solved board: it lies on"},
        {"across the bag's right wall",
         {1.95f, 0.0f},
         "is not packed on the solved board: it crosses or touches a bag's outline"},
        {"far outside the bag", {9.0f, 0.0f}, "is not packed on the solved board: no bag holds it"},
    };
    for (const Case& c : cases) {
        Level level = *shipped;
        level.Hints[0].Position = c.Place;
        const std::vector<std::string> problems = LevelValidator::CheckSolution(level, "level");
        if (std::string(c.Expected).empty()) {
            EXPECT_TRUE(problems.empty()) << c.Name << ":\n" << Joined(problems);
            continue;
        }
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find("Hints[0]") != std::string::npos &&
                   p.find(c.Expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.Name << ":\n" << Joined(problems);
        // The board is taken down again: nothing of it stays in the scene.
        EXPECT_EQ(Engine::Scene::Active().ObjectCount(), 0u) << c.Name;
    }
}

// Generated levels pack with the same geometry; their solutions must pass the game's own rule
// too, on the bags and items that the game scene gives the generator.
TEST_F(ShippedContent, GeneratedSolutionsAreWhatThePlacementRuleCountsAsPacked) {
    std::string error;
    const Engine::Json game = Engine::Content::ReadJson("scenes/Game.json", error);
    ASSERT_TRUE(error.empty()) << error;
    Engine::Json bags;
    std::function<void(const Engine::Json&)> find = [&](const Engine::Json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "LevelGenerator" && j.contains("_bagsPrefabs")) {
                bags = j["_bagsPrefabs"];
            }
            for (const auto& [key, value] : j.items()) {
                find(value);
            }
        } else if (j.is_array()) {
            for (const auto& value : j) {
                find(value);
            }
        }
    };
    find(game);
    ASSERT_TRUE(bags.is_array() && !bags.empty()) << "the game scene gives the generator no bags";
    const Engine::Json scene = {
        {"objects",
         {{{"name", "Levels"},
           {"components",
            {{{"type", "ItemsManager"}},
             {{"type", "LevelGenerator"},
              {"_itemsManager", {{"ref", "Levels"}, {"component", "ItemsManager"}}},
              {"_bagsPrefabs", bags}}}}}}}};
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(scene, "scene.json", error)) << error;
    auto* generator = Engine::Scene::Active().FindObjectOfType<Gameplay::Levels::LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    int packedItems = 0;
    for (int index = 20; index < 60; ++index) {
        const Level level = generator->GenerateForIndex(index);
        packedItems += static_cast<int>(level.Hints.size());
        const std::vector<std::string> problems =
            LevelValidator::CheckSolution(level, "generated level " + std::to_string(index));
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
    EXPECT_GT(packedItems, 40 * 3);
}
