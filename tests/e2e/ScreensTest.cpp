// The first level drawn headless on the phone shapes the game is framed for; the pictures are
// kept in the build folder (tests/e2e/screenshots) for people to look at.
#include <SDL_image.h>

#include "platform/media/SdlHandles.h"
#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

struct ScreenShape {
    const char* Name;
    int Width;
    int Height;
    float CameraZoom;  // camera size over the level's authored size
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.Name;
}

class ScreenShapes : public ProgramTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(ScreenShapes, TheFirstLevelIsDrawnAndFramedForTheScreenShape) {
    const ScreenShape& shape = GetParam();
    const std::string size = std::to_string(shape.Width) + "x" + std::to_string(shape.Height);
    const auto shots = std::filesystem::path(LUGORA_BINARY_DIR) / "tests/e2e/screenshots";
    std::filesystem::create_directories(shots);
    const auto picture = shots / ("first_level_" + size + ".png");
    std::filesystem::remove(picture);
    const auto dumpFile = Work() / "dump.json";

    // Outside consent regions, so that the consent window does not cover the board.
    const ProcessResult run =
        RunGame({"--screen", size, "--consent", "does_not_apply", "--screenshot", picture.string(),
                 "--at", "2", "--dump", dumpFile.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;

    Engine::SurfacePtr image(IMG_Load(picture.c_str()));
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, shape.Width);
    EXPECT_EQ(image->h, shape.Height);
    EXPECT_GT(DistinctColours(image.get()), 200u)
        << "the sky, a bag and its items, not a blank frame";

    const Json level = ShippedLevel(0);
    ASSERT_TRUE(level.is_object());
    const Json dump = ReadJson(dumpFile);
    const auto cameras = ObjectsWith(dump, "Camera");
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_FLOAT_EQ((*ComponentOf(*cameras[0], "Camera"))["OrthographicSize"].get<float>(),
                    level["CameraOrthographicSize"].get<float>() * shape.CameraZoom);
}

// The tall shape shows the level zoomed out, so that its sides stay on screen.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(ScreenShape{"NineBySixteen", 1080, 1920, 1.0f},
                                           ScreenShape{"Tall", 1125, 2436, 1.25f}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace E2e
