// Keeps every running routine in start order and resumes those whose wait is over once per
// frame, after the updates. Internal to the engine; game code uses Component::StartRoutine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Engine {

class Component;

class RoutineTask {
public:
    RoutineTask(std::uint64_t id, Component* host, Routine root);

    std::uint64_t Id() const { return _id; }
    Component* Host() const { return _host.Get(); }
    bool Finished() const { return _finished; }
    bool Stopped() const { return _stopped; }
    bool Running() const { return _running; }

    void SetWait(std::coroutine_handle<> leaf, WaitKind kind, double resumeAt);
    void SetLeaf(std::coroutine_handle<> leaf) { _leaf = leaf; }
    void MarkFinished() { _finished = true; }
    // Resumes the innermost routine when its wait is over; false if nothing ran.
    bool ResumeIfDue();
    // Runs the routine up to its first wait.
    void Begin();
    // Destroys the frames now, or as soon as the running routine reaches its next wait.
    void Stop();

private:
    void Resume();
    void DestroyFrames();

    std::uint64_t _id;
    Ref<Component> _host;
    Routine _root;
    std::coroutine_handle<> _leaf;
    WaitKind _wait = WaitKind::None;
    double _resumeAt = 0.0;
    std::uint64_t _suspendedFrame = 0;
    bool _running = false;
    bool _finished = false;
    bool _stopped = false;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    // The routine step of a frame.
    void Step();
    // Drops every routine (scene reset, tests).
    void Clear();
    size_t Count() const { return _tasks.size(); }

private:
    void Sweep();

    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    std::uint64_t _nextId = 0;
    int _stepping = 0;
};

}  // namespace Engine
