// The privacy consent through the program: what the ad service reports about the player's
// region (--consent) decides whether the consent window opens, the player answers it with
// taps, and the answer is what the next launch finds. A picture of the window is kept in the
// build folder (tests/e2e/screenshots) for people to look at.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Where the window's controls are on the headless 1080 x 1920 screen, in pixels from the
// bottom left.
constexpr double CenterX = 540;
constexpr double LetMeChooseY = 390;  // first page
constexpr double NextY = 600;         // second page
constexpr double DoneY = 540;         // choices page
constexpr double PolicyLinkY = 850;
constexpr double AnalyticsSwitchX = 810, AnalyticsSwitchY = 1040;

class Consent : public ProgramTest {
protected:
    std::filesystem::path WriteScript(const std::string& text) const {
        const auto file = Work() / "input.jsonl";
        std::ofstream(file) << text;
        return file;
    }
    static std::string Tap(double t, double x, double y) {
        return Json{{"t", t}, {"event", "down"}, {"screen", {x, y}}}.dump() + "\n" +
               Json{{"t", t + 0.05}, {"event", "up"}, {"screen", {x, y}}}.dump() + "\n";
    }
    // The first page's "Let me choose", then "Next": the choices page. The window opens about a
    // second into the run, when the ad service reports its start; the taps leave it time.
    static std::string ToChoices() {
        return Tap(3.0, CenterX, LetMeChooseY) + Tap(3.6, CenterX, NextY);
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadText(DataDir() / "log.txt"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Whether the dump's consent window is open.
    static bool WindowOpen(const Json& dump) {
        for (const Json& object : dump["objects"]) {
            if (object["path"] == "GDPRCanvas/GDPRView") {
                return object["active"].get<bool>();
            }
        }
        ADD_FAILURE() << "no consent window in the dump";
        return false;
    }
};

TEST_F(Consent, AFirstStartInAConsentRegionAcceptedThroughTheFinishControlIsNotAskedAgain) {
    const auto shots = std::filesystem::path(LUGORA_BINARY_DIR) / "tests/e2e/screenshots";
    std::filesystem::create_directories(shots);
    const auto picture = shots / "consent_first_run.png";
    const auto dump = Work() / "dump.json";
    const ProcessResult first =
        RunGame({"--consent", "applies", "--seconds", "5.5", "--input",
                 WriteScript(ToChoices() + Tap(4.2, CenterX, DoneY)).string(), "--dump",
                 dump.string(), "--screenshot", picture.string(), "--at", "2.5"});
    ASSERT_EQ(first.ExitCode, 0) << first.Stderr;
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_THAT(LogLines(), Contains("info GDPR Country"));
    EXPECT_FALSE(WindowOpen(ReadJson(dump)));
    Json prefs = ReadJson(DataDir() / "prefs.json");
    EXPECT_EQ(prefs["lugora_shown_gdpr"], 1);
    EXPECT_EQ(prefs["applovin_max_has_user_consent"], true);
    EXPECT_NE(prefs["lugora_analytics"], 0);

    const ProcessResult second =
        RunGame({"--consent", "applies", "--seconds", "4", "--dump", dump.string()});
    ASSERT_EQ(second.ExitCode, 0) << second.Stderr;
    EXPECT_FALSE(WindowOpen(ReadJson(dump)));
    EXPECT_EQ(ReadJson(DataDir() / "prefs.json")["lugora_shown_gdpr"], 1);
}

TEST_F(Consent, DecliningAnalyticsAtTheFinishControlClosesTheWindowWithTheChoiceKept) {
    const auto dump = Work() / "dump.json";
    const ProcessResult run =
        RunGame({"--consent", "applies", "--seconds", "5.5", "--input",
                 WriteScript(ToChoices() + Tap(4.0, AnalyticsSwitchX, AnalyticsSwitchY) +
                             Tap(4.4, CenterX, DoneY))
                     .string(),
                 "--dump", dump.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(WindowOpen(ReadJson(dump)));
    const Json prefs = ReadJson(DataDir() / "prefs.json");
    EXPECT_EQ(prefs["lugora_shown_gdpr"], 1);
    EXPECT_EQ(prefs["lugora_analytics"], 0);
    EXPECT_EQ(prefs["applovin_max_has_user_consent"], true);
}

TEST_F(Consent, ThePrivacyLinkIsRecordedAsAnOpenedAddress) {
    const ProcessResult run =
        RunGame({"--consent", "applies", "--seconds", "5.5", "--input",
                 WriteScript(ToChoices() + Tap(4.2, CenterX, PolicyLinkY)).string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<Json> opened = ReadJsonLines(DataDir() / "opened_urls.jsonl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (Json{{"url", "https://lugora.example.com/privacy-policy"}}));
}

TEST_F(Consent, OutsideConsentRegionsNoWindowOpensAndTheAdFrequencyComesFromTheCommandLine) {
    const auto dump = Work() / "dump.json";
    const ProcessResult run = RunGame({"--consent", "does_not_apply", "--ad-frequency", "2",
                                       "--seconds", "4", "--dump", dump.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_THAT(LogLines(), Contains("info No GDPR Country"));
    EXPECT_THAT(LogLines(), Not(Contains("info GDPR Country")));
    EXPECT_FALSE(WindowOpen(ReadJson(dump)));
    std::vector<Json> events;
    for (const Json& line : ReadJsonLines(DataDir() / "analytics.jsonl")) {
        if (line["event"] == "ad_frequency") {
            events.push_back(line);
        }
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["service"], "Facebook");
    EXPECT_EQ(events[0]["params"], (Json{{"value", 2}}));
}

TEST_F(Consent, AnUnknownConsentAnswerOnTheCommandLineStopsTheProgram) {
    const ProcessResult run = RunGame({"--consent", "maybe"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_THAT(run.Stderr,
                ::testing::HasSubstr("--consent expects applies, does_not_apply or not_determined, "
                                     "got \"maybe\""));
}

}  // namespace
}  // namespace E2e
