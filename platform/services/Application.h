// The application going to the background and coming back (on the desktop: the window
// minimized or losing focus). Backends report it; services that must react subscribe.
#pragma once

#include "platform/engine/Event.h"

namespace Engine {

class Application {
public:
    // Raised with true when the application goes to the background, false when it returns.
    static inline Event<bool> OnPause;

    // Raises OnPause when the state changes; repeating the current state does nothing.
    static void SetPaused(bool paused);
    static bool IsPaused() { return _paused; }
    // Back in the foreground without raising anything, every handler dropped (a new run, tests).
    static void Reset();

private:
    static inline bool _paused = false;
};

}  // namespace Engine
