// Everything the process keeps between scenes (class-wide fields, singletons, caches, class-wide
// events) goes back to what a fresh launch has through one call. Each owner registers how to
// reset its own state once, beside that state:
//   const bool registered = Engine::ProcessState::Register(
//       Engine::StateScope::Process, "Time", [] { Time::Reset(); });
// so that a test fixture calling ResetAll() cannot forget a new one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// Scopes reset in this order: objects first, so that what they do while being destroyed
// lands in state that is reset after them.
enum class StateScope {
    Objects,  // the scene's objects and their routines
    Sdk,      // the publisher SDK's launch state (what a relaunch of the SDK forgets)
    Process,  // every other owner: services, caches, settings, clock, input, storage
};

class ProcessState {
public:
    // Adds an owner's reset; returns true so that it can initialize a static. A name is
    // registered once: a second registration under it replaces the first.
    static bool Register(StateScope scope, const std::string& name, std::function<void()> reset);
    // Every scope, in order; within a scope, owners in name order.
    static void ResetAll();
    // One scope only.
    static void Reset(StateScope scope);
    // The registered owners' names, in reset order.
    static std::vector<std::string> Names();
};

}  // namespace Engine
