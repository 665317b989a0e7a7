/*
 * Rewinds the game clock, and registers a callback that also restores the default frame rate.
 */
#include "platform/engine/Time.h"

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Time", [] {
        Time::Reset();
        // Reset() leaves the frame rate alone.
        Time::SetTargetFrameRate(Time::DefaultTargetFrameRate);
    });

}  // namespace

void Time::Reset() {
    _time = 0.0;
    _deltaTime = 0.0;
    _frameCount = 0;
}

}  // namespace Engine
