#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/RectMask2D.h"
#include "platform/render/Text.h"
#include "tests/platform/render/RenderFixture.h"

using namespace Engine;
using Testing::ColorNear;
using Testing::RenderFixture;

namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};
const Color White{1, 1, 1, 1};

}  // namespace

TEST_F(RenderFixture, SoftwareRenderingLayersTintsAndTurnsSprites) {
    Screen::SetSize(200, 200);
    Camera* camera = MakeCamera(1.0f)->GetComponent<Camera>();  // 100 pixels per unit
    camera->BackgroundColor = White;
    MakeSprite("Bag", "red", {-0.25f, 0.0f, 0.0f}, -2);
    MakeSprite("Item", "blue", {0.25f, 0.0f, 0.0f}, 0);
    SpriteRenderer* tinted = MakeSprite("Tinted", "white", {0.0f, 0.75f, 0.0f}, 0);
    tinted->Color = {0.0f, 1.0f, 0.0f, 0.5f};
    SpriteRenderer* turned = MakeSprite("Turned", "green", {0.0f, -0.75f, 0.0f}, 0);
    turned->GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});
    turned->GetTransform().SetEulerZ(45.0f);

    for (bool compose : {true, false}) {
        SCOPED_TRACE(compose ? "composed into the image" : "blitted by the software renderer");
        SurfacePtr frame = RenderFrame(compose);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->w, 200);
        EXPECT_EQ(frame->h, 200);
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 40, 100), Red)) << "the bag alone";
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 100, 100), Blue)) << "the item covers the bag";
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 170, 100), Blue));
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 5, 100), White)) << "background";
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 100, 190), {0.5f, 1.0f, 0.5f, 1.0f}, 0.02f))
            << "half-transparent tint";
        // A 40 px square turned by 45 degrees reaches 28 px from its centre along the axes,
        // where an unturned one would stop at 20.
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 100 + 25, 25), Green, 0.1f));
        EXPECT_TRUE(ColorNear(PixelAt(frame.get(), 100 + 17, 25 + 17), White, 0.1f))
            << "the turned corner is gone";
    }

    // While the square keeps turning and the tint keeps fading, it is drawn from a plain
    // raster turned and tinted by the renderer; the picture is the same.
    std::string error;
    auto target = OffscreenTarget::Create(200, 200, error);
    ASSERT_TRUE(target) << error;
    Renderer renderer(target->Renderer(), target->Surface());
    DrawList list;
    for (int frame = 0; frame < 4; ++frame) {
        turned->GetTransform().SetEulerZ(42.0f + static_cast<float>(frame));
        tinted->Color.a = 0.47f + 0.01f * static_cast<float>(frame);
        list.Build(200, 200);
        renderer.Draw(list);
    }
    EXPECT_TRUE(renderer.LastFrameComposed()) << "a turning sprite is composed as well";
    SurfacePtr moving = renderer.ReadPixels(error);
    ASSERT_TRUE(moving) << error;
    EXPECT_TRUE(ColorNear(PixelAt(moving.get(), 100 + 25, 25), Green, 0.1f));
    EXPECT_TRUE(ColorNear(PixelAt(moving.get(), 100 + 17, 25 + 17), White, 0.1f));
    EXPECT_TRUE(ColorNear(PixelAt(moving.get(), 100, 190), {0.5f, 1.0f, 0.5f, 1.0f}, 0.02f));
    EXPECT_TRUE(ColorNear(PixelAt(moving.get(), 100, 100), Blue));
}

TEST_F(RenderFixture, CanvasImagesFillSliceAndClip) {
    Screen::SetSize(400, 400);
    MakeCamera()->GetComponent<Camera>()->BackgroundColor = White;
    GameObject* canvas = MakeCanvas("Canvas")->GetGameObject();
    // 400 px on a 1080-wide reference: one canvas unit is 0.37 px; work in screen pixels instead.
    canvas->GetComponent<CanvasScaler>()->ReferenceResolution = {400.0f, 400.0f};

    Image* bar = MakeImage("Bar", canvas, {0, 300}, {200, 50}, Blue);
    bar->Type = ImageType::Filled;
    bar->FillMethod = FillMethod::Horizontal;
    bar->FillAmount = 0.25f;

    Image* pie = MakeImage("Pie", canvas, {250, 250}, {100, 100}, Red);
    pie->Type = ImageType::Filled;
    pie->FillMethod = FillMethod::Radial360;
    pie->FillOrigin = Image::RadialOriginTop;
    pie->FillClockwise = true;
    pie->FillAmount = 0.25f;

    Image* frame = MakeImage("Frame", canvas, {0, 0}, {300, 200});
    frame->Sprite = Sprite::Load("Sprites/frame.svg");
    frame->Type = ImageType::Sliced;

    Image* viewport = MakeImage("Viewport", canvas, {320, 0}, {60, 60}, Blue);
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    MakeImage("Overflow", viewport->GetGameObject(), {0, 0}, {200, 200}, Green);

    SurfacePtr pixels = RenderFrame();
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 25, 325), Blue)) << "the filled quarter";
    // The sliced frame is made at its size in one piece; the other parts are plain copies.
    pie->SetEnabled(false);
    SurfacePtr composed = RenderFrame();
    ASSERT_TRUE(composed);
    for (Vector2 p : {Vector2{10, 100}, Vector2{290, 100}, Vector2{150, 190}, Vector2{30, 100},
                      Vector2{150, 30}, Vector2{350, 30}, Vector2{350, 100}, Vector2{25, 325},
                      Vector2{75, 325}}) {
        EXPECT_TRUE(ColorNear(PixelAt(composed.get(), static_cast<int>(p.x), static_cast<int>(p.y)),
                              PixelAt(pixels.get(), static_cast<int>(p.x), static_cast<int>(p.y))))
            << "at " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 75, 325), White)) << "beyond the fill";
    // A clockwise quarter from the top covers the top-right part of the square.
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 330, 330), Red));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 270, 330), White));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 330, 270), White));
    // The 20 px border keeps its width on a 300 x 200 frame; the middle stretches.
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 10, 100), Red));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 290, 100), Red));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 150, 190), Red));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 30, 100), White));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 150, 30), White));
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 350, 30), Green)) << "inside the mask";
    EXPECT_TRUE(ColorNear(PixelAt(pixels.get(), 350, 100), White)) << "clipped by the mask";
}

TEST_F(RenderFixture, TextDrawsInsideItsRectangleAtTheScreensPixelSize) {
    Screen::SetSize(540, 960);
    MakeCamera()->GetComponent<Camera>()->BackgroundColor = White;
    GameObject* canvas = MakeCanvas("Canvas")->GetGameObject();  // scale 0.5
    RectTransform* rect = MakeRect("Label", canvas, {100, 800}, {800, 200});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetText("Level 12");
    text->FontSize = 100;
    text->Color = Color::Black();
    text->Alignment = TextAnchor::MiddleCenter;

    SurfacePtr pixels = RenderFrame();
    ASSERT_TRUE(pixels);
    ASSERT_NE(text->LastImage(), nullptr);
    EXPECT_EQ(text->LastImage()->LineCount, 1);
    EXPECT_NEAR(text->LastImage()->Height, 50 * 1.3, 50 * 0.3)
        << "a 100-unit font is 50 px on a half-size canvas";
    int dark = 0;
    int outside = 0;
    for (int y = 0; y < pixels->h; ++y) {
        for (int x = 0; x < pixels->w; ++x) {
            if (PixelAt(pixels.get(), x, y).r < 0.5f) {
                const bool inside = x >= 50 && x < 450 && y >= 400 && y < 500;
                (inside ? dark : outside) += 1;
            }
        }
    }
    EXPECT_GT(dark, 500);
    EXPECT_EQ(outside, 0);
}

// A sprite growing in, or turning, is drawn from a raster at a near scale, stretched and
// turned: composed into the image, it looks as the software renderer's copy does.
TEST_F(RenderFixture, GrowingAndTurningSpritesAreComposedLikeTheRenderersCopies) {
    Screen::SetSize(200, 200);
    MakeCamera(1.0f)->GetComponent<Camera>()->BackgroundColor = White;
    MakeSprite("Bag", "red", {-0.3f, 0.0f, 0.0f}, -2);
    SpriteRenderer* growing = MakeSprite("Growing", "frame", {0.2f, 0.1f, 0.0f}, 0);
    growing->Color = {0.2f, 0.4f, 1.0f, 0.8f};
    std::string error;
    auto composedTarget = OffscreenTarget::Create(200, 200, error);
    auto blittedTarget = OffscreenTarget::Create(200, 200, error);
    ASSERT_TRUE(composedTarget && blittedTarget) << error;
    Renderer composing(composedTarget->Renderer(), composedTarget->Surface());
    Renderer blitting(blittedTarget->Renderer(), nullptr);
    DrawList list;
    for (int frame = 0; frame < 16; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float scale = 0.35f + 0.045f * static_cast<float>(frame);
        growing->GetTransform().SetLocalScale({scale, scale, 1.0f});
        // Grows upright first, then turns as a bag does when it lands.
        growing->GetTransform().SetEulerZ(frame < 8 ? 0.0f : 3.0f * static_cast<float>(frame - 7));
        list.Build(200, 200);
        composing.Draw(list);
        blitting.Draw(list);
        EXPECT_TRUE(composing.LastFrameComposed());
        SurfacePtr composed = composing.ReadPixels(error);
        SurfacePtr blitted = blitting.ReadPixels(error);
        ASSERT_TRUE(composed && blitted) << error;
        // Upright, the filters round apart by a step or two at most. Turned, the renderer's
        // copy loses up to a pixel or two of the outline (it turns a scratch image and rounds
        // where it lands): every pixel must then match one of the other picture's within two
        // pixels of it. Anything more is a fault.
        const bool turned = frame >= 8;
        const int reach = turned ? 2 : 0;
        int apart = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Color a = PixelAt(composed.get(), x, y);
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy) {
                    for (int dx = -reach; dx <= reach && !near; ++dx) {
                        const int bx = std::clamp(x + dx, 0, 199), by = std::clamp(y + dy, 0, 199);
                        near = ColorNear(a, PixelAt(blitted.get(), bx, by), 0.3f);
                    }
                }
                apart += !near;
            }
        }
        EXPECT_LT(apart, 40) << "pixels of 40000 that differ";
    }
    EXPECT_GT(composing.TextureCount(), 0u);
}
