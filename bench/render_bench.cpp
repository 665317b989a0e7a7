// Drawing one busy 1080 x 1920 frame: 300 sprites (a background, bags, items, some turned
// and tinted like a level in play) and 50 canvas widgets (sliced buttons, texts, panels).
// Measured: building the draw list (with the canvases' layout pass), and building it and
// rendering it in software, against the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace {

using namespace Engine;

// The two benchmarks lay out, build and draw at this one size, so their figures describe the same
// frame.
constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int Sprites = 300;
constexpr int Widgets = 50;
constexpr double FrameBudgetMs = 1000.0 / 60.0;

// Sets both anchors to the parent's (0, 0) corner, so the position is an offset from that corner.
// It adds the RectTransform itself, so call it once on an object that has none.
RectTransform* Place(GameObject* object, Vector2 position, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Empties the active scene before filling it, so it can run again for each benchmark run without
// objects piling up. The content root is set before the first listing or sprite load, because
// those paths are relative to it.
void BuildScene() {
    Log::SetEcho(false);
    Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    Screen::SetSize(Width, Height);
    Scene::Active().Clear();
    // The fixed seed gives every run the same positions and angles, which keeps timings
    // comparable.
    Random::InitState(7);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<Camera>()->OrthographicSize = 5.0f;

    // The fallback also keeps the modulo by items.size() below from dividing by zero.
    std::vector<std::string> items = Content::List("Sprites/Items", ".svg");
    if (items.empty()) {
        items = {"Sprites/Demo/suitcase.svg"};
    }
    GameObject* board = GameObject::Create("Board");
    auto sprite = [&](const std::string& path, Vector3 position, int order) {
        GameObject* object = GameObject::Create("Sprite", board);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->Sprite = Sprite::Load(path);
        renderer->SortingOrder = order;
        return renderer;
    };
    sprite("Sprites/Demo/background.svg", {0.0f, 0.0f, 10.0f}, -10);
    for (int i = 0; i < 12; ++i) {
        sprite("Sprites/Demo/suitcase.svg",
               {Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f), 0.0f}, -2);
    }
    // Starts at 13 because one background and twelve bags already exist: 1 + 12 + 287 items make
    // 300 sprites.
    for (int i = 13; i < Sprites; ++i) {
        // Each item gets its own depth, from -0.0065 at i = 13 to -0.1495 at i = 299, though all
        // share sorting order 0.
        SpriteRenderer* item =
            sprite(items[static_cast<size_t>(i) % items.size()],
                   {Random::Range(-2.6f, 2.6f), Random::Range(-4.5f, 4.5f), -0.0005f * i}, 0);
        if (i % 3 == 0) {
            item->GetTransform().SetEulerZ(Random::Range(0.0f, 360.0f));
        }
        // Multiples of 8 turn opaque green, the other multiples of 4 a red with alpha 0.8. Item 24
        // is both turned and tinted, item 20 only tinted.
        if (i % 4 == 0) {
            item->Color =
                i % 8 == 0 ? Color{0.12f, 0.47f, 0.11f, 1.0f} : Color{1.0f, 0.0f, 0.1f, 0.8f};
        }
    }

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < Widgets; ++i) {
        GameObject* widget = GameObject::Create("Widget", canvas);
        // Four columns, 250 apart, with the row from integer division: widget 49 lands in column
        // 1, row 12, at (310, 1780). The 220 by 110 size leaves gaps of 30 both ways.
        const Vector2 position{60.0f + static_cast<float>(i % 4) * 250.0f,
                               100.0f + static_cast<float>(i / 4) * 140.0f};
        Place(widget, position, {220.0f, 110.0f});
        // Each five widgets give two sliced buttons, two texts and one panel, so 50 make 20, 20
        // and 10.
        if (i % 5 < 2) {
            auto* image = widget->AddComponent<Image>();
            image->Sprite = Sprite::Load("Sprites/Demo/button.svg");
            image->Type = ImageType::Sliced;
        } else if (i % 5 < 4) {
            auto* text = widget->AddComponent<Text>();
            text->SetText("Level " + std::to_string(i + 1));
            text->FontSize = 48;
            text->Alignment = TextAnchor::MiddleCenter;
            // Half of the texts are outlined: widget 2 is, widget 3 is not.
            text->OutlineWidth = i % 2 == 0 ? 4.0f : 0.0f;
        } else {
            widget->AddComponent<Image>()->Color = {1.0f, 1.0f, 1.0f, 0.6f};
        }
    }
}

// Runs `frame` once per iteration and reports its time as a share of the frame budget.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
    double spentMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        spentMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    // Mean frame time over the budget: 10 frames taking 50 ms average 5 ms, a share of 0.3.
    state.counters["budget_share"] =
        spentMs / static_cast<double>(state.iterations()) / FrameBudgetMs;
}

// The list lives outside the timed loop and is rebuilt in place each frame. No frame runs
// beforehand, so first-build costs are timed too.
void BM_DrawListBuild(benchmark::State& state) {
    BuildScene();
    DrawList list;
    TimeFrames(state, [&] {
        Canvas::ForceUpdateCanvases();
        list.Build(Width, Height);
        // Makes the result count as used, so the compiler cannot discard the work being timed.
        benchmark::DoNotOptimize(list.Commands().data());
    });
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    Scene::Active().Clear();
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame(benchmark::State& state) {
    BuildScene();
    std::string error;
    auto target = OffscreenTarget::Create(Width, Height, error);
    if (!target) {
        // SkipWithError only marks the run as failed; the return is what keeps the missing target
        // from being used.
        state.SkipWithError(error.c_str());
        return;
    }
    // Composed straight into the image (a frame at rest), or every part blitted by SDL's
    // software renderer (what a frame with something turning or stretching costs).
    const bool compose = state.range(0) != 0;
    // The null surface selects the blitting route. The renderer is declared after the target it
    // draws to, so it is destroyed first.
    Renderer renderer(target->Renderer(), compose ? target->Surface() : nullptr);
    DrawList list;
    auto frame = [&] {
        Canvas::ForceUpdateCanvases();
        list.Build(Width, Height);
        renderer.Draw(list);
    };
    // Rasters and textures are made on the first frames, as when a level appears.
    frame();
    TimeFrames(state, frame);
    state.counters["textures"] = static_cast<double>(renderer.TextureCount());
    // Reports the route the last frame really took, to be checked against the requested argument.
    state.counters["composed"] = renderer.LastFrameComposed() ? 1.0 : 0.0;
    Scene::Active().Clear();
}
BENCHMARK(BM_SoftwareFrame)->ArgName("composed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
