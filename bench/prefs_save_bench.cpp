// What an immediate save of the preferences costs the main loop, on a small file of the size
// the game keeps in a real folder: written in place (synced to the disk before it returns)
// against handed to the background writer, whose write is waited for outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

// A fresh preferences file with about the keys a player's file holds.
std::filesystem::path UseSmallFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lugora-prefs-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Log::SetEcho(false);
    Engine::Prefs::UseFile((dir / "prefs.json").string());
    for (int i = 0; i < 20; ++i) {
        Engine::Prefs::SetString("key" + std::to_string(i), "a value of some thirty letters");
    }
    Engine::Prefs::Save();
    return dir;
}

void BM_PrefsSaveInPlace(benchmark::State& state) {
    const auto dir = UseSmallFile("in-place");
    int level = 0;
    for (auto _ : state) {
        Engine::Prefs::SetInt("CurrentLevelIndex", ++level);
        Engine::Prefs::Save();
    }
    Engine::Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}

void BM_PrefsSaveInBackground(benchmark::State& state) {
    const auto dir = UseSmallFile("background");
    int level = 0;
    bool saved = false;
    for (auto _ : state) {
        Engine::Prefs::SetInt("CurrentLevelIndex", ++level);
        Engine::Prefs::SaveInBackground([&] { saved = true; });
        state.PauseTiming();
        Engine::Prefs::Dirty();  // waits for the write
        if (!saved) {
            state.SkipWithError("the write was not reported");
            break;
        }
        saved = false;
        state.ResumeTiming();
    }
    Engine::Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PrefsSaveInPlace)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PrefsSaveInBackground)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_MAIN();
