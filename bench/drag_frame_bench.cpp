// One frame of the busiest shipped level while the player drags an item across its bags: the
// pick-up, the moves (each re-tests the whole board and recolours it) and the release (which
// re-tests again with sound and touch feedback), run through the real gameplay controller on a
// headless scene without drawing. Reported as the mean and the slowest frame, and as a share of
// the 16.7 ms frame budget; the target for a dragging frame is 0.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gameplay/GameRoot.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/LevelSpawner.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"

namespace {

using Engine::Vector2;
using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetMs = 1000.0 / 60.0;
constexpr double TargetMs = 0.5;
// Frames of one gesture: down, moves there and back, up where it started.
constexpr int GestureFrames = 60;

// The root with the scene's references and nothing else.
class BenchRoot : public Main::GameRoot {
public:
    void StartLastLevel() override {}
    void StartLevel(int) override {}
    void Awake() override { Instance = this; }
    void Fields(Engine::FieldVisitor& v) override {
        v.Field("_mainCamera", _mainCamera);
        v.Field("_levelsManager", _levelsManager);
        v.Field("_gameplayController", _gameplayController);
    }
};
LUGORA_REGISTER_COMPONENT(BenchRoot);

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "drag_frame_bench: %s\n", message.c_str());
    std::exit(1);
}

struct DragScene {
    Gameplay::GameplayController* Controller = nullptr;
    Gameplay::Levels::LevelSpawner* Spawner = nullptr;
    Engine::Camera* Camera = nullptr;
    int LevelIndex = -1;
    size_t ItemCount = 0;
    Vector2 Start;  // where the dragged item lies
    Vector2 Far;    // the far side of the bags

    DragScene() {
        Engine::Log::SetEcho(false);
        Engine::Prefs::UseMemory();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
        std::string error;
        const auto levels = Engine::Records::LoadAll<Gameplay::Levels::Level>("Levels", error);
        if (levels.empty()) {
            Fail("the shipped levels do not load: " + error);
        }
        const auto* busiest = *std::max_element(levels.begin(), levels.end(), [](auto* a, auto* b) {
            return a->ItemsToSpawn.size() < b->ItemsToSpawn.size();
        });
        LevelIndex = busiest->LevelIndex;
        const Engine::Json scene = Engine::Json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera"}]},
            {"name": "Levels", "components": [{"type": "LevelsManager"}]},
            {"name": "Root", "components": [{"type": "BenchRoot",
                "_mainCamera": {"ref": "Main Camera", "component": "Camera"},
                "_levelsManager": {"ref": "Levels", "component": "LevelsManager"},
                "_gameplayController": {"ref": "Gameplay", "component": "GameplayController"}}]},
            {"name": "Board", "components": [{"type": "LevelSpawner",
                "_mainCamera": {"ref": "Main Camera", "component": "Camera"},
                "_levelsManager": {"ref": "Levels", "component": "LevelsManager"}}]},
            {"name": "Gameplay", "components": [{"type": "GameplayController",
                "_levelSpawner": {"ref": "Board", "component": "LevelSpawner"}}]}]})");
        if (!Engine::SceneLoader::LoadSceneJson(scene, "drag.json", error)) {
            Fail(error);
        }
        Engine::Scene& active = Engine::Scene::Active();
        Controller = active.FindObjectOfType<Gameplay::GameplayController>();
        Spawner = active.FindObjectOfType<Gameplay::Levels::LevelSpawner>();
        Camera = active.FindObjectOfType<Engine::Camera>();
        Controller->StartGame(LevelIndex);
        Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + 8.0);
        ItemCount = Spawner->SpawnedItems().size();
        const Gameplay::WorldItem* item = nullptr;
        for (const auto& candidate : Spawner->SpawnedItems()) {
            if (candidate && candidate->CanBeMoved) {
                item = candidate.Get();
                break;
            }
        }
        if (!item || !Spawner->MainBag()) {
            Fail("level " + std::to_string(LevelIndex) + " has no board to drag on");
        }
        Start = item->GetTransform().Position().XY();
        // Through the main bag to beyond its middle, mirrored: every bag and item on the way.
        const Vector2 bag = Spawner->MainBag()->GetTransform().Position().XY();
        Far = {2.0f * bag.x - Start.x, 2.0f * bag.y - Start.y};
    }

    Vector2 Screen(Vector2 world) const {
        return Camera->WorldToScreenPoint({world.x, world.y, 0}).XY();
    }

    // Queues the pointer event of frame `frame` of the gesture.
    void QueueGesture(int frame) const {
        if (frame == 0) {
            Engine::Input::QueuePointerDown(Screen(Start));
        } else if (frame == GestureFrames - 1) {
            Engine::Input::QueuePointerUp(Screen(Start));
        } else {
            // Out to the far side in the first half, back in the second: the last move is at
            // the start again, so that the release leaves the item there for the next press.
            const float half = (GestureFrames - 2) / 2.0f;
            const float t = frame <= half ? frame / half : (GestureFrames - 2 - frame) / half;
            Engine::Input::QueuePointerMove(Screen(Vector2::Lerp(Start, Far, t)));
        }
    }
};

const DragScene& Scene() {
    static const DragScene scene;
    return scene;
}

void DraggingFrame(benchmark::State& state) {
    const DragScene& scene = Scene();
    double totalMs = 0.0, worstMs = 0.0;
    int frame = 0;
    int held = 0;
    for (auto _ : state) {
        scene.QueueGesture(frame);
        const auto begin = Clock::now();
        Engine::FrameLoop::RunFrame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        held += scene.Controller->Dragging() ? 1 : 0;
        frame = (frame + 1) % GestureFrames;
    }
    // Every frame but the release holds the item; anything else measured idle frames.
    if (held != static_cast<int>(state.iterations()) / GestureFrames * (GestureFrames - 1)) {
        state.SkipWithError("the item was not held through the gesture");
        return;
    }
    if (scene.Controller->Finished() || scene.Spawner->SpawnedItems().size() != scene.ItemCount) {
        state.SkipWithError("the gesture changed the board; the frames measured other work");
        return;
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.SetLabel("level " + std::to_string(scene.LevelIndex));
    state.counters["items"] = static_cast<double>(scene.ItemCount);
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["frame_budget_pct"] = 100.0 * meanMs / FrameBudgetMs;
    state.counters["within_target"] = meanMs <= TargetMs ? 1 : 0;
}

// Whole gestures, so that every frame kind (down, moves, up) is in the mean in its share.
BENCHMARK(DraggingFrame)->Unit(benchmark::kMicrosecond)->Iterations(GestureFrames * 100);

}  // namespace
