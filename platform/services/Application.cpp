#include "platform/services/Application.h"

namespace Engine {

void Application::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    OnPause.Invoke(paused);
}

void Application::Reset() {
    _paused = false;
    OnPause.Reset();
}

}  // namespace Engine
