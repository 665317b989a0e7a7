/*
 * Runs coroutine routines across frames. A RoutineTask owns the outermost frame of a started
 * routine and keeps a handle to the innermost suspended one, its leaf. Awaiting or finishing a
 * nested routine moves the leaf and hands control straight to the other frame, while a timed or
 * frame wait records itself on the task and returns to the scheduler. Step later resumes the leaf
 * of each task that is due. A stop that arrives while a task is executing only sets a flag, and
 * Resume destroys the frames once control is back.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.Continuation) {
        promise.Task->SetLeaf(promise.Continuation);
        return promise.Continuation;
    }
    // The outermost frame is still suspended here, not destroyed; it goes away with its task in a
    // later sweep.
    promise.Task->MarkFinished();
    return std::noop_coroutine();
}

// The child inherits the parent's task, so a wait inside it reports to the scheduler as the
// parent's would. It starts here, because a routine is created suspended.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& childPromise = child._handle.promise();
    childPromise.Task = parent.promise().Task;
    childPromise.Continuation = parent;
    childPromise.Task->SetLeaf(child._handle);
    return child._handle;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().Task->SetWait(h, WaitKind::NextFrame, 0.0);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().Task->SetWait(h, WaitKind::Seconds, Time::GameTimeDouble() + Duration);
}

void FixedStep::await_suspend(Routine::Handle h) const noexcept {
    h.promise().Task->SetWait(h, WaitKind::FixedStep, 0.0);
}

RoutineTask::RoutineTask(std::uint64_t id, Component* host, Routine root)
    : _id(id), _host(host), _root(std::move(root)) {
    _root._handle.promise().Task = this;
    _leaf = _root._handle;
}

// The frame number is kept so that a wait begun in frame 10 cannot end before frame 11.
void RoutineTask::SetWait(std::coroutine_handle<> leaf, WaitKind kind, double resumeAt) {
    _leaf = leaf;
    _wait = kind;
    _resumeAt = resumeAt;
    _suspendedFrame = Time::FrameCount();
}

void RoutineTask::Begin() {
    Resume();
}

void RoutineTask::Resume() {
    _running = true;
    // Cleared before resuming, since the coroutine may set its next wait inside resume().
    _wait = WaitKind::None;
    _leaf.resume();
    _running = false;
    if (_stopped) {
        DestroyFrames();
    }
}

bool RoutineTask::ResumeIfDue() {
    if (_finished || _stopped || Time::FrameCount() <= _suspendedFrame) {
        return false;
    }
    // The tolerance absorbs the rounding of a clock summed from 1/60 s steps.
    if (_wait == WaitKind::Seconds && Time::GameTimeDouble() + 1e-6 < _resumeAt) {
        return false;
    }
    Resume();
    return true;
}

void RoutineTask::Stop() {
    _stopped = true;
    // Destroying a coroutine that is executing is undefined behaviour, so a routine that stops
    // itself is left for Resume to clean up.
    if (!_running) {
        DestroyFrames();
    }
}

void RoutineTask::DestroyFrames() {
    // Destroying the outermost frame destroys every nested routine it is awaiting.
    _root.Release();
    // The leaf does not own its frame and would dangle.
    _leaf = {};
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    auto task = std::make_unique<RoutineTask>(++_nextId, host, std::move(routine));
    RoutineTask* raw = task.get();
    _tasks.push_back(std::move(task));
    raw->Begin();
    // Taken before the sweep, which frees the task if the routine finished without waiting.
    RoutineHandle handle{raw->Id()};
    if (_stepping == 0) {
        Sweep();
    }
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : _tasks) {
        if (task->Id() == handle.Id) {
            task->Stop();
        }
    }
    if (_stepping == 0) {
        Sweep();
    }
}

void RoutineScheduler::StopAll(const Component* host) {
    for (size_t i = 0; i < _tasks.size(); ++i) {
        // Tasks whose host has become null are stopped along with those of the given host.
        if (_tasks[i]->Host() == host || _tasks[i]->Host() == nullptr) {
            _tasks[i]->Stop();
        }
    }
    if (_stepping == 0) {
        Sweep();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(_tasks.begin(), _tasks.end(), [&](const auto& t) {
        return t->Id() == handle.Id && !t->Finished() && !t->Stopped();
    });
}

void RoutineScheduler::Step() {
    ++_stepping;
    // Routines started during this step wait for the next frame: they ran up to their
    // first wait already.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        Component* host = task.Host();
        if (host == nullptr) {
            task.Stop();
            continue;
        }
        task.ResumeIfDue();
    }
    --_stepping;
    Sweep();
}

void RoutineScheduler::Clear() {
    for (auto& task : _tasks) {
        task->Stop();
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A running task is kept because its Resume is still on the call stack.
    std::erase_if(_tasks,
                  [](const auto& t) { return !t->Running() && (t->Finished() || t->Stopped()); });
}

}  // namespace Engine
