// One headless frame of a busy scene: 1,000 active components with a small update and 200
// running tweens (moves, scales, rotations and punches), against the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int Components = 1000;
constexpr int RunningTweens = 200;
constexpr double FrameBudgetMs = 1000.0 / 60.0;

// About what a game component does per frame: read the clock, move itself a little.
class Bobber : public Engine::Component {
public:
    void Update() override {
        Engine::Transform& t = GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        p.y = std::sin(Engine::Time::GameTime() * 5.0f + p.x) * 0.1f;
        t.SetLocalPosition(p);
    }
};

void BuildScene() {
    using namespace Engine;
    GameObject* board = GameObject::Create("Board");
    for (int i = 0; i < Components; ++i) {
        GameObject* item = GameObject::Create("Item", board);
        item->GetTransform().SetLocalPosition({static_cast<float>(i % 40) * 0.25f, 0.0f, 0.0f});
        item->AddComponent<Bobber>();
        if (i >= RunningTweens) {
            continue;
        }
        // Endless loops keep all of them running for as long as the benchmark does.
        Transform& t = item->GetTransform();
        switch (i % 4) {
            case 0:
                Tweens::MoveLocal(t, {0.0f, 0.0f, 1.0f}, 0.5f)
                    .SetEase(Ease::InOutQuad)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, {1.5f, 1.5f, 1.0f}, 0.3f)
                    .SetEase(Ease::InOutBounce)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tweens::RotateZ(t, 170.0f, 0.4f).SetEase(Ease::InCirc).SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.5f, 5, 0.5f).SetLoops(-1);
                break;
        }
    }
}

void FrameWithComponentsAndTweens(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::Scene::Active().Clear();
    Engine::Time::Reset();
    BuildScene();
    Engine::FrameLoop::RunFrame();  // starts every component outside the measurement

    double totalMs = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Engine::FrameLoop::RunFrame();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
    }
    if (Engine::Tweens::ActiveCount() != RunningTweens) {
        state.SkipWithError("tweens stopped running");
    }
    const double frameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_ms"] = FrameBudgetMs;
    state.counters["budget_used_pct"] = 100.0 * frameMs / FrameBudgetMs;
    Engine::Scene::Active().Clear();
}

}  // namespace

BENCHMARK(FrameWithComponentsAndTweens)->Unit(benchmark::kMicrosecond);
