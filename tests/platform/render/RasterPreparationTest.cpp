// Rasters made ahead of time on the background thread, and rasters standing in for a sprite
// whose size is changing: what is drawn once everything holds still is the same as without
// either, and the frames of a change make no rasters of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/render/RasterWorker.h"
#include "tests/platform/render/RenderFixture.h"

using namespace Engine;
using Testing::RenderFixture;

namespace {

// Used for the screen, the render targets and every Build here, which have to agree for the
// rasters and pixels to be comparable.
constexpr int Width = 540;
constexpr int Height = 960;

// A renderer on an image of its own.
struct Target {
    Target() {
        std::string error;
        Offscreen = OffscreenTarget::Create(Width, Height, error);
        EXPECT_TRUE(Offscreen) << error;
        Draw = std::make_unique<Renderer>(Offscreen->Renderer(), Offscreen->Surface());
    }
    // The error text is dropped; if no surface comes back, SamePixels reports a difference.
    SurfacePtr Pixels() const {
        std::string error;
        return Draw->ReadPixels(error);
    }
    // Declared before Draw, which is built on its renderer and surface: members are destroyed in
    // reverse order, so Draw goes first.
    std::unique_ptr<OffscreenTarget> Offscreen;
    std::unique_ptr<Renderer> Draw;
};

// Two missing surfaces count as different, so a failed read cannot pass for a match. Both images
// are taken to have four bytes per pixel.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        // Compares row by row, since a row may be padded: the pitch can be larger than the 540 * 4
        // = 2160 bytes of pixels, and the padding has no defined content.
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class RasterPreparation : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Screen::SetSize(Width, Height);
        Content::SetRoot(LUGORA_SOURCE_DIR "/content");
        items = Content::List("Sprites/Items", ".svg");
        // RandomBoard takes a remainder by the number of items, so an empty list must stop the
        // test before its body runs.
        ASSERT_FALSE(items.empty());
    }

    // Shipped item sprites at random places, turns, sizes and tints, seen by a camera of a
    // random size.
    void RandomBoard(std::mt19937& random) {
        // Removes the previous board together with its camera, so a new one is made each time.
        Scene::Active().Clear();
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        MakeCamera(3.0f + 4.0f * unit(random));
        for (int i = 0; i < 10; ++i) {
            SpriteRenderer* sprite = MakeSprite("Item", "x", {0, 0, 0}, i % 3);
            sprite->Sprite = Sprite::Load(items[random() % items.size()]);
            Transform& t = sprite->GetTransform();
            t.SetPosition({-2.5f + 5.0f * unit(random), -4.0f + 8.0f * unit(random), 0.0f});
            // About one in three stays upright, so both turned and unturned rasters occur on the
            // boards.
            t.SetEulerZ(random() % 3 == 0 ? 0.0f : 360.0f * unit(random));
            const float scale = 0.5f + unit(random);
            t.SetLocalScale({scale, scale, 1.0f});
            if (random() % 3 == 0) {
                // The opacity stays between 0.5 and 1, because a sprite with none is not drawn at
                // all. Values in braces are evaluated left to right, which keeps the random
                // numbers in a fixed order.
                sprite->Color = {unit(random), unit(random), unit(random),
                                 0.5f + 0.5f * unit(random)};
            }
        }
    }

    std::vector<std::string> items;
};

}  // namespace

TEST_F(RasterPreparation, RastersMadeAheadAreTheOnesDrawingMakesOnRandomBoards) {
    // The fixed seed gives the same sequence on every run, and one generator runs through all
    // boards, so each board differs from the one before.
    std::mt19937 random(1224);
    for (int board = 0; board < 8; ++board) {
        SCOPED_TRACE(board);
        RandomBoard(random);
        Target ahead;
        Target plain;
        // A fresh list draws everything the way it is drawn once it holds still.
        DrawList preview;
        preview.Build(Width, Height);
        // Only makes the rasters; the drawing below uses a second list, so nothing but the
        // renderer carries over from the preview.
        ahead.Draw->Prepare(preview);

        DrawList aheadList;
        aheadList.Build(Width, Height);
        ahead.Draw->Draw(aheadList);
        DrawList plainList;
        plainList.Build(Width, Height);
        plain.Draw->Draw(plainList);

        EXPECT_EQ(ahead.Draw->ImagesMadeWhileDrawing(), 0u) << "every raster was made ahead";
        // Shows that the board does need rasters, without which the zero above would prove
        // nothing.
        EXPECT_GT(plain.Draw->ImagesMadeWhileDrawing(), 0u);
        EXPECT_TRUE(SamePixels(ahead.Pixels().get(), plain.Pixels().get()));
    }
}

TEST_F(RasterPreparation, TheHeldTextureIsTheOneASpriteHoldingStillIsDrawnWith) {
    std::mt19937 random(77);
    for (int board = 0; board < 8; ++board) {
        SCOPED_TRACE(board);
        RandomBoard(random);
        DrawList list;
        for (int frame = 0; frame < 5; ++frame) {
            // The same list is built five times with nothing moving, so the commands read below
            // are those of sprites at rest.
            list.Build(Width, Height);
        }
        // Looked up for each board, since RandomBoard has replaced the camera.
        const Camera* camera = Camera::Main();
        for (const DrawCommand& command : list.Commands()) {
            const auto* sprite = dynamic_cast<const SpriteRenderer*>(command.Source);
            ASSERT_NE(sprite, nullptr);
            Vector3 world[4];
            sprite->GetWorldCorners(world);
            Vector2 corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = camera->WorldToScreenPoint(world[i]).XY();
            }
            // Worked out from the sprite, its corners on screen and its colour alone, without the
            // list's memory of earlier frames. Preparing ahead relies on this giving the same
            // texture that drawing later asks for.
            const DrawTexture held = DrawList::HeldTexture(sprite->Sprite, corners, sprite->Color);
            EXPECT_EQ(held.Transform, command.Texture.Transform);
            EXPECT_EQ(held.Tint, command.Texture.Tint);
            EXPECT_FALSE(command.Texture.Changing);
        }
    }
}

TEST_F(RasterPreparation, AZoomAndATemplatePreparedAheadMakeNoRasterWhenTheyAppear) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const auto templates =
        std::filesystem::temp_directory_path() / ("lugora-prepare-" + std::to_string(getpid()));
    std::filesystem::create_directories(templates / "templates");
    std::error_code ec;
    // The content root moves to the temporary directory, so the sprites have to be reachable from
    // there as well. Passing an error code makes a failure return instead of throw.
    std::filesystem::create_directory_symlink(LUGORA_SOURCE_DIR "/content/Sprites",
                                              templates / "Sprites", ec);
    // The template has a scale and a tint of its own, both of which go into the raster, so
    // preparing it has to take them into account.
    std::ofstream(templates / "templates" / "Towel.json")
        << R"({"name": "Towel", "transform": {"scale": [1.2, 1.2, 1]}, "components": [)"
        << R"({"type": "SpriteRenderer", "Sprite": "Sprites/Items/towel.svg", "Color": "#FFC0C0"}]})";
    Content::SetRoot(templates);
    Target target;
    // From here on RunFrame draws with this renderer. It is a local of the test, so it is detached
    // again before it is destroyed.
    RenderSystem::Attach(target.Draw.get());
    Camera* camera = MakeCamera(5.0f)->GetComponent<Camera>();
    MakeSprite("Backdrop", "x", {0, 0, 5})->Sprite = Sprite::Load("Sprites/Items/towel.svg");
    FrameLoop::RunFrame();
    // The first frame has to make the backdrop's raster, so the count starts above zero and only
    // its growth matters.
    const size_t before = target.Draw->ImagesMadeWhileDrawing();
    ASSERT_GT(before, 0u);

    const TemplateRef towel{"templates/Towel.json"};
    // A raster fits one size and one turn, so the camera size 4.2 and the 37 degrees must match
    // what is set and instantiated just below.
    RenderSystem::PrepareCameraSize(4.2f);
    RenderSystem::PrepareTemplate(towel, 37.0f, 4.2f);
    camera->OrthographicSize = 4.2f;
    GameObject* shown = Instantiate(towel, {1.0f, 2.0f, 0.0f}, Quaternion::EulerZ(37.0f));
    ASSERT_NE(shown, nullptr);
    // Several frames, so that the sprites come to rest at the new zoom and are drawn from their
    // exact rasters, which is when a missing one would be made.
    for (int frame = 0; frame < 6; ++frame) {
        FrameLoop::RunFrame();
    }
    EXPECT_EQ(target.Draw->ImagesMadeWhileDrawing(), before)
        << "the zoomed backdrop and the new towel were both made ahead";

    // The same scene drawn from nothing looks the same.
    SurfacePtr prepared = target.Pixels();
    Target fresh;
    DrawList list;
    list.Build(Width, Height);
    fresh.Draw->Draw(list);
    EXPECT_TRUE(SamePixels(prepared.get(), fresh.Pixels().get()));
    RenderSystem::Attach(nullptr);
    // Removes the link itself and does not follow it, so the real sprites stay.
    std::filesystem::remove_all(templates);
}

TEST_F(RasterPreparation, ARasterMadeAheadWaitsLongerForItsSpriteThanOneNoLongerDrawn) {
    Target target;
    RenderSystem::Attach(target.Draw.get());
    MakeCamera(5.0f);
    SpriteRenderer* item = MakeSprite("Item", "x", {0, 0, 0});
    item->Sprite = Sprite::Load(items.front());
    DrawList preview;
    preview.Build(Width, Height);
    target.Draw->Prepare(preview);
    // Hidden before any frame has run, so the raster is prepared but not yet drawn.
    item->GetGameObject()->SetActive(false);
    // Longer than a drawn texture is kept unused (a second and a half).
    for (int frame = 0; frame < 120; ++frame) {
        // At 60 frames a second, 120 frames are two seconds.
        FrameLoop::RunFrame();
    }
    item->GetGameObject()->SetActive(true);
    FrameLoop::RunFrame();
    // Still zero after the sprite has been drawn, so the prepared raster was kept all that time.
    EXPECT_EQ(target.Draw->ImagesMadeWhileDrawing(), 0u);
    RenderSystem::Attach(nullptr);
}

TEST_F(RasterPreparation, ASpriteGrowingInIsDrawnFromARasterItAlreadyHas) {
    Target target;
    RenderSystem::Attach(target.Draw.get());
    MakeCamera(5.0f);
    SpriteRenderer* item = MakeSprite("Item", "x", {0, 0, 0});
    item->Sprite = Sprite::Load(items.front());
    FrameLoop::RunFrame();  // drawn once at its full size
    const size_t before = target.Draw->ImagesMadeWhileDrawing();
    for (int frame = 1; frame <= 12; ++frame) {
        // Runs from 0.175 in the first frame to 1 in the twelfth, the size already drawn above, so
        // the existing raster is never too small.
        const float scale = 0.1f + 0.9f * static_cast<float>(frame) / 12.0f;
        item->GetTransform().SetLocalScale({scale, scale, 1.0f});
        FrameLoop::RunFrame();
    }
    EXPECT_EQ(target.Draw->ImagesMadeWhileDrawing(), before)
        << "growing up to the size it had, it needs no raster of its own";
    for (int frame = 0; frame < 4; ++frame) {
        FrameLoop::RunFrame();
    }
    SurfacePtr settled = target.Pixels();
    // A new renderer has no rasters to reuse, so it shows what the scene looks like when each one
    // is made exactly.
    Target fresh;
    DrawList list;
    list.Build(Width, Height);
    fresh.Draw->Draw(list);
    EXPECT_TRUE(SamePixels(settled.get(), fresh.Pixels().get()))
        << "once still it is drawn from its exact raster again";
    RenderSystem::Attach(nullptr);
}

TEST(RasterWorker, JobsRunAheadOrWhenWaitedForAndTheirImagesAreTakenOnce) {
    // Returns a job rather than an image. The width is captured by value because the job runs
    // later, and it marks which job an image came from.
    auto image = [](int width) {
        return [width] {
            return SurfacePtr(
                SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32));
        };
    };
    std::vector<std::uint64_t> tickets;
    {
        RasterWorker worker;
        for (int width = 1; width <= 20; ++width) {
            tickets.push_back(worker.Submit(image(width)));
        }
        SurfacePtr last = worker.Wait(tickets.back());
        ASSERT_TRUE(last);
        EXPECT_EQ(last->w, 20);
        // The first Wait handed the image over, so the same ticket now gives null.
        EXPECT_EQ(worker.Wait(tickets.back()), nullptr) << "taken already";
        size_t taken = 1;
        // An image can be collected by TakeFinished or by Wait, depending on how far the worker
        // has got. Counting both ways must come to 20: a lost image would leave the count short,
        // and one handed out twice would push it over.
        while (taken < tickets.size()) {
            for (auto& [ticket, surface] : worker.TakeFinished()) {
                ASSERT_TRUE(surface);
                // Tickets are numbered in a row, so the distance from the first gives the width:
                // the third ticket is 2 further on and has width 3.
                EXPECT_EQ(surface->w, static_cast<int>(ticket - tickets.front()) + 1);
                ++taken;
            }
            for (std::uint64_t ticket : tickets) {
                if (SurfacePtr waited = worker.Wait(ticket)) {
                    ++taken;
                }
            }
        }
        EXPECT_EQ(taken, tickets.size());
        worker.Submit(image(5));
        worker.Submit(image(6));
    }  // leaving with jobs queued drops them
}

// A control that pulses on and on pauses for a few frames at every turn; once it has swelled
// to its largest it is drawn from the rasters it has, and when it stops it is drawn exactly.
TEST_F(RasterPreparation, ASpritePulsingOnAndOnMakesNoRasterAtItsTurns) {
    Target target;
    RenderSystem::Attach(target.Draw.get());
    Canvas* canvas = MakeCanvas("Canvas");
    Image* button = MakeImage("Button", canvas->GetGameObject(), {400, 150}, {180, 191});
    button->Sprite = Sprite::Load("Sprites/UI/round_green.svg");
    // With the pivot in the middle the button swells around its centre, and the icon, being its
    // child, is scaled along with it.
    button->GetGameObject()->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    Image* icon = MakeImage("Icon", button->GetGameObject(), {38, 52}, {104, 104});
    icon->Sprite = Sprite::Load("Sprites/UI/icon_hint.svg");
    // The hint control's swell: a fast sine, followed smoothly.
    float scale = 1.0f;
    const auto pulse = [&] {
        // Shifts the sine from -1 to 1 into 0 to 1. At 15 radians a second one swing takes about
        // 0.42 seconds, or 25 frames at 60 a second.
        const float t = (std::sin(Time::GameTime() * 15.0f) + 1.0f) * 0.5f;
        // Closes 5% of the gap to the target in a frame of 1/60 second, for example from 1 to 1.02
        // when the target is 1.4. The scale thus lags behind and swings less than the full 0.6 to
        // 1.4. It is captured by reference, so it carries on from call to call.
        scale = Mathf::Lerp(scale, Mathf::Lerp(0.6f, 1.4f, t), 3.0f * Time::DeltaTime());
        button->GetTransform().SetLocalScale({scale, scale, 1.0f});
        FrameLoop::RunFrame();
    };
    // Nearly five swings, enough to have reached the largest size before the count is taken.
    for (int frame = 0; frame < 120; ++frame) {
        pulse();
    }
    const size_t warm = target.Draw->ImagesMadeWhileDrawing();
    for (int frame = 0; frame < 300; ++frame) {
        pulse();
    }
    EXPECT_EQ(target.Draw->ImagesMadeWhileDrawing(), warm) << "five seconds of pulse";

    // The pulse is no longer called, so the scale keeps its last value, for longer than the short
    // pauses at the turns.
    for (int frame = 0; frame < 40; ++frame) {
        FrameLoop::RunFrame();  // at rest
    }
    SurfacePtr settled = target.Pixels();
    Target fresh;
    // The list below is built outside the frame loop, so the canvases are brought up to date by
    // hand first.
    Canvas::ForceUpdateCanvases();
    DrawList list;
    list.Build(Width, Height);
    fresh.Draw->Draw(list);
    EXPECT_TRUE(SamePixels(settled.get(), fresh.Pixels().get()))
        << "at rest it is drawn from its exact raster";
    RenderSystem::Attach(nullptr);
}
