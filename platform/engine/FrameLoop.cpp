/*
 * Moves the game clock on and then drives the active scene, the routine scheduler and the
 * plugged-in stages, one after another on the calling thread. The stages sit in one static list,
 * where each entry has an id by which it can be found again after the list has changed. RunFor and
 * RunUntil only repeat RunFrame.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/engine/FrameStats.h"
#include "platform/engine/Input.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace Engine {
namespace {

struct StageEntry {
    FrameLoop::StageId id;
    FrameStage stage;
    std::function<void()> callback;
};

// Built on first use, so a stage can be added even from another file's static initializer.
std::vector<StageEntry>& Stages() {
    static std::vector<StageEntry> stages;
    return stages;
}

void RunStage(FrameStage stage) {
    // By id, so that a callback may add or remove stages while running.
    std::vector<FrameLoop::StageId> ids;
    for (const auto& e : Stages()) {
        if (e.stage == stage) {
            ids.push_back(e.id);
        }
    }
    for (auto id : ids) {
        auto& stages = Stages();
        auto it =
            std::find_if(stages.begin(), stages.end(), [&](const auto& e) { return e.id == id; });
        // A stage removed by an earlier callback is not found and is skipped; one added meanwhile
        // waits for the next run.
        if (it != stages.end()) {
            // Called through a copy, since the callback may grow the list or remove its own entry,
            // which would destroy the function while it runs.
            auto callback = it->callback;
            callback();
        }
    }
}

}  // namespace

FrameLoop::StageId FrameLoop::AddStage(FrameStage stage, std::function<void()> callback) {
    static StageId nextId = 0;
    Stages().push_back({++nextId, stage, std::move(callback)});
    return nextId;
}

void FrameLoop::RemoveStage(StageId id) {
    std::erase_if(Stages(), [&](const auto& e) { return e.id == id; });
}

void FrameLoop::RunFrame(double deltaSeconds) {
    const auto begin = std::chrono::steady_clock::now();
    // Game time is the time at the start of the frame: the first frame runs at 0.
    if (Time::_frameCount > 0) {
        // The count is raised only below, so the first frame skips this. At 1/60 s a frame, the
        // second runs at 1/60 and the 61st at about 1.
        Time::_time += deltaSeconds;
    }
    Time::_deltaTime = deltaSeconds;
    ++Time::_frameCount;

    Scene& scene = Scene::Active();
    RunStage(FrameStage::Input);  // backends queue their events, downloads deliver
    Input::ApplyQueuedEvents();
    scene.RunStarts();
    scene.RunUpdates();
    RoutineScheduler::Instance().Step();
    RunStage(FrameStage::Tweens);
    // Runs after updates, routines and tweens, so what they marked for destruction is dealt with
    // before drawing.
    scene.ProcessDestroys();
    RunStage(FrameStage::Draw);
    RunStage(FrameStage::EndOfFrame);
    FrameStats::FrameEnded(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
}

void FrameLoop::RunFor(double seconds) {
    // Summed steps of 1/60 can end a hair below the target; the tolerance avoids an extra frame.
    // The target is a point in game time, not a duration.
    while (Time::GameTimeDouble() + 1e-9 < seconds) {
        RunFrame();
    }
}

bool FrameLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        RunFrame();
    }
    // Sees the effect of the last frame, and still asks once when maxFrames is 0.
    return done();
}

}  // namespace Engine
