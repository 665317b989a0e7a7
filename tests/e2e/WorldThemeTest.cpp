// Each destination's look through the program, with pictures kept in the build folder
// (tests/e2e/screenshots) for people to look at: the home screen and the board wear the look of
// the world of the player's level, and the backgrounds cover phones and tablets of every shape
// without being stretched. The content is the shipped one with one more destination, London at
// level index 199, so that the test does not hang on how many worlds ship.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <fstream>

#include "platform/media/SdlHandles.h"

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

constexpr int LondonLevel = 199;
// The home screen's play button on a 1080 x 1920 screen, from the bottom-left.
constexpr double PlayX = 540, PlayY = 477;

class WorldTheme : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::filesystem::copy(ShippedContent, Content(), std::filesystem::copy_options::recursive);
        Json level = ShippedLevel(5);
        level["LevelIndex"] = LondonLevel;
        std::ofstream(Content() / "Levels/Level_ThemeTest.json") << level.dump(2);
        std::ofstream(Content() / "Levels/World_ThemeTest.json") << Json{
            {"type", "World"},
            {"WorldIndex", 9},
            {"WorldNameLocalizationKey", "world_london"},
            {"Levels", {"Levels/Level_ThemeTest.json"}},
            {"StickerMonochromatic", "Sprites/Worlds/sticker_london_mono.svg"},
            {"StickerColor", "Sprites/Worlds/sticker_london_color.svg"},
            {"TitleLabelFull", "Sprites/Worlds/title_london_full.svg"},
            {"TitleLabelEmpty", "Sprites/Worlds/title_london_empty.svg"},
            {"WorldIcon", "Sprites/Worlds/icon_london.svg"},
            {"Backdrop", "Sprites/Backdrops/backdrop_london.svg"},
            {"HomeBackground", "Sprites/UI/bg_home_london.svg"},
            {"LevelsBackground", "Sprites/UI/bg_levels_london.svg"},
            {"CardPicture", "Sprites/UI/card_london.svg"},
            {"AccentColor", "#3D82F0"}}.dump(2);
    }
    std::filesystem::path Content() const { return Work() / "content"; }

    // A returning player at `levelIndex` (none for a first launch), outside consent regions.
    struct Run {
        Json Dump;
        Engine::SurfacePtr Picture;
    };
    Run Play(const std::string& name, const std::string& screen, int levelIndex, bool tapPlay,
             double seconds) const {
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        if (levelIndex >= 0) {
            std::ofstream(DataDir() / "prefs.json")
                << Json{{"lugora_first_boot", 1}, {"CurrentLevelIndex", levelIndex}}.dump();
        }
        const auto script = Work() / "input.jsonl";
        std::ofstream out(script);
        if (tapPlay) {
            out << Json{{"t", 1.5}, {"event", "down"}, {"screen", {PlayX, PlayY}}}.dump() << "\n"
                << Json{{"t", 1.55}, {"event", "up"}, {"screen", {PlayX, PlayY}}}.dump() << "\n";
        }
        out.close();
        const auto shots = std::filesystem::path(LUGORA_BINARY_DIR) / "tests/e2e/screenshots";
        std::filesystem::create_directories(shots);
        const auto picture = shots / ("theme_" + name + ".png");
        const auto dump = Work() / "dump.json";
        std::filesystem::remove(picture);
        const ProcessResult run =
            RunLugora({"--headless", "--content", Content().string(), "--data-dir",
                       DataDir().string(), "--screen", screen, "--consent", "does_not_apply",
                       "--input", script.string(), "--seconds", std::to_string(seconds),
                       "--screenshot", picture.string(), "--dump", dump.string()});
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
        return {ReadJson(dump), Engine::SurfacePtr(IMG_Load(picture.c_str()))};
    }

    static const Json* ObjectAt(const Json& dump, const std::string& path) {
        if (!dump.contains("objects")) {
            return nullptr;
        }
        for (const Json& object : dump["objects"]) {
            if (object.value("path", "") == path) {
                return &object;
            }
        }
        return nullptr;
    }
    static Json ComponentAt(const Json& dump, const std::string& path, const char* type) {
        const Json* object = ObjectAt(dump, path);
        const Json* component = object != nullptr ? ComponentOf(*object, type) : nullptr;
        return component != nullptr ? *component : Json();
    }
};

// Which of the two themes a picture mostly shows: pixels clearly bluer than red against pixels
// clearly redder than blue, sampled every fourth pixel.
double BlueShare(SDL_Surface* image) {
    Engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0));
    double blue = 0, warm = 0;
    for (int y = 0; rgba && y < rgba->h; y += 4) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; x += 4) {
            const int r = row[4 * x], b = row[4 * x + 2];
            blue += b > r + 16;
            warm += r > b + 16;
        }
    }
    return blue + warm > 0 ? blue / (blue + warm) : 0.0;
}

}  // namespace

TEST_F(WorldTheme, TheHomeScreenWearsTheCurrentDestinationAndCoversEveryScreenShape) {
    struct Case {
        const char* Name;
        const char* Screen;
        int Level;
        const char* Background;
        bool Blue;
    };
    const Case cases[] = {
        {"home_paris_9x16", "1080x1920", 3, "Sprites/UI/bg_home_paris.svg", false},
        {"home_london_9x19.5", "1170x2532", LondonLevel, "Sprites/UI/bg_home_london.svg", true},
        {"home_london_3x4", "1536x2048", LondonLevel, "Sprites/UI/bg_home_london.svg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Run run = Play(c.Name, c.Screen, c.Level, false, 1.5);
        ASSERT_TRUE(run.Picture);
        EXPECT_EQ(BlueShare(run.Picture.get()) > 0.5, c.Blue);
        const std::string background = "MasterCanvas/Home/Background";
        EXPECT_EQ(ComponentAt(run.Dump, background, "Image")["Sprite"], c.Background);
        EXPECT_EQ(ComponentAt(run.Dump, "MasterCanvas/Home/Destination/Picture", "Image")["Sprite"],
                  c.Blue ? "Sprites/UI/card_london.svg" : "Sprites/UI/card_paris.svg");
        // The picture keeps the art's 9:16 and covers the whole screen canvas.
        const Json size = ComponentAt(run.Dump, background, "RectTransform")["SizeDelta"];
        const Json screen = ComponentAt(run.Dump, "MasterCanvas", "RectTransform")["SizeDelta"];
        ASSERT_TRUE(size.is_array() && screen.is_array());
        const double w = size[0], h = size[1], sw = screen[0], sh = screen[1];
        EXPECT_NEAR(w / h, 1080.0 / 1920.0, 1e-3);
        EXPECT_GE(w, sw - 0.5);
        EXPECT_GE(h, sh - 0.5);
        EXPECT_NEAR(std::min(w / sw, h / sh), 1.0, 1e-3) << "no larger than it must be";
    }
}

TEST_F(WorldTheme, TheBoardLiesOnTheBackdropOfItsLevelsDestinationWhateverTheScreenShape) {
    struct Case {
        const char* Name;
        const char* Screen;
        int Level;  // -1: a first launch, which starts level 0 without a tap
        const char* Backdrop;
        bool Blue;
    };
    const Case cases[] = {
        {"board_paris_9x16", "1080x1920", 3, "Sprites/Backdrops/backdrop_paris.svg", false},
        {"board_london_9x16", "1080x1920", LondonLevel, "Sprites/Backdrops/backdrop_london.svg",
         true},
        {"board_paris_9x19.5", "1170x2532", -1, "Sprites/Backdrops/backdrop_paris.svg", false},
        {"board_paris_3x4", "1536x2048", -1, "Sprites/Backdrops/backdrop_paris.svg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Run run = Play(c.Name, c.Screen, c.Level, c.Level >= 0, 4.0);
        ASSERT_TRUE(run.Picture);
        EXPECT_EQ(BlueShare(run.Picture.get()) > 0.5, c.Blue);
        const std::string path = "Root/Board/Background";
        EXPECT_EQ(ComponentAt(run.Dump, path, "SpriteRenderer")["Sprite"], c.Backdrop);
        // The backdrop (10.8 x 19.2 units) covers the camera's whole view, whatever its zoom.
        const Json* backdrop = ObjectAt(run.Dump, path);
        ASSERT_NE(backdrop, nullptr);
        const double scale = (*backdrop)["scale"][0];
        const double size = ComponentAt(run.Dump, "Main Camera", "Camera")["OrthographicSize"];
        const double aspect = static_cast<double>(run.Picture->w) / run.Picture->h;
        const double across = 10.8 * scale / (2 * size * aspect), up = 19.2 * scale / (2 * size);
        EXPECT_GE(across, 1.0 - 1e-3);
        EXPECT_GE(up, 1.0 - 1e-3);
        EXPECT_NEAR(std::min(across, up), 1.0, 1e-3);
    }
}

}  // namespace E2e
