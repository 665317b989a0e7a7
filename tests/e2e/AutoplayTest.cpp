// The player bot (--autoplay N) plays the shipped levels through the pointer from a fresh data
// folder, and says when it could not: a run that ends early or a level that cannot be finished
// is exit code 1. These runs play many levels, so they have a time budget of their own.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::HasSubstr;

// One world's run: about twenty levels, some 3 s in a Debug build and 8 s under the
// sanitizers on an idle machine; several times that leaves room for a busy one.
constexpr std::chrono::seconds AutoplayTimeout(60);

// A shipped world: its index, its name key and its levels' global indexes in play order.
struct ShippedWorld {
    int WorldIndex = 0;
    std::string NameKey;
    std::vector<int> Levels;
};

void PrintTo(const ShippedWorld& world, std::ostream* out) {
    *out << world.NameKey << " (levels " << world.Levels.size() << ")";
}

// Every world record of the shipped content, in world order, read afresh so that a new world
// is played without a change here.
std::vector<ShippedWorld> ShippedWorlds() {
    std::vector<ShippedWorld> worlds;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ShippedContent / "Levels")) {
        const Json record = entry.is_regular_file() ? ReadJson(entry.path()) : Json();
        if (!record.is_object() || record.value("type", "") != "World") {
            continue;
        }
        ShippedWorld world{
            record.value("WorldIndex", 0), record.value("WorldNameLocalizationKey", ""), {}};
        for (const Json& path : record.value("Levels", Json::array())) {
            const Json level = ReadJson(ShippedContent / path.get<std::string>());
            world.Levels.push_back(level.is_object() ? level.value("LevelIndex", -1) : -1);
        }
        worlds.push_back(std::move(world));
    }
    std::sort(worlds.begin(), worlds.end(), [](const ShippedWorld& a, const ShippedWorld& b) {
        return a.WorldIndex < b.WorldIndex;
    });
    return worlds;
}

// The level indexes of the stdout lines "level N finished in S s", in order.
std::vector<int> FinishedLines(const std::string& stdoutText) {
    static const std::regex line(R"(^level (\d+) finished in \d+\.\d s$)");
    std::vector<int> levels;
    std::istringstream lines(stdoutText);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line)) {
            levels.push_back(std::stoi(match[1]));
        }
    }
    return levels;
}

class Autoplay : public ProgramTest {
protected:
    // A copy of the shipped content whose first level is `level`.
    std::filesystem::path ContentWithFirstLevel(Json level) const {
        const auto content = Work() / "content";
        std::filesystem::copy(ShippedContent, content, std::filesystem::copy_options::recursive);
        level["LevelIndex"] = 0;
        std::ofstream(content / "Levels" / "Level_00.json") << level.dump(2);
        return content;
    }
    ProcessResult PlayOneLevel(const std::filesystem::path& content) const {
        return RunLugora({"--headless", "--autoplay", "1", "--consent", "does_not_apply",
                          "--content", content.string(), "--data-dir", DataDir().string(), "--dump",
                          (Work() / "dump.json").string()});
    }
};

// One run per world, so that ctest plays the worlds side by side: each starts at its world's
// first level and goes on into the next world's first level, through the passport and the
// flight between them; the last world ends on the home screen.
class WorldAutoplay : public Autoplay, public ::testing::WithParamInterface<ShippedWorld> {};

TEST_P(WorldAutoplay, FinishesEveryLevelOfTheWorldAndSavesTheProgress) {
    const std::vector<ShippedWorld> worlds = ShippedWorlds();
    const ShippedWorld& world = GetParam();
    ASSERT_FALSE(world.Levels.empty());
    std::vector<int> expected = world.Levels;
    const auto next = std::find_if(worlds.begin(), worlds.end(), [&](const ShippedWorld& w) {
        return w.WorldIndex == world.WorldIndex + 1;
    });
    if (next != worlds.end() && !next->Levels.empty()) {
        expected.push_back(next->Levels.front());
    }

    std::vector<std::string> args = {"--autoplay", std::to_string(expected.size())};
    if (world.Levels.front() > 0) {
        // Saved progress as the game keeps it: past the first boot, at the world's first
        // level, which the home screen's play control starts.
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() / "prefs.json")
            << Json{{"lugora_first_boot", 1}, {"CurrentLevelIndex", world.Levels.front()}}.dump();
        args.insert(args.end(), {"--consent", "does_not_apply"});
    }
    // From a fresh data folder and without --consent, the shipped services say consent rules
    // apply, so the first run opens the consent window, which the bot answers.
    const ProcessResult run = RunGame(args, AutoplayTimeout);

    ASSERT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    EXPECT_EQ(FinishedLines(run.Stdout), expected) << run.Stdout;
    const Json prefs = ReadJson(DataDir() / "prefs.json");
    EXPECT_EQ(prefs["CurrentLevelIndex"], expected.back() + 1);
    if (world.Levels.front() == 0) {
        EXPECT_EQ(prefs["lugora_shown_gdpr"], 1) << "the consent window was not answered";
    }
    std::vector<int> analytics;
    for (const Json& line : ReadJsonLines(DataDir() / "analytics.jsonl")) {
        if (line["service"] == "Engine" && line["event"] == "finished_level") {
            analytics.push_back(line["params"]["level_index"]);
        }
    }
    EXPECT_EQ(analytics, expected);
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorldAutoplay, ::testing::ValuesIn(ShippedWorlds()),
                         [](const ::testing::TestParamInfo<ShippedWorld>& info) {
                             std::string name =
                                 "World" + std::to_string(info.param.WorldIndex) + "_";
                             const std::string key = info.param.NameKey;
                             for (char c : key.substr(key.rfind("world_", 0) == 0 ? 6 : 0)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(Autoplay, ALaterLaunchStartsFromTheHomeScreenAtTheSavedLevel) {
    ASSERT_EQ(RunGame({"--autoplay", "2", "--consent", "does_not_apply"}).ExitCode, 0);

    const ProcessResult again = RunGame({"--autoplay", "2", "--consent", "does_not_apply"});

    ASSERT_EQ(again.ExitCode, 0) << again.Stdout << again.Stderr;
    EXPECT_EQ(FinishedLines(again.Stdout), (std::vector<int>{2, 3}));
    EXPECT_EQ(ReadJson(DataDir() / "prefs.json")["CurrentLevelIndex"], 4);
}

TEST_F(Autoplay, ARunThatEndsBeforeItsLevelsAreFinishedIsExitCode1) {
    const ProcessResult run =
        RunGame({"--autoplay", "5", "--seconds", "3", "--consent", "does_not_apply"});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_LT(FinishedLines(run.Stdout).size(), 5u);
    EXPECT_THAT(run.Stderr, HasSubstr("of 5 levels"));
}

TEST_F(Autoplay, ALevelThatCannotBeFinishedStopsTheRunWithExitCode1) {
    // The first level with every item held fast where it starts, outside the bag: nothing the
    // player can do finishes it.
    Json level = ShippedLevel(0);
    for (Json& item : level["ItemsToSpawn"]) {
        item["BlockMovement"] = true;
    }

    const ProcessResult run = PlayOneLevel(ContentWithFirstLevel(level));

    EXPECT_EQ(run.ExitCode, 1) << run.Stdout << run.Stderr;
    EXPECT_TRUE(FinishedLines(run.Stdout).empty()) << run.Stdout;
    EXPECT_THAT(run.Stderr, HasSubstr("autoplay: stuck"));
}

TEST_F(Autoplay, LastMinuteItemsThatFindNoRoomInTheBagGoToTheBin) {
    // Three laptops arrive at the last minute, where three of the level's items started, in a
    // level of two small cases and the bin: none fits, so each one is thrown away.
    Json level = ShippedLevel(7);
    ASSERT_FALSE(level.value("DustBinDisabled", true));
    level["LastMinuteItems"] = Json::array();
    for (int i = 0; i < 3; ++i) {
        level["LastMinuteItems"].push_back({{"Item", "Items/Laptop.json"},
                                            {"Position", level["ItemsToSpawn"][i]["Position"]},
                                            {"Rotation", {{"z", 0.0}}},
                                            {"BlockMovement", false}});
    }

    const ProcessResult run = PlayOneLevel(ContentWithFirstLevel(level));

    ASSERT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    EXPECT_EQ(FinishedLines(run.Stdout), (std::vector<int>{0}));
    const Json dump = ReadJson(Work() / "dump.json");
    const std::vector<const Json*> onBoard = ObjectsWith(dump, "WorldItem");
    EXPECT_EQ(onBoard.size(), level["ItemsToSpawn"].size()) << "a laptop stayed, or an item went";
    for (const Json* item : onBoard) {
        EXPECT_EQ(ComponentOf(*item, "WorldItem")->value("LastMinute", true), false)
            << item->value("path", "");
    }
}

}  // namespace
}  // namespace E2e
