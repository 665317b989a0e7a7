// The desktop window: resizable, with a renderer that is accelerated and synchronized to the
// display when a GPU is there, and software otherwise; and the pump that turns its events
// into engine input (the mouse as the primary pointer, Escape as the back key, the wheel for
// scroll views) and keeps the screen in step with the window: the portrait game centred in it,
// between bars when the window has another shape.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/GameArea.h"

namespace Engine {

class Window {
public:
    // False when no display answers. SDL then falls back to a driver that draws nowhere, and
    // the game would run in a window nobody sees; named in SDL_VIDEODRIVER, such a driver is
    // the user's choice and counts as a display.
    static bool DisplayFound();
    // Null with `error` when SDL, the window or its renderer cannot be started.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // Whether presenting waits for the display.
    bool VSync() const { return _vsync; }
    // Handles every pending event; false once the window has been closed.
    bool PumpEvents();
    void Present();

private:
    Window() = default;
    // Window coordinates to screen pixels with the origin at the bottom-left.
    Vector2 ToScreen(int x, int y) const;
    void UpdateScreenSize();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _vsync = false;
    // The part of the window's output that the game draws into.
    PixelArea _gameArea;
    bool _buttonHeld = false;
    Vector2 _lastPointer;
};

}  // namespace Engine
