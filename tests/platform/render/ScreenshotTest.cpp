// Screenshots through the real `lugora` program, headless.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/media/SdlHandles.h"

namespace {

std::filesystem::path TempDir() {
    // The process id keeps runs side by side apart, while both tests of one run share the folder,
    // so each uses its own file name. Creating a folder that already exists is no error, which
    // lets every call go through here.
    auto dir = std::filesystem::temp_directory_path() / ("lugora-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

int RunLugora(const std::string& arguments) {
    // The arguments reach the shell unquoted, so one string can hold several options, and a path
    // with a space in it would fall apart into two.
    const std::string command =
        std::string(LUGORA_BINARY_DIR "/app/lugora --content " LUGORA_SOURCE_DIR "/content ") +
        "--data-dir " + TempDir().string() + " " + arguments + " 2>/dev/null";
    // The result is a wait status, not the exit code, so the code has to be unpacked from it. An
    // ending that is no normal exit gives -1, which can't equal the 0 or 2 that the tests expect.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Screenshot, AHeadlessScreenshotOfTheGameSceneHasTheScreenSizeAndAPicture) {
    const auto file = TempDir() / "shot.png";
    // A picture left by an earlier run with the same process id would otherwise pass for this
    // run's.
    std::filesystem::remove(file);
    ASSERT_EQ(RunLugora("--headless --screen 540x960 --screenshot " + file.string() + " --at 2"),
              0);
    Engine::SurfacePtr image(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);

    // After the conversion each pixel takes four bytes whatever the PNG held, so a row can be read
    // as Uint32 values.
    Engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(rgba);
    std::set<Uint32> colours;
    for (int y = 0; y < rgba->h; y += 3) {
        // The pitch counts bytes, so the row offset is added before the cast to Uint32. With every
        // third pixel taken both ways, 540 x 960 gives 180 x 320 samples.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                          y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 3) {
            colours.insert(row[x]);
        }
    }
    EXPECT_GT(colours.size(), 200u) << "the sky, a bag and its items, not a blank frame";
}

TEST(Screenshot, WithoutAGameTimeTheLastFrameIsWrittenAndAtAloneIsAnOptionError) {
    const auto file = TempDir() / "last.png";
    std::filesystem::remove(file);
    ASSERT_EQ(RunLugora("--headless --seconds 0.2 --screen 270x480 --screenshot " + file.string()),
              0);
    Engine::SurfacePtr image(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 270);
    EXPECT_EQ(image->h, 480);

    // Only the exit code is checked here: 2 for a time without a screenshot, and 2 again for a
    // time that is not a number.
    EXPECT_EQ(RunLugora("--headless --at 1"), 2);
    EXPECT_EQ(RunLugora("--headless --screenshot " + file.string() + " --at soon"), 2);
}
