// Mistakes in the command line or the content stop the program before it plays: one line on
// stderr that says what is wrong, and exit code 2.
#include <gmock/gmock.h>

#include <fstream>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

struct BadOptions {
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // what the message must quote
};

void PrintTo(const BadOptions& options, std::ostream* out) {
    *out << options.Name;
}

class ProgramErrors : public ProgramTest, public ::testing::WithParamInterface<BadOptions> {};

// The lines the program wrote about itself, as opposed to log lines echoed to stderr.
std::vector<std::string> ProgramLines(const ProcessResult& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.StderrLines()) {
        if (line.rfind("lugora: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_P(ProgramErrors, ABadOptionIsOneLineOnStderrAndExitCode2) {
    // Everything valid first, so that the bad option is the only fault.
    std::vector<std::string> args = {
        "--headless", "--seconds",       "1", "--content", ShippedContent.string(),
        "--data-dir", DataDir().string()};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const ProcessResult run = RunLugora(args);

    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_THAT(run.StderrLines(), SizeIs(1)) << run.Stderr;
    EXPECT_THAT(run.StderrLines()[0], StartsWith("lugora: "));
    EXPECT_THAT(run.StderrLines()[0], HasSubstr(GetParam().Named));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json")) << "the game started";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramErrors,
    ::testing::Values(BadOptions{"UnknownOption", {"--bogus"}, "--bogus"},
                      BadOptions{"MissingValue", {"--seconds"}, "--seconds"},
                      BadOptions{"SecondsNotFinite", {"--seconds", "inf"}, "inf"},
                      BadOptions{"ScreenWithoutHeight", {"--screen", "1080"}, "1080"},
                      BadOptions{"ScreenNotNumbers", {"--screen", "wide x tall"}, "wide x tall"},
                      BadOptions{"UnknownLanguage", {"--language", "xx-nope"}, "xx-nope"},
                      BadOptions{
                          "CdnNotAWebAddress", {"--cdn", "ftp://cdn.example"}, "ftp://cdn.example"},
                      BadOptions{"MissingContentFolder",
                                 {"--content", "no-such-content-folder"},
                                 "no-such-content-folder"}),
    [](const auto& info) { return std::string(info.param.Name); });

class ContentErrors : public ProgramTest {};

TEST_F(ContentErrors, ABrokenSceneFileIsNamedWithTheJsonPathOfTheFault) {
    const auto content = Work() / "content";
    std::filesystem::copy(ShippedContent, content, std::filesystem::copy_options::recursive);
    const auto sceneFile = content / "scenes/Game.json";
    Json scene = ReadJson(sceneFile);
    ASSERT_TRUE(scene.is_object() && scene["objects"].is_array());
    const size_t broken = scene["objects"].size();
    scene["objects"].push_back({{"name", "Broken"}, {"transform", {{"position", "up"}}}});
    std::ofstream(sceneFile) << scene.dump(2);

    const ProcessResult run = RunLugora({"--headless", "--seconds", "1", "--content",
                                         content.string(), "--data-dir", DataDir().string()});

    EXPECT_EQ(run.ExitCode, 2);
    const auto lines = ProgramLines(run);
    ASSERT_THAT(lines, SizeIs(1)) << run.Stderr;
    EXPECT_THAT(lines[0], HasSubstr("scenes/Game.json"));
    EXPECT_THAT(lines[0], HasSubstr("objects[" + std::to_string(broken) + "].transform.position"));
}

}  // namespace
}  // namespace E2e
