// Timed pointer events given with --input: a well-formed script plays through, a malformed one
// stops the program naming the file and line.
#include <gmock/gmock.h>

#include <fstream>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

class InputScript : public ProgramTest {
protected:
    std::filesystem::path WriteScript(const std::string& text) const {
        const auto file = Work() / "input.jsonl";
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(InputScript, APressAndReleaseInWorldUnitsPlaysThrough) {
    // Picks up level 0's first item once it has popped up and lets it go over the main bag.
    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object());
    const Json& start = level["ItemsToSpawn"][0]["Position"];
    const Json& bag = level["BagPosition"];
    auto event = [](double t, const char* kind, const Json& at) {
        return Json{{"t", t}, {"event", kind}, {"world", {at[0], at[1]}}}.dump() + "\n";
    };
    const auto script =
        WriteScript(event(1.5, "down", start) + event(1.7, "move", bag) + event(1.9, "up", bag));

    const ProcessResult run = RunGame({"--seconds", "3", "--input", script.string()});

    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    for (const std::string& line : run.StderrLines()) {
        EXPECT_THAT(line, Not(StartsWith("lugora: ")));
    }
}

TEST_F(InputScript, AScriptedPlayOfTheFirstLevelPacksEveryItemAndFinishesIt) {
    // Each item is carried from where it starts to its place in the solution (the hint, in the
    // bag's space; the first level's bag is not turned).
    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object());
    double t = 2.0;
    const std::string script = PackingScript(level, t);

    // Outside consent regions, so that no consent window comes over the level.
    const ProcessResult run = RunGame(
        {"--seconds", "5", "--consent", "does_not_apply", "--input", WriteScript(script).string()});

    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<Json> finished;
    for (const Json& line : ReadJsonLines(DataDir() / "analytics.jsonl")) {
        if (line["service"] == "Engine" && line["event"] == "finished_level") {
            finished.push_back(line);
        }
    }
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["params"]["level_index"], 0);
    EXPECT_EQ(finished[0]["params"]["items"], level["ItemsToSpawn"].size());
    EXPECT_EQ(finished[0]["params"]["used_hint"], false);
    EXPECT_EQ(ReadJson(DataDir() / "prefs.json")["CurrentLevelIndex"], 1);
}

TEST_F(InputScript, AMalformedLineStopsTheProgramNamingFileAndLine) {
    struct Case {
        const char* What;
        std::string Script;
        int Line;
    };
    const Case cases[] = {
        {"an unknown event",
         "{\"t\": 0.5, \"event\": \"down\", \"world\": [0, 0]}\n"
         "{\"t\": 0.6, \"event\": \"jump\", \"world\": [0, 0]}\n",
         2},
        {"a time going back",
         "{\"t\": 0.5, \"event\": \"down\", \"world\": [0, 0]}\n\n"
         "{\"t\": 0.4, \"event\": \"up\", \"world\": [0, 0]}\n",
         3},
        {"an event that is not a name", "{\"t\": 0.5, \"event\": 1, \"world\": [0, 0]}\n", 1},
        {"not JSON", "{\"t\": 0.5, \"event\": \"down\", \"world\": [0, 0]\n", 1},
        {"a dialog answer that is neither yes nor cancel",
         "{\"t\": 0.5, \"event\": \"back\"}\n{\"t\": 0.6, \"event\": \"dialog\", \"answer\": "
         "\"no\"}\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto script = WriteScript(c.Script);

        const ProcessResult run = RunGame({"--seconds", "1", "--input", script.string()});

        EXPECT_EQ(run.ExitCode, 2);
        ASSERT_THAT(run.StderrLines(), SizeIs(1)) << run.Stderr;
        EXPECT_THAT(run.StderrLines()[0],
                    StartsWith("lugora: " + script.string() + ":" + std::to_string(c.Line) + ": "));
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json")) << "the game started";
    }
}

}  // namespace
}  // namespace E2e
