/*
 * Drives the game from the performance counter: each pass pumps window events, runs one frame with
 * the measured time, presents, and sleeps off the rest of the frame's budget.
 */
#include "platform/backend/sdl/DesktopLoop.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/services/Application.h"

namespace Engine {

void DesktopLoop::Run(Window& window, std::optional<double> seconds) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (window.PumpEvents()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(start - last) / frequency;
        last = start;
        // Nothing has been timed before the first frame, so it gets a nominal 1/60 s. Later, a
        // 0.25 s stall is passed on as 0.1.
        FrameLoop::RunFrame(first ? 1.0 / 60.0 : std::clamp(elapsed, 0.0, MaxFrameSeconds));
        first = false;
        window.Present();
        if (Application::QuitRequested() ||
            (seconds && Time::GameTimeDouble() + 1e-9 >= *seconds)) {
            break;
        }
        // A display that does not wait (or refreshes faster) is held to the target rate.
        const double budget = 1.0 / std::max(1, Time::TargetFrameRate());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // At a target of 60 the budget is 16.7 ms; with 5 ms spent, the cast truncates the
        // remaining 11.7 to an 11 ms sleep.
        if (spent < budget - 0.001) {
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
}

}  // namespace Engine
