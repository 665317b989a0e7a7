// The end of a level through the real program: a scripted play of the first level finishes
// it, the celebration ends with the continue button on screen, and a tap on that button
// starts the second level.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

class LevelEnd : public ProgramTest {
protected:
    std::filesystem::path WriteScript(const std::string& text) const {
        const auto file = Work() / "input.jsonl";
        std::ofstream(file) << text;
        return file;
    }
    std::vector<int> StartedLevels() const {
        std::vector<int> levels;
        for (const Json& line : ReadJsonLines(DataDir() / "analytics.jsonl")) {
            if (line["service"] == "Engine" && line["event"] == "start_game") {
                levels.push_back(line["params"]["level_index"]);
            }
        }
        return levels;
    }
};

const Json* ObjectAt(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"]) {
        if (object["path"] == path) {
            return &object;
        }
    }
    return nullptr;
}

TEST_F(LevelEnd, TheFirstLevelEndsOnTheContinueButtonAndATapOnItStartsTheNext) {
    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object());
    double t = 2.0;
    const std::string packing = PackingScript(level, t);
    // The celebration takes a little over two seconds; the button then slides up.
    const double tap = t + 3.0;

    const auto dumpFile = Work() / "dump.json";
    // Outside consent regions, so that no consent window comes over the level.
    ProcessResult run = RunGame({"--screen", "540x960", "--consent", "does_not_apply", "--seconds",
                                 std::to_string(tap), "--input", WriteScript(packing).string(),
                                 "--dump", dumpFile.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json dump = ReadJson(dumpFile);
    const Json* button = ObjectAt(dump, "MasterCanvas/Gameplay/ContinueButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE((*button)["activeInHierarchy"].get<bool>());
    const double x = (*button)["position"][0];
    const double y = (*button)["position"][1];
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 540.0);
    EXPECT_GT(y, 0.0) << "on screen, not waiting below it";
    EXPECT_LT(y, 960.0);
    EXPECT_EQ(StartedLevels(), std::vector<int>{0}) << "the next level waits for the tap";

    std::filesystem::remove_all(DataDir());
    auto press = [&](const char* kind, double at) {
        return Json{{"t", at}, {"event", kind}, {"screen", {x, y}}}.dump() + "\n";
    };
    run = RunGame({"--screen", "540x960", "--consent", "does_not_apply", "--seconds",
                   std::to_string(tap + 2.5), "--input",
                   WriteScript(packing + press("down", tap) + press("up", tap + 0.1)).string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(StartedLevels(), (std::vector<int>{0, 1}));
    EXPECT_NE(ReadText(DataDir() / "log.txt").find("info CONTINUE!!"), std::string::npos);
}

}  // namespace
}  // namespace E2e
