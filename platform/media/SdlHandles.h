// Owning handles for SDL surfaces, so that every path frees what it made.
#pragma once

#include <SDL.h>

#include <memory>

namespace Engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace Engine
