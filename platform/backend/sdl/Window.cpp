/*
 * Opens an SDL window with its renderer and translates window events into engine input, measured
 * in pixels of the game's area. UpdateScreenSize sets _gameArea, on which both the viewport and
 * ToScreen depend, so it runs in Open before any event is handled and again when the size changes.
 * PumpEvents keeps _buttonHeld and _lastPointer between calls, so a press begun in one frame can
 * be ended in a later one. DisplayFound stands apart: it needs no window and undoes its own start
 * of the video system.
 */
#include "platform/backend/sdl/Window.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Input.h"
#include "platform/render/EventSystem.h"
#include "platform/render/GameArea.h"

namespace Engine {

bool Window::DisplayFound() {
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && *value != '\0';
    };
    const bool chosen = set("SDL_VIDEODRIVER");
    // Without a display named, probing would only make the display libraries complain.
    if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The name is compared before SDL_QuitSubSystem, while the driver it belongs to is still
    // running.
    const bool drawsNowhere = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "dummy") == 0;
    const bool found = !drawsNowhere || chosen;
    // Balances the start above; SDL counts subsystem starts, so Open makes its own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string& error) {
    // Scaled textures are filtered, so sprites and text stay smooth at any size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // From here on the Window owns the subsystem start: each early return below runs the
    // destructor, which frees the handles made so far and quits the subsystems. The failure above
    // returns before that, with nothing to undo.
    std::unique_ptr<Window> window(new Window());
    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->_window, 180, 320);
    window->_renderer = SDL_CreateRenderer(window->_window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a usable accelerated renderer, drawing falls back to software, created without the
    // vsync flag.
    if (window->_renderer == nullptr) {
        window->_renderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->_renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Read back from the renderer actually created, because the request for vsync may not have
    // been met.
    window->_vsync = SDL_GetRendererInfo(window->_renderer, &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC);
    window->UpdateScreenSize();
    return window;
}

Window::~Window() {
    // The renderer goes before the window it draws into. Either may be null when Open gave up
    // halfway.
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateScreenSize() {
    int width = 0;
    int height = 0;
    // A failed query or an empty output keeps the previous area, so the screen never gets a zero
    // size from here.
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) == 0 && width > 0 && height > 0) {
        // The game keeps its portrait shape; the rest of the window is left as bars.
        _gameArea = GameArea::Fit(width, height);
        const SDL_Rect viewport{_gameArea.X, _gameArea.Y, _gameArea.Width, _gameArea.Height};
        SDL_RenderSetViewport(_renderer, &viewport);
        // The screen is the game's area, not the whole output, so the bars do not count towards
        // its size.
        Screen::SetSize(_gameArea.Width, _gameArea.Height);
    }
}

Vector2 Window::ToScreen(int x, int y) const {
    // On high-density displays the window's coordinates are points, the output's are pixels;
    // the screen is the game's area of the output.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    int outputWidth = 1;
    int outputHeight = 1;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    // The lower bound of 1 keeps the division defined if the window reports a zero size.
    const float sx = static_cast<float>(outputWidth) / static_cast<float>(std::max(1, windowWidth));
    const float sy =
        static_cast<float>(outputHeight) / static_cast<float>(std::max(1, windowHeight));
    // The half aims at the middle of the window's unit before scaling. With a window 500 wide, an
    // output 1000 wide and the area starting at 100, x = 60 gives 60.5 * 2 - 100 = 21. Points over
    // the bars fall outside the screen's range and are not clamped.
    const float px = (static_cast<float>(x) + 0.5f) * sx - static_cast<float>(_gameArea.X);
    const float py = (static_cast<float>(y) + 0.5f) * sy - static_cast<float>(_gameArea.Y);
    // SDL counts y downwards and the screen upwards: with a height of 1600, a py of 21 becomes
    // 1579.
    return {px, static_cast<float>(Screen::Height()) - py};
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    return false;
                }
                // Handled in queue order, so pointer events that follow a resize are already
                // converted with the new area.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreenSize();
                }
                // A press must not outlive the focus (the release would go elsewhere).
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _buttonHeld) {
                    // The focus event carries no position, so the release is queued at the last
                    // known one. Clearing the flag makes a late button-up do nothing.
                    _buttonHeld = false;
                    Input::QueuePointerUp(_lastPointer);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The mouse's back button is the desktop's second back key.
                if (e.button.button == SDL_BUTTON_X1) {
                    Input::QueueBack();
                }
                if (e.button.button == SDL_BUTTON_LEFT) {
                    _lastPointer = ToScreen(e.button.x, e.button.y);
                    _buttonHeld = true;
                    Input::QueuePointerDown(_lastPointer);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a recorded press is dropped, as after a focus loss that
                // already queued it.
                if (e.button.button == SDL_BUTTON_LEFT && _buttonHeld) {
                    _lastPointer = ToScreen(e.button.x, e.button.y);
                    _buttonHeld = false;
                    Input::QueuePointerUp(_lastPointer);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are queued whether or not the button is held.
                _lastPointer = ToScreen(e.motion.x, e.motion.y);
                Input::QueuePointerMove(_lastPointer);
                break;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports its values with the opposite sign; negating them gives
                // the engine one direction for both settings.
                EventSystem::QueueScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                             ? -e.wheel.preciseY
                                             : e.wheel.preciseY);
                break;
            case SDL_KEYDOWN:
                // Holding the key down sends repeats; only the initial press counts as a back.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                    Input::QueueBack();
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void Window::Present() {
    SDL_RenderPresent(_renderer);
}

}  // namespace Engine
