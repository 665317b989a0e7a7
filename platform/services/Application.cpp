/*
 * Holds the pause and quit flags; quitting saves the preferences and raises a flag rather than
 * ending the process here.
 */
#include "platform/services/Application.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/Prefs.h"

namespace Engine {

void Application::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    // Set before the handlers run, so one that calls IsPaused sees the new state, and one that
    // repeats SetPaused returns at once.
    _paused = paused;
    OnPause.Invoke(paused);
}

const char* Application::Version() {
    return LUGORA_VERSION;
}

void Application::Quit() {
    Log::Info("Quitting the application");
    Prefs::Save();
    _quitRequested = true;
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.Application", [] { Application::Reset(); });

}  // namespace

void Application::Reset() {
    _paused = false;
    _quitRequested = false;
    OnPause.Reset();
}

}  // namespace Engine
