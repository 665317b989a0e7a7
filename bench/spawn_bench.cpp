// The frames in which the busiest shipped level appears on the board: from the end of its
// 0.5 s wait, the bags dropping in and every item popping in, until the board has been still
// for a while. The shipped game scene runs as in the window (540 x 960, drawn in software
// every frame) and as headless runs go (not drawn). Reported: the costliest of those frames
// (the spawn frame), their 99th percentile, and the costliest frame of the wait before them
// (the level's start, which writes the saved progress), against the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameRoot.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/Level.h"
#include "gameplay/levels/LevelSpawner.h"
#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/applovin/MaxOverlay.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"

namespace {

constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;
// From the start of the level until its last item has popped in and held still.
constexpr double SpawnSeconds = 2.0;
constexpr double FrameBudgetMs = 1000.0 / 60.0;

int BusiestLevelIndex() {
    std::string error;
    const auto levels = Engine::Records::LoadAll<Gameplay::Levels::Level>("Levels", error);
    if (levels.empty()) {
        return -1;
    }
    return (*std::max_element(
                levels.begin(), levels.end(),
                [](auto* a, auto* b) { return a->ItemsToSpawn.size() < b->ItemsToSpawn.size(); }))
        ->LevelIndex;
}

// The game as a later launch has it (home screen, nothing spawned), drawn when asked.
class GameScene {
public:
    explicit GameScene(bool drawn) {
        Engine::ProcessState::ResetAll();
        Engine::Log::SetEcho(false);
        std::string error;
        const auto data = std::filesystem::temp_directory_path() / "lugora-spawn-bench";
        std::filesystem::remove_all(data);
        Engine::DataDir::Set(data.string(), error);
        Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
        Engine::Prefs::UseMemory();
        Engine::Prefs::SetInt("lugora_first_boot", 1);
        corvel::CorvelSettings::Load(error);
        corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error);
        Engine::Screen::SetSize(WindowWidth, WindowHeight);
        if (drawn) {
            _target = Engine::OffscreenTarget::Create(WindowWidth, WindowHeight, error);
            if (_target) {
                _renderer =
                    std::make_unique<Engine::Renderer>(_target->Renderer(), _target->Surface());
            }
        }
        Engine::RenderSystem::Install();
        Engine::RenderSystem::Attach(_renderer.get(), true);
        Engine::AudioPlayback::Install();
        Engine::Max::MaxOverlay::Install();
        if (!Engine::SceneLoader::LoadScene("scenes/Game.json", error)) {
            Error = error;
            return;
        }
        // Past the start-up frames: the publisher SDK's configuration, the home screen.
        Engine::FrameLoop::RunFor(1.0);
        if (drawn && !_renderer) {
            Error = "no offscreen renderer";
        }
    }
    ~GameScene() {
        Engine::Scene::Active().Clear();
        Engine::RenderSystem::Attach(nullptr);
        Engine::ProcessState::ResetAll();
    }

    std::string Error;

private:
    std::unique_ptr<Engine::OffscreenTarget> _target;
    std::unique_ptr<Engine::Renderer> _renderer;
};

void SpawnBusiestLevel(benchmark::State& state, bool drawn) {
    GameScene scene(drawn);
    const int index = BusiestLevelIndex();
    auto* controller = Main::GameRoot::Gameplay();
    if (!scene.Error.empty() || index < 0 || controller == nullptr) {
        state.SkipWithError(scene.Error.empty() ? "no level or controller" : scene.Error.c_str());
        return;
    }
    double worstSpawnFrameMs = 0.0;
    double spawnFrameMsTotal = 0.0;
    double p99Total = 0.0;
    double startFrameMsTotal = 0.0;
    std::uint64_t spawnFrame = 0;
    for (auto _ : state) {
        const double start = Engine::Time::GameTimeDouble();
        Engine::FrameStats::Start();
        controller->StartGame(index);
        // The last frame of the wait is the one before the bags are created.
        Engine::FrameLoop::RunFor(start + Gameplay::Levels::LevelSpawner::SpawnDelay - 1.0 / 120.0);
        startFrameMsTotal += Engine::FrameStats::Summary().MaxMs;
        Engine::FrameStats::Start();
        Engine::FrameLoop::RunFor(start + SpawnSeconds);
        const Engine::FrameSummary summary = Engine::FrameStats::Summary();
        Engine::FrameStats::Stop();
        state.SetIterationTime(summary.MaxMs / 1000.0);
        spawnFrameMsTotal += summary.MaxMs;
        p99Total += summary.P99Ms;
        if (summary.MaxMs > worstSpawnFrameMs) {
            worstSpawnFrameMs = summary.MaxMs;
            spawnFrame = summary.MaxFrame;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["spawn_frame_ms"] = spawnFrameMsTotal / runs;
    state.counters["spawn_frame_worst_ms"] = worstSpawnFrameMs;
    state.counters["spawn_frame_number"] = static_cast<double>(spawnFrame);
    state.counters["p99_ms"] = p99Total / runs;
    state.counters["start_frame_ms"] = startFrameMsTotal / runs;
    state.counters["budget_share"] = spawnFrameMsTotal / runs / FrameBudgetMs;
    state.counters["level"] = index;
}

// Every repetition is the level's first appearance in a fresh process state: records,
// templates, sprites and rasters are all made for it. Wall-clock frames on a busy machine
// vary, so the median of a few such runs is the figure.
void BM_SpawnBusiestLevelDrawn(benchmark::State& state) {
    SpawnBusiestLevel(state, true);
}
BENCHMARK(BM_SpawnBusiestLevelDrawn)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_SpawnBusiestLevelHeadless(benchmark::State& state) {
    SpawnBusiestLevel(state, false);
}
BENCHMARK(BM_SpawnBusiestLevelHeadless)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
