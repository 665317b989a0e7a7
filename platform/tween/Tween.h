// A handle to one running tween, with its chainable settings:
//   Tweens::Move(t, end, 0.3f).SetEase(Ease::InOutQuad).SetDelay(0.1f).OnComplete(done);
// The handle is weak: it may outlive its tween, and then every call on it does nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace Engine {

class TweenCore;

// How a tween with more than one loop goes on: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : _core(std::move(core)) {}

    // Seconds to wait before starting; the start value is read when the wait is over.
    // Only has an effect before the tween has started.
    Tween& SetDelay(float seconds);
    // OutQuad unless set.
    Tween& SetEase(Ease ease);
    // Plays `loops` times in all (negative: without end, until killed).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once when the tween ends by itself or is killed with completion; never when
    // killed without completion, and never when its target dies first. Replaces an earlier one.
    Tween& OnComplete(std::function<void()> action);

    // Stops it where it is, or with `complete` jumps to its end value and runs the completion.
    void Kill(bool complete = false);
    // Waiting for its delay or playing, on a target that is alive.
    bool IsActive() const;

private:
    std::weak_ptr<TweenCore> _core;
};

}  // namespace Engine
