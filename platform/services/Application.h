// The application going to the background and coming back (on the desktop: the window
// minimized or losing focus), its version, and quitting. Backends report the pause and end
// the frame loop once a quit has been asked for.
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
    // The version the program was built as ("0.1.0").
    static const char* Version();

    // Asks the program to end after the current frame. The preferences are written at once,
    // so nothing the player did is lost however the process ends.
    static void Quit();
    static bool QuitRequested() { return _quitRequested; }

    // Back in the foreground, no quit asked for, without raising anything, every handler
    // dropped (a new run, tests).
    static void Reset();

private:
    static inline bool _paused = false;
    static inline bool _quitRequested = false;
};

}  // namespace Engine
