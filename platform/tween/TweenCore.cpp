#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace Engine {
namespace {

// Absorbs the rounding of a clock summed from frame steps, as routine waits do, so that a
// tween and a wait of the same length end in the same frame.
constexpr double Tolerance = 1e-6;

}  // namespace

TweenCore::TweenCore(Object* target, std::unique_ptr<TweenDriver> driver, float duration)
    : _target(target),
      _driver(std::move(driver)),
      _duration(std::max(0.0f, duration)),
      _lastTime(Time::GameTimeDouble()) {}

void TweenCore::SetDelay(float seconds) {
    if (_state == State::Waiting) {
        _delay = std::max(0.0f, seconds);
    }
}

void TweenCore::SetLoops(int loops, LoopType type) {
    _loops = loops == 0 ? 1 : loops;
    _loopType = type;
}

void TweenCore::Step() {
    if (_state == State::Done) {
        return;
    }
    if (!_target) {
        _state = State::Done;  // its object died: dropped without a sound
        return;
    }
    // Game time, not frames: a tween advances nothing in the frame it was made in, and
    // the clock going back (a reset) never runs it backwards.
    const double now = Time::GameTimeDouble();
    _clock += std::max(0.0, now - _lastTime);
    _lastTime = now;

    if (_state == State::Waiting) {
        if (_clock + Tolerance < _delay) {
            return;
        }
        _clock = std::max(0.0, _clock - _delay);
        _state = State::Playing;
        _driver->Begin();
    }
    const std::int64_t cycle = CompletedCycles();
    if (_loops > 0 && cycle >= _loops) {
        Complete();
        return;
    }
    if (_duration <= 0.0f) {
        _driver->Apply(Forward(cycle) ? 1.0f : 0.0f, _ease);
        return;
    }
    const double intoCycle = _clock - static_cast<double>(cycle) * _duration;
    const float t = Mathf::Clamp01(static_cast<float>(intoCycle / _duration));
    _driver->Apply(Forward(cycle) ? t : 1.0f - t, _ease);
}

void TweenCore::Kill(bool complete) {
    if (_state == State::Done) {
        return;
    }
    if (!complete || !_target) {
        _state = State::Done;
        return;
    }
    if (_state == State::Waiting) {
        _driver->Begin();
    }
    Complete();
}

std::int64_t TweenCore::CompletedCycles() const {
    if (_duration <= 0.0f) {
        return _loops > 0 ? _loops : 0;
    }
    return static_cast<std::int64_t>(std::floor((_clock + Tolerance) / _duration));
}

void TweenCore::Complete() {
    _state = State::Done;
    const std::int64_t last = _loops > 0 ? _loops - 1 : CompletedCycles();
    _driver->Apply(Forward(last) ? 1.0f : 0.0f, _ease);
    // Moved out first: the action may start new tweens or kill this one, and runs once.
    auto action = std::move(_onComplete);
    _onComplete = nullptr;
    if (action && _target) {
        action();
    }
}

}  // namespace Engine
