// Pointer, touches and the back key as the frame sees them. A backend (the window, or the
// headless script) queues raw events; the frame's input step applies them, so that
// "pressed this frame" and "released this frame" hold for exactly one frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int FingerId = 0;
    Vector2 Position;  // screen pixels, origin bottom-left
    TouchPhase Phase = TouchPhase::Began;
};

class Input {
public:
    // The primary pointer (mouse button 0 or the first finger).
    static bool PointerDown() { return _down; }  // pressed this frame
    static bool PointerHeld() { return _held; }
    static bool PointerUp() { return _up; }  // released this frame
    static Vector2 PointerPosition() { return _position; }
    // Touches this frame; with multi-touch off only the primary pointer is reported.
    static int TouchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int index) { return _touches.at(static_cast<size_t>(index)); }
    static bool BackPressed() { return _back; }  // the device back key (Escape on desktop)
    static bool MultiTouchEnabled() { return _multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    // Whether any input arrived this frame (pointer events or the back key).
    static bool AnyInputThisFrame() { return _anyInput; }

    // Raw events from a backend, applied at the next input step.
    static void QueuePointerDown(Vector2 screen);
    static void QueuePointerMove(Vector2 screen);
    static void QueuePointerUp(Vector2 screen);
    static void QueueBack();

    // The world-to-screen conversion of the main camera, for scripts given in world units.
    static void SetWorldToScreen(std::function<Vector2(Vector2)> convert) {
        _worldToScreen = std::move(convert);
    }
    static Vector2 WorldToScreen(Vector2 world);

    // The input step of a frame.
    static void ApplyQueuedEvents();
    // Forgets every state and queued event (tests, a new run).
    static void Reset();

private:
    enum class RawKind { Down, Move, Up, Back };
    struct RawEvent {
        RawKind Kind;
        Vector2 Position;
    };
    static inline std::vector<RawEvent> _queue;
    static inline std::vector<Touch> _touches;
    static inline bool _down = false;
    static inline bool _held = false;
    static inline bool _up = false;
    static inline bool _back = false;
    static inline bool _anyInput = false;
    static inline bool _multiTouch = true;
    static inline Vector2 _position;
    static inline std::function<Vector2(Vector2)> _worldToScreen;
};

// The screen (or window) size in pixels, kept by the backend.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = DefaultWidth;
    static inline int _height = DefaultHeight;
};

}  // namespace Engine
