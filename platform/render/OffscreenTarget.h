// A software renderer drawing into an image in memory: headless screenshots, tests and
// benchmarks. It needs no display, no window and no video driver.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/media/SdlHandles.h"

namespace Engine {

class OffscreenTarget {
public:
    // Null with `error` when the image or its renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // RGBA pixels of what was drawn.
    SDL_Surface* Surface() const { return _surface.get(); }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }

private:
    OffscreenTarget() = default;
    SurfacePtr _surface;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace Engine
