// The first launch puts the player straight into level 0; every later launch opens on the home
// screen with an empty board.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::IsEmpty;

// Each test starts the real program on the test's own data folder, lets it run for two seconds and
// judges it by what it leaves behind: the scene dump, the saved preferences, the analytics lines
// and the log. The first test looks up the bags and items of the shipped level 0 in the dump by
// position. The second needs two runs in order, because the state saved by the first is what makes
// the next one a later launch.
class FirstBoot : public ProgramTest {};

// The difference must be strictly smaller than this on each axis: 1.0005 matches 1.0, 1.002 does
// not.
constexpr float PositionTolerance = 1e-3f;

// Compares x and y only and ignores a third coordinate. The array and size checks come first, so a
// null or too short position is no match instead of a failed access.
bool Near(const Json& position, float x, float y) {
    return position.is_array() && position.size() >= 2 &&
           std::fabs(position[0].get<float>() - x) < PositionTolerance &&
           std::fabs(position[1].get<float>() - y) < PositionTolerance;
}

// Analytics parameters as text: AppsFlyer takes only strings, the other services numbers.
std::string ParamText(const Json& value) {
    // dump() would keep the quotes around a string, so strings are taken out raw; the number 0 and
    // the string "0" then both give the text 0.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Keeps the order of the file and passes over lines that are not objects or have no event name.
std::vector<Json> Events(const std::filesystem::path& analytics, const std::string& event) {
    std::vector<Json> found;
    // Bound as non-const so that a matching line can be moved into the result.
    for (Json& line : ReadJsonLines(analytics)) {
        if (line.is_object() && line.value("event", "") == event) {
            found.push_back(std::move(line));
        }
    }
    return found;
}

std::vector<std::string> ErrorLines(const std::filesystem::path& log) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(ReadText(log))) {
        // Searching backwards from position 0 can match only at the start of the line, so an
        // "error " later in a message does not count.
        if (line.rfind("error ", 0) == 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

TEST_F(FirstBoot, TheFirstLaunchSpawnsLevelZeroAndRecordsIt) {
    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object()) << "no shipped level with index 0";
    const auto dumpFile = Work() / "dump.json";
    const ProcessResult run = RunGame({"--seconds", "2", "--dump", dumpFile.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json dump = ReadJson(dumpFile);
    ASSERT_TRUE(dump.is_object()) << "no dump written";
    EXPECT_EQ(dump["visibleCanvases"], Json::array({"Gameplay"}))
        << "straight into play, no home screen";

    // The bags have dropped in to their places in the level.
    std::vector<Json> bagPositions = {level["BagPosition"]};
    for (const Json& extra : level["AdditionalBags"]) {
        bagPositions.push_back(extra["BagPosition"]);
    }
    const auto bags = ObjectsWith(dump, "Bag");
    // With equal counts, finding a bag at each distinct expected place also means that no bag
    // stands elsewhere.
    ASSERT_EQ(bags.size(), bagPositions.size());
    for (const Json& expected : bagPositions) {
        const float x = expected[0].get<float>(), y = expected[1].get<float>();
        EXPECT_TRUE(std::any_of(bags.begin(), bags.end(),
                                [&](const Json* bag) { return Near((*bag)["position"], x, y); }))
            << "no bag at " << expected.dump();
    }

    // Every item has popped up to full size at its start position, loose.
    const auto items = ObjectsWith(dump, "WorldItem");
    ASSERT_EQ(items.size(), level["ItemsToSpawn"].size());
    for (const Json& entry : level["ItemsToSpawn"]) {
        const float x = entry["Position"][0].get<float>(), y = entry["Position"][1].get<float>();
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const Json* i) { return Near((*i)["position"], x, y); });
        // Must stop the test here: the lines below dereference the iterator, which the end of the
        // list does not allow.
        ASSERT_NE(item, items.end()) << "no item at the start of " << entry.dump();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ((**item)["scale"][axis].get<float>(), 1.0f) << (**item)["path"];
        }
        const Json& worldItem = *ComponentOf(**item, "WorldItem");
        EXPECT_EQ(worldItem["State"], "Normal") << (**item)["path"];
        EXPECT_TRUE(Near(worldItem["InitialPosition"], x, y)) << (**item)["path"];
    }

    const Json prefs = ReadJson(DataDir() / "prefs.json");
    ASSERT_TRUE(prefs.is_object());
    // The default of 0 turns a missing key into an ordinary mismatch.
    EXPECT_EQ(prefs.value("lugora_first_boot", 0), 1);

    const auto spawned = Events(DataDir() / "analytics.jsonl", "spawned_level_items");
    for (const std::string service : {"Facebook", "Engine", "AppsFlyer"}) {
        auto event = std::find_if(spawned.begin(), spawned.end(),
                                  [&](const Json& e) { return e.value("service", "") == service; });
        ASSERT_NE(event, spawned.end()) << service << " did not get spawned_level_items";
        EXPECT_EQ(ParamText((*event)["params"]["level_index"]), "0") << service;
        EXPECT_EQ(ParamText((*event)["params"]["items"]),
                  std::to_string(level["ItemsToSpawn"].size()))
            << service;
    }
    // The loop found at least one event for each of the three services, so a total of three rules
    // out a duplicate.
    EXPECT_EQ(spawned.size(), 3u) << "one event per service";
    EXPECT_THAT(ErrorLines(DataDir() / "log.txt"), IsEmpty());
}

TEST_F(FirstBoot, ALaterLaunchOpensOnTheHomeScreenAndSpawnsNoLevel) {
    // Leaves the preferences and analytics that the second run starts from.
    ASSERT_EQ(RunGame({"--seconds", "2"}).ExitCode, 0);
    const auto dumpFile = Work() / "second.json";
    const ProcessResult second = RunGame({"--seconds", "2", "--dump", dumpFile.string()});
    ASSERT_EQ(second.ExitCode, 0) << second.Stderr;
    const Json dump = ReadJson(dumpFile);
    ASSERT_TRUE(dump.is_object());

    EXPECT_EQ(dump["visibleCanvases"], Json::array({"Home"}));
    EXPECT_THAT(ObjectsWith(dump, "Bag"), IsEmpty());
    EXPECT_THAT(ObjectsWith(dump, "WorldItem"), IsEmpty());
    // The record of both launches holds only the first launch's spawn, once per service.
    EXPECT_EQ(Events(DataDir() / "analytics.jsonl", "spawned_level_items").size(), 3u);
    EXPECT_EQ(ReadJson(DataDir() / "prefs.json").value("lugora_first_boot", 0), 1);
}

}  // namespace
}  // namespace E2e
