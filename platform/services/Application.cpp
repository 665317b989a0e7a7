#include "platform/services/Application.h"

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Engine {

void Application::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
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

void Application::Reset() {
    _paused = false;
    _quitRequested = false;
    OnPause.Reset();
}

}  // namespace Engine
