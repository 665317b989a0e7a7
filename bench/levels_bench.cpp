// Cost of generating a level for an index without an authored one, once per shipped bag
// template, with the shipped item catalogue. The whole generation runs inside one frame, so
// its budget is a small part of 16.7 ms (target: under 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "gameplay/levels/LevelGenerator.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"

namespace {

using Gameplay::Levels::LevelGenerator;

// Replaces the active scene with one object whose generator has `bag` as its sole bag template,
// and returns null if the scene fails to load. The path is spliced into the JSON unescaped, so it
// must hold no quotes or backslashes.
LevelGenerator* MakeGenerator(const std::string& bag) {
    Engine::Scene::Active().Clear();
    std::string scene = R"({"objects": [{"name": "Levels", "components": [{"type": "ItemsManager"},
        {"type": "LevelGenerator", "_itemsManager": {"ref": "Levels", "component": "ItemsManager"},
         "_bagsPrefabs": [")" +
                        bag + R"("]}]}]})";
    std::string error;
    if (!Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(scene), "bench.json", error)) {
        return nullptr;
    }
    return Engine::Scene::Active().FindObjectOfType<LevelGenerator>();
}

void GenerateForIndex(benchmark::State& state, const std::string& bag) {
    Engine::Log::SetEcho(false);
    // The bag paths are relative, so the root is set before the scene that names them loads.
    Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    LevelGenerator* generator = MakeGenerator(bag);
    if (!generator) {
        state.SkipWithError("the generator scene did not load");
        return;
    }
    // Restarts at 0 on every call and rises per iteration, so the figures average over successive
    // indices.
    int index = 0;
    size_t items = 0;
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        items += generator->GenerateForIndex(index++).Hints.size();
        spent += std::chrono::steady_clock::now() - begin;
    }
    state.counters["items_per_level"] =
        static_cast<double>(items) / static_cast<double>(state.iterations());
    const double perLevel = spent.count() / static_cast<double>(state.iterations());
    // `perLevel` is in seconds: 0.001 s per level gives 6 percent.
    state.counters["frame_budget_pct"] = 100.0 * perLevel / (1.0 / 60.0);
}

// Each entry is both the benchmark's name suffix and the template's file name: "Backpack" gives
// templates/Bags/Backpack.json.
const char* const Bags[] = {"Backpack",     "BigSuitcase", "CabinCase",   "DividerCase",
                            "TallSuitcase", "VanityCase",  "WideSuitcase"};

// Initialising this constant runs the lambda, which registers the benchmarks during static
// initialisation; the value itself carries no information.
const bool registered = [] {
    for (const char* bag : Bags) {
        benchmark::RegisterBenchmark((std::string("GenerateForIndex/") + bag).c_str(),
                                     GenerateForIndex,
                                     std::string("templates/Bags/") + bag + ".json")
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
