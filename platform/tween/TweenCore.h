// The state of one tween: its target, timing (delay, duration, loops), easing and
// completion. What it changes is behind a TweenDriver. Internal to the tween engine;
// game code holds `Tween` handles and calls `Tweens`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

// Reads and writes the animated property.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the start value; called once, when the tween starts (after its delay).
    virtual void Begin() = 0;
    // Sets the property for linear progress `t` along one forward pass: 0 start, 1 end.
    virtual void Apply(float t, Ease ease) = 0;
};

class TweenCore {
public:
    TweenCore(Object* target, std::unique_ptr<TweenDriver> driver, float duration);

    // The target while it lives; null once it has died.
    const Object* Target() const { return _target.Get(); }
    bool IsActive() const { return _state != State::Done && _target; }
    bool IsDone() const { return _state == State::Done; }

    void SetDelay(float seconds);
    void SetEase(Ease ease) { _ease = ease; }
    void SetLoops(int loops, LoopType type);
    void SetOnComplete(std::function<void()> action) { _onComplete = std::move(action); }

    // Advances by the game time since the last step (one frame).
    void Step();
    void Kill(bool complete);

private:
    enum class State { Waiting, Playing, Done };

    std::int64_t CompletedCycles() const;
    bool Forward(std::int64_t cycle) const {
        return _loopType == LoopType::Restart || cycle % 2 == 0;
    }
    // Sets the end value of the last loop (of the current one without end) and completes.
    void Complete();

    Ref<Object> _target;
    std::unique_ptr<TweenDriver> _driver;
    std::function<void()> _onComplete;
    float _duration;
    float _delay = 0.0f;
    Ease _ease = Ease::OutQuad;
    int _loops = 1;  // negative: without end
    LoopType _loopType = LoopType::Restart;
    State _state = State::Waiting;
    double _clock = 0.0;     // seconds waited, then seconds played since the start
    double _lastTime = 0.0;  // game time of the last step
};

}  // namespace Engine
