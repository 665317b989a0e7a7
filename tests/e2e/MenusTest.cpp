// The menus through the program, with pictures of them kept in the build folder
// (tests/e2e/screenshots) for people to look at: a new player finishes the first level, goes home,
// opens the first destination and starts the second level from its button; the back key on the home
// screen asks whether to quit, and only "Yes" ends the run, with the progress written.
#include <gmock/gmock.h>

#include <SDL_image.h>

#include <fstream>

#include "platform/media/SdlHandles.h"

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class Menus : public ProgramTest {
protected:
    std::filesystem::path WriteScript(const std::string& text) const {
        const auto file = Work() / "input.jsonl";
        std::ofstream(file) << text;
        return file;
    }
    // A player who has launched the game before and reached a level.
    void SeedReturningPlayer(int levelIndex) const {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() / "prefs.json") << Json{
            {"lugora_first_boot", 1},
            {"CurrentLevelIndex", levelIndex},
            // who has answered the privacy questions with both consents given
            {"lugora_shown_gdpr", 1},
            {"applovin_max_has_user_consent", true}}.dump();
    }
    static std::string Line(double t, const char* kind) {
        return Json{{"t", t}, {"event", kind}}.dump() + "\n";
    }
    static std::string Tap(double t, double x, double y) {
        return Json{{"t", t}, {"event", "down"}, {"screen", {x, y}}}.dump() + "\n" +
               Json{{"t", t + 0.05}, {"event", "up"}, {"screen", {x, y}}}.dump() + "\n";
    }
    // The game's own analytics events with their level, in order: "start_game 0", ...
    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> events;
        for (const Json& line : ReadJsonLines(DataDir() / "analytics.jsonl")) {
            const std::string event = line.value("event", "");
            if (line["service"] == "Engine" &&
                (event == "start_game" || event == "finished_level" || event == "back_to_home")) {
                events.push_back(event + " " + line["params"]["level_index"].dump());
            }
        }
        return events;
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadText(DataDir() / "log.txt"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// Screen points (pixels from the bottom-left of the 1080 x 1920 screen) of the controls used.
constexpr double WorldTileX = 540, WorldTileY = 1000;
constexpr double SecondLevelX = 436, SecondLevelY = 1435;
constexpr double SettingsX = 110, SettingsY = 1810;

}  // namespace

TEST_F(Menus, AFreshPlayerFinishesLevelZeroGoesHomeAndStartsLevelOneFromTheFirstWorld) {
    // Level 0: every item carried from where it starts to its place in the bag.
    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object());
    double t = 2.0;
    std::string script = PackingScript(level, t);
    // Home by the back key, the first destination's tile, then level 2's button.
    script += Line(t + 1.0, "back");
    script += Tap(t + 3.0, WorldTileX, WorldTileY);
    script += Tap(t + 5.0, SecondLevelX, SecondLevelY);
    const auto dump = Work() / "dump.json";

    // Outside consent regions, so that no consent window comes over the level.
    const ProcessResult run =
        RunGame({"--seconds", std::to_string(t + 7.0), "--consent", "does_not_apply", "--input",
                 WriteScript(script).string(), "--dump", dump.string()});

    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<std::string> events = LevelEvents();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "start_game 0");
    EXPECT_EQ(events[1], "finished_level 0");
    // Whatever follows the finished level, the player leaves for home and the level button
    // starts level 1.
    EXPECT_THAT(std::vector<std::string>(events.end() - 2, events.end()),
                ::testing::ElementsAre(::testing::StartsWith("back_to_home"), "start_game 1"));
    EXPECT_EQ(ReadJson(DataDir() / "prefs.json")["CurrentLevelIndex"], 1);
    const Json result = ReadJson(dump);
    ASSERT_TRUE(result.is_object());
    EXPECT_THAT(result["visibleCanvases"], Contains("Gameplay"));
}

TEST_F(Menus, TheBackKeyOnHomeAsksToQuitAndOnlyYesEndsTheRunWithTheProgressSaved) {
    struct Case {
        const char* Answer;
        bool Quits;
    };
    for (const Case& c : {Case{"cancel", false}, Case{"yes", true}}) {
        SCOPED_TRACE(c.Answer);
        std::filesystem::remove_all(DataDir());
        SeedReturningPlayer(4);
        const auto dump = Work() / "dump.json";
        const std::string script =
            Line(1.5, "back") + Json{{"t", 2.0}, {"event", "dialog"}, {"answer", c.Answer}}.dump() +
            "\n";

        const ProcessResult run = RunGame(
            {"--seconds", "6", "--input", WriteScript(script).string(), "--dump", dump.string()});

        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        const std::vector<std::string> log = LogLines();
        EXPECT_THAT(log, Contains("info Trying to quit the application!"));
        EXPECT_THAT(log, Contains("info Response"));
        const Json result = ReadJson(dump);
        ASSERT_TRUE(result.is_object());
        if (c.Quits) {
            EXPECT_LT(result["time"].get<double>(), 2.5) << "the run ends after the answer";
        } else {
            EXPECT_GE(result["time"].get<double>(), 5.9) << "the game goes on";
            EXPECT_THAT(result["visibleCanvases"], Contains("Home"));
        }
        const Json prefs = ReadJson(DataDir() / "prefs.json");
        EXPECT_EQ(prefs["CurrentLevelIndex"], 4);
        EXPECT_EQ(prefs["lugora_first_boot"], 1);
    }
}

TEST_F(Menus, EveryMenuScreenIsDrawnWithItsControls) {
    struct Case {
        const char* Name;
        std::string Script;
        const char* Visible;
    };
    const Case cases[] = {
        {"home", "", "Home"},
        {"levels", Tap(1.5, WorldTileX, WorldTileY), "Levels"},
        {"settings", Tap(1.5, SettingsX, SettingsY), "Settings"},
        {"exit_dialog", Line(1.5, "back"), "Home"},
    };
    const auto shots = std::filesystem::path(LUGORA_BINARY_DIR) / "tests/e2e/screenshots";
    std::filesystem::create_directories(shots);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(DataDir());
        SeedReturningPlayer(5);
        const auto picture = shots / (std::string("menu_") + c.Name + ".png");
        std::filesystem::remove(picture);
        const auto dump = Work() / "dump.json";

        const ProcessResult run =
            RunGame({"--input", WriteScript(c.Script).string(), "--screenshot", picture.string(),
                     "--at", "3.5", "--dump", dump.string()});

        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        Engine::SurfacePtr image(IMG_Load(picture.c_str()));
        ASSERT_TRUE(image) << IMG_GetError();
        EXPECT_GT(DistinctColours(image.get()), 200u) << "a drawn screen, not a blank frame";
        EXPECT_THAT(ReadJson(dump)["visibleCanvases"], Contains(c.Visible));
    }
}

}  // namespace E2e
