/*
 * Each call locks the handle's weak pointer for its own duration and forwards to the TweenCore;
 * once the core is gone the lock fails and the call changes nothing. The setters return this same
 * handle either way, so a chain runs on harmlessly.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenCore.h"

namespace Engine {

Tween& Tween::SetDelay(float seconds) {
    if (auto core = _core.lock()) {
        core->SetDelay(seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto core = _core.lock()) {
        core->SetEase(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto core = _core.lock()) {
        core->SetLoops(loops, type);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto core = _core.lock()) {
        core->SetOnComplete(std::move(action));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto core = _core.lock()) {
        core->Kill(complete);
    }
}

bool Tween::IsActive() const {
    auto core = _core.lock();
    return core && core->IsActive();
}

}  // namespace Engine
