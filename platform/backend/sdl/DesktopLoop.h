// Plays the scene in the window on a real clock: events, one frame with the time that
// really passed (capped, so that a stall does not jump the game), then the picture, paced
// by the display's refresh or, without it, to the target frame rate.
#pragma once

#include <optional>

#include "platform/backend/sdl/Window.h"

namespace Engine {

class DesktopLoop {
public:
    // The longest frame the game is told about, in seconds.
    static constexpr double MaxFrameSeconds = 0.1;

    // Runs until the window closes or, when given, game time reaches `seconds`.
    static void Run(Window& window, std::optional<double> seconds);
};

}  // namespace Engine
