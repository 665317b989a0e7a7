/*
 * Turns queued raw pointer and back-key events into the state that a frame reads. The Queue
 * methods only append; ApplyQueuedEvents replays the queue in arrival order, empties it and
 * rebuilds the touch list. The pressed, released and back flags start afresh at each step, while
 * the held flag and the position carry over until an event changes them.
 */
#include "platform/engine/Input.h"

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Input", [] {
        // Reset leaves the multi-touch switch, the converter and the screen size alone, so they
        // are restored separately.
        Input::Reset();
        Input::SetMultiTouchEnabled(true);
        Input::SetWorldToScreen(nullptr);
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    });

}  // namespace

void Input::QueuePointerDown(Vector2 screen) {
    _queue.push_back({RawKind::Down, screen});
}
void Input::QueuePointerMove(Vector2 screen) {
    _queue.push_back({RawKind::Move, screen});
}
void Input::QueuePointerUp(Vector2 screen) {
    _queue.push_back({RawKind::Up, screen});
}
void Input::QueueBack() {
    _queue.push_back({RawKind::Back, {}});
}

Vector2 Input::WorldToScreen(Vector2 world) {
    // Without a converter the point passes through unchanged.
    return _worldToScreen ? _worldToScreen(world) : world;
}

void Input::ApplyQueuedEvents() {
    _down = false;
    _up = false;
    _back = false;
    _anyInput = !_queue.empty();
    for (const RawEvent& e : _queue) {
        switch (e.Kind) {
            case RawKind::Down:
                _down = true;
                _held = true;
                _position = e.Position;
                break;
            case RawKind::Move:
                _position = e.Position;
                break;
            case RawKind::Up:
                _up = true;
                _held = false;
                _position = e.Position;
                break;
            case RawKind::Back:
                _back = true;
                break;
        }
    }
    _queue.clear();

    // One finger mirrors the primary pointer while it is down or just lifted.
    _touches.clear();
    // On release _held is already false, so _up keeps the touch for one last step. Down, Move and
    // Up in three successive steps give Began, Moved and Ended.
    if (_down || _held || _up) {
        TouchPhase phase =
            _down ? TouchPhase::Began : (_up ? TouchPhase::Ended : TouchPhase::Moved);
        _touches.push_back({0, _position, phase});
    }
}

void Input::Reset() {
    _queue.clear();
    _touches.clear();
    _down = _held = _up = _back = _anyInput = false;
    _position = {};
}

}  // namespace Engine
