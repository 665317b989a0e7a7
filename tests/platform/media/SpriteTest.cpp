/*
 * Checks how a sprite file becomes a size, a pivot, a border and a raster, and what a failed load
 * reports. Tests write small files under a temporary content root, load them by content path and
 * compare sizes, single pixels and whole error texts. The files must be written before the first
 * load of their path, because a loaded sprite is shared from then on. The root and the cache
 * outlive a single test, so the fixture sets both again each time.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/media/Sprite.h"

using namespace Engine;

namespace {

// The folder is not emptied between tests, so files written by one test are still there for the
// next in the same process. Give each sprite a name of its own: a leftover settings file would
// also apply to a later sprite of the same name.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        root =
            std::filesystem::temp_directory_path() / ("lugora-sprites-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Sprites");
        Content::SetRoot(root);
        Sprite::ClearCache();
    }
    // The path is relative to the content root and its folder must exist, since a stream does not
    // create one and fails silently. Only "Sprites" is created in SetUp.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / path) << text;
    }

    std::filesystem::path root;
};

// The rectangle leaves a margin of 5 and has corners rounded by 20, so a pixel near the image's
// corner stays empty while the middle is filled. The turned raster below is checked at both
// places.
const char* Shirt =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"110\" viewBox=\"0 0 150 "
    "110\">"
    "<rect x=\"5\" y=\"5\" width=\"140\" height=\"100\" rx=\"20\" fill=\"#3C8DDE\"/></svg>";

}  // namespace

TEST_F(SpriteTest, AVectorSpriteHasItsNativeSizeAtOneHundredPixelsPerUnitAndIsSharedPerFile) {
    Write("Sprites/shirt.svg", Shirt);
    std::string error;
    Sprite sprite = Sprite::Load("Sprites/shirt.svg", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_TRUE(sprite.IsVector());
    EXPECT_EQ(sprite.NativeSize(), (Vector2{150.0f, 110.0f}));
    // 150 by 110 pixels at 100 pixels per unit give 1.5 by 1.1 units.
    EXPECT_EQ(sprite.WorldSize(), (Vector2{1.5f, 1.1f}));
    EXPECT_EQ(sprite.Pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_TRUE(sprite.Border().IsZero());
    EXPECT_EQ(Sprite::Load("Sprites/shirt.svg"), sprite);

    // A raster is the sprite under its transform: scaled, or turned within its bounding box.
    SurfacePtr raster = sprite.Rasterize(SpriteTransform::Scale(4.0f));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->w, 600);
    EXPECT_EQ(raster->h, 440);
    EXPECT_EQ(raster->format->format, SDL_PIXELFORMAT_RGBA32);
    // A point (x, y) goes to (2y, -2x). The far corner (150, 110) lands on (220, -300), which
    // gives bounds 220 wide and 300 high that start at y = -300.
    const SpriteTransform quarterTurn{0.0f, -2.0f, 2.0f, 0.0f};  // 90 degrees, twice the size
    EXPECT_EQ(Sprite::TransformedBounds(sprite.NativeSize(), quarterTurn),
              (Rect{0.0f, -300.0f, 220.0f, 300.0f}));
    SurfacePtr turned = sprite.Rasterize(quarterTurn);
    ASSERT_TRUE(turned);
    // The raster has the size of the bounds and starts at their corner, so nothing is lost
    // although the turned drawing lies at negative y.
    EXPECT_EQ(turned->w, 220);
    EXPECT_EQ(turned->h, 300);
    auto alpha = [](const SDL_Surface* s, int x, int y) {
        // RGBA32 stores the bytes as red, green, blue and alpha, so alpha is the fourth byte of a
        // pixel. Rows are stepped by pitch because they can be padded.
        return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    EXPECT_EQ(alpha(turned.get(), 110, 150), 255) << "the middle is drawn";
    EXPECT_EQ(alpha(turned.get(), 1, 1), 0) << "the rounded corner is not";
    // At 40 times, the raster would be 6000 by 4400 pixels. The answer is then a null surface
    // rather than a smaller one, so callers have to check for it.
    EXPECT_EQ(sprite.Rasterize(SpriteTransform::Scale(40.0f)), nullptr)
        << "beyond the largest raster";

    for (float scale : {0.1f, 0.37f, 1.0f, 2.5f, 7.3f}) {
        SCOPED_TRACE(scale);
        EXPECT_GE(Sprite::CoarseScale(scale), scale);
        EXPECT_LE(Sprite::CoarseScale(scale), scale * 1.19f);
        // Scales are rounded up to a power of two in quarter steps. One step is a factor of about
        // 1.189, hence the bound of 1.19 above. For 2.5, log2 times 4 is about 5.29, which goes up
        // to 6 and gives about 2.83.
        const float step = std::log2(Sprite::CoarseScale(scale)) * 4.0f;
        EXPECT_NEAR(step, std::round(step), 1e-4f) << "a step of a quarter octave";
    }
}

TEST_F(SpriteTest, ASizeTheHeaderDoesNotGiveIsMeasuredFromTheDrawingAndRastersAgree) {
    // No width, height or view box: the drawing's extent decides, as when it is rendered.
    Write("Sprites/bare.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"0\" y=\"0\" width=\"64\" "
          "height=\"30\" fill=\"#000\"/></svg>");
    // A view box alone: its size, and the drawing mapped from its corner.
    Write("Sprites/boxed.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"10 10 40 20\"><rect x=\"10\" "
          "y=\"10\" width=\"20\" height=\"20\" fill=\"#000\"/></svg>");
    std::string error;
    Sprite bare = Sprite::Load("Sprites/bare.svg", error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(bare.NativeSize(), (Vector2{64.0f, 30.0f}));
    Sprite boxed = Sprite::Load("Sprites/boxed.svg", error);
    ASSERT_TRUE(boxed) << error;
    EXPECT_EQ(boxed.NativeSize(), (Vector2{40.0f, 20.0f}));
    // The view box of 40 by 20 becomes 80 by 40 pixels. The rectangle covers x from 10 to 30 in a
    // box that starts at 10, which is pixel 0 to 40.
    SurfacePtr raster = boxed.Rasterize(SpriteTransform::Scale(2.0f));
    ASSERT_TRUE(raster);
    // Fatal on purpose: the pixel reads below rely on this width to stay inside the surface.
    ASSERT_EQ(raster->w, 80);
    const auto alpha = [&](int x, int y) {
        return static_cast<const Uint8*>(raster->pixels)[y * raster->pitch + x * 4 + 3];
    };
    EXPECT_EQ(alpha(20, 20), 255) << "the left half is drawn";
    EXPECT_EQ(alpha(60, 20), 0) << "the right half is empty";
}

TEST_F(SpriteTest, ASettingsFileBesideTheSpriteGivesPivotBorderAndScale) {
    Write("Sprites/button.svg", Shirt);
    // The settings file carries the sprite's full name plus ".json", so the .svg stays in the
    // name.
    Write("Sprites/button.svg.json",
          R"({"Pivot": [0.5, 0], "Border": {"Left": 40, "Right": 40, "Top": 30, "Bottom": 50},
                                         "PixelsPerUnit": 50})");
    Sprite sprite = Sprite::Load("Sprites/button.svg");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite.Pivot(), (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(sprite.Border().Left, 40.0f);
    EXPECT_EQ(sprite.Border().Bottom, 50.0f);
    // At 50 pixels per unit the same drawing is twice as large in the world: 150 / 50 is 3 and 110
    // / 50 is 2.2.
    EXPECT_EQ(sprite.WorldSize(), (Vector2{3.0f, 2.2f}));

    Write("Sprites/broken.svg", Shirt);
    // The pivot is valid, so the unknown field alone makes the whole sprite fail instead of being
    // skipped.
    Write("Sprites/broken.svg.json", R"({"Pivot": [0.5, 0], "Pivott": 1})");
    std::string error;
    EXPECT_FALSE(Sprite::Load("Sprites/broken.svg", error));
    EXPECT_EQ(error, "Sprites/broken.svg.json: Pivott: expected a known field name");
}

TEST_F(SpriteTest, ABitmapSpriteKeepsItsOwnRaster) {
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(pixels.get(), nullptr, SDL_MapRGBA(pixels->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(pixels.get(), (root / "Sprites" / "tile.png").c_str()), 0);
    Sprite sprite = Sprite::Load("Sprites/tile.png");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite.IsVector());
    EXPECT_EQ(sprite.WorldSize(), (Vector2{0.64f, 0.32f}));
    // Scaling by 3 would make 192 pixels, but a bitmap comes back at its own 64, so the caller has
    // to do the scaling.
    SurfacePtr raster = sprite.Rasterize(SpriteTransform::Scale(3.0f));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->w, 64);
    const auto* first = static_cast<const Uint8*>(raster->pixels);
    // Byte 1 is the green of the first pixel. PNG is lossless, so the exact value has to return.
    EXPECT_EQ(first[1], 200);
}

TEST_F(SpriteTest, MissingOrUnreadableSpritesFailWithTheirPathAndTemplatesSayWhere) {
    // This file exists, so its failure comes from the extension and not from a missing file.
    Write("Sprites/notes.txt", "hello");
    Write("Sprites/garbage.svg", "this is not an image");
    std::string error;
    EXPECT_FALSE(Sprite::Load("Sprites/missing.svg", error));
    EXPECT_EQ(error, "Sprites/missing.svg: sprite file not found");
    EXPECT_FALSE(Sprite::Load("Sprites/notes.txt", error));
    EXPECT_EQ(error, "Sprites/notes.txt: expected an .svg or .png sprite");
    EXPECT_FALSE(Sprite::Load("Sprites/garbage.svg", error));
    // Only the start of the message is compared, as the decoder's own words may follow it.
    EXPECT_EQ(error.rfind("Sprites/garbage.svg: cannot decode the image", 0), 0u) << error;
    for (const char* empty : {"Sprites/empty.png", "Sprites/empty.svg"}) {
        Write(empty, "");
        EXPECT_FALSE(Sprite::Load(empty, error));
        EXPECT_EQ(error.rfind(std::string(empty) + ": cannot decode the image", 0), 0u) << error;
    }

    // The capture has to exist before the load. Without an error argument, Load reports the
    // failure to the log instead.
    LogCapture log;
    EXPECT_FALSE(Sprite::Load("../outside.svg"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "../outside.svg: sprite file not found"));

    Json field = "Sprites/missing.svg";
    Sprite target;
    LoadContext ctx("templates/Items/Shirt.json");
    // The pushed name shows up in the message between the document's path and the reason, which
    // tells a template's author which field failed.
    ctx.Push("Sprite");
    FieldTraits<Sprite>::Load(field, target, ctx);
    EXPECT_EQ(ctx.Error(),
              "templates/Items/Shirt.json: Sprite: expected a sprite (Sprites/missing.svg: sprite "
              "file not found)");
    // The failed load leaves the target empty, and an empty sprite is dumped as null.
    EXPECT_EQ(FieldTraits<Sprite>::Dump(target), Json(nullptr));
}
