// Mistakes in the command line or the content stop the program before it plays: one line on
// stderr that says what is wrong, and exit code 2.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

struct BadOptions {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // what the message must quote
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadOptions. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadOptions& options, std::ostream* out) {
    *out << options.Name;
}

// The fixture brings the folders and the launch helpers, WithParamInterface the parameter that
// TEST_P reads with GetParam.
class ProgramErrors : public ProgramTest, public ::testing::WithParamInterface<BadOptions> {};

// The lines the program wrote about itself, as opposed to log lines echoed to stderr.
std::vector<std::string> ProgramLines(const ProcessResult& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.StderrLines()) {
        // Searching backwards from position 0 can match only at the start of the line: "lugora: no
        // display" is kept, "info lugora: no display" is not.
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
    // The case's options go last, which is what leaves "--seconds" without a value in
    // MissingValue: nothing follows it that could be taken for one.
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const ProcessResult run = RunLugora(args);

    EXPECT_EQ(run.ExitCode, 2);
    // Counts all of stderr, log lines included, unlike the content tests, which filter with
    // ProgramLines first. Being an ASSERT, it also protects the [0] below from an empty list.
    ASSERT_THAT(run.StderrLines(), SizeIs(1)) << run.Stderr;
    EXPECT_THAT(run.StderrLines()[0], StartsWith("lugora: "));
    EXPECT_THAT(run.StderrLines()[0], HasSubstr(GetParam().Named));
    // A run that plays leaves prefs.json in its data folder, so its absence shows that the program
    // stopped before the game began.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json")) << "the game started";
}

// Each entry pairs the faulty options with the text the message must quote, mostly the bad value
// itself. Where the value would say too little, as with "0" for --autoplay, a piece of the message
// is expected instead.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramErrors,
    ::testing::Values(
        BadOptions{"UnknownOption", {"--bogus"}, "--bogus"},
        BadOptions{"MissingValue", {"--seconds"}, "--seconds"},
        BadOptions{"SecondsNotFinite", {"--seconds", "inf"}, "inf"},
        BadOptions{"ScreenWithoutHeight", {"--screen", "1080"}, "1080"},
        BadOptions{"ScreenNotNumbers", {"--screen", "wide x tall"}, "wide x tall"},
        BadOptions{"UnknownLanguage", {"--language", "xx-nope"}, "xx-nope"},
        BadOptions{"CdnNotAWebAddress", {"--cdn", "ftp://cdn.example"}, "ftp://cdn.example"},
        BadOptions{"MissingContentFolder",
                   {"--content", "no-such-content-folder"},
                   "no-such-content-folder"},
        BadOptions{"InputIsAFolder",
                   {"--input", ShippedContent.string()},
                   "--input expects a readable file, got \"" + ShippedContent.string() + "\""},
        BadOptions{"InputMissing", {"--input", "no-such-input.jsonl"}, "no-such-input.jsonl"},
        BadOptions{"AutoplayNotANumber", {"--autoplay", "all"}, "all"},
        BadOptions{"AutoplayNoLevels", {"--autoplay", "0"}, "--autoplay expects"}),
    [](const auto& info) { return std::string(info.param.Name); });

class ContentErrors : public ProgramTest {
protected:
    // A copy of the shipped content for this test to break.
    std::filesystem::path CopyContent() {
        const auto content = Work() / "content";
        // Without an overwrite option the copy throws when a file is already there, so a test can
        // copy into its work folder only once.
        std::filesystem::copy(ShippedContent, content, std::filesystem::copy_options::recursive);
        return content;
    }
    // The single second bounds the run should the fault go unnoticed; the test then fails on the
    // exit code instead of waiting for the timeout.
    ProcessResult Run(const std::filesystem::path& content) {
        return RunLugora({"--headless", "--seconds", "1", "--content", content.string(),
                          "--data-dir", DataDir().string()});
    }
};

// Faults that used to escape the content reader as exceptions and abort the program.
struct BrokenText {
    const char* Name;
    const char* File;  // content path of the file to change
    const char* From;  // its first occurrence is replaced
    const char* To;
};

// One test for each BrokenText, on top of the copying and launching of ContentErrors.
class ContentFaults : public ContentErrors, public ::testing::WithParamInterface<BrokenText> {};

void PrintTo(const BrokenText& broken, std::ostream* out) {
    *out << broken.Name;
}

// Breaks one file of a fresh copy by swapping a piece of its text, runs the program on the copy
// and expects a single message with that file's content path.
TEST_P(ContentFaults, AreOneContentErrorNamingTheFileAndExitCode2) {
    const BrokenText& broken = GetParam();
    const auto content = CopyContent();
    const auto file = content / broken.File;
    std::string text = ReadText(file);
    const size_t at = text.find(broken.From);
    // If the shipped file is edited and no longer holds the text, the test stops here with the
    // reason, rather than running on content that was never broken.
    ASSERT_NE(at, std::string::npos) << broken.From << " is not in " << broken.File;
    // Only the length of From is cut out, so the two texts may differ in size, as with 5.25 and
    // 1e999.
    text.replace(at, std::string(broken.From).size(), broken.To);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the program starts.
    std::ofstream(file, std::ios::trunc) << text;

    const ProcessResult run = Run(content);

    EXPECT_EQ(run.ExitCode, 2) << run.Stderr;
    const auto lines = ProgramLines(run);
    ASSERT_THAT(lines, SizeIs(1)) << run.Stderr;
    EXPECT_THAT(lines[0], HasSubstr(broken.File));
}

// 1e999 is well-formed JSON, but the largest double is about 1.8e308, so the fault shows only when
// the number is converted. In the last case "Levels" does exist, but as a folder, so a check for
// existence alone would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentFaults,
    ::testing::Values(BrokenText{"NumberBeyondADoubleInALevel", "Levels/Level_00.json",
                                 "\"CameraOrthographicSize\": 5.25",
                                 "\"CameraOrthographicSize\": 1e999"},
                      BrokenText{"NumberBeyondADoubleInATemplate",
                                 "templates/Bags/BigSuitcase.json", "[-1.855, 1.61]",
                                 "[-1.855, 1e999]"},
                      BrokenText{"NumberBeyondADoubleInTheScene", "scenes/Game.json",
                                 "\"MatchWidthOrHeight\": 0.5", "\"MatchWidthOrHeight\": -1e999"},
                      BrokenText{"FolderAsAWorldsLevel", "Levels/World_0.json",
                                 "\"Levels/Level_00.json\"", "\"Levels\""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ContentErrors, ABrokenSceneFileIsNamedWithTheJsonPathOfTheFault) {
    const auto content = Work() / "content";
    std::filesystem::copy(ShippedContent, content, std::filesystem::copy_options::recursive);
    const auto sceneFile = content / "scenes/Game.json";
    Json scene = ReadJson(sceneFile);
    ASSERT_TRUE(scene.is_object() && scene["objects"].is_array());
    // Taken before the push, so it is the index of the added object: with 12 objects in the scene,
    // the message must name objects[12].transform.position.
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

// Takes the display away from the programs this test starts, and gives it back.
class NoDisplay {
public:
    // The environment belongs to the whole process and is inherited by its children, so an
    // instance must exist before the program is launched and live until it has ended.
    NoDisplay() {
        for (const char* name : Names) {
            if (const char* value = std::getenv(name)) {
                // The value is copied before unsetenv, after which the pointer from getenv may no
                // longer be valid. A variable that was not set is not recorded and so stays unset
                // afterwards.
                _saved.emplace_back(name, value);
            }
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : _saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    // SDL_VIDEODRIVER is here because SDL takes its video driver from it: a value such as "dummy"
    // would let the program open a window without any display.
    static constexpr const char* Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> _saved;
};

class FirstContact : public ProgramTest {};

TEST_F(FirstContact, WithoutADisplayTheProgramSaysHowToRunHeadlessAndExitsWithCode2) {
    // Needs a name: an unnamed temporary would restore the variables before the next line runs.
    NoDisplay noDisplay;
    const ProcessResult run = RunLugora(
        {"--seconds", "1", "--content", ShippedContent.string(), "--data-dir", DataDir().string()});
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_THAT(run.StderrLines(), SizeIs(1)) << run.Stderr;
    EXPECT_THAT(run.StderrLines()[0], StartsWith("lugora: no display was found"));
    EXPECT_THAT(run.StderrLines()[0], HasSubstr("--headless"));
}

TEST_F(FirstContact, HelpPrintsEveryOptionAndExitsWithCode0) {
    const ProcessResult run = RunLugora({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Stderr.empty()) << run.Stderr;
    // The list is kept by hand, so a new option is checked only once it is added here.
    for (const char* option :
         {"--headless", "--seconds", "--data-dir", "--content", "--screen", "--language", "--cdn",
          "--input", "--autoplay", "--dump", "--screenshot", "--at", "--help"}) {
        EXPECT_THAT(run.Stdout, HasSubstr(option));
    }
}

}  // namespace
}  // namespace E2e
