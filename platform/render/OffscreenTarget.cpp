/*
 * Pairs a memory surface with an SDL software renderer that draws into it. Create hands out a
 * target only when both exist, so the accessors need no null checks.
 */
#include "platform/render/OffscreenTarget.h"

namespace Engine {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height,
                                                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "an offscreen image needs a size above 0";
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach. From here on an early
    // return frees whatever was already made.
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    // The same layout as the rasters, so that copies need no conversion.
    target->_surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target->_surface) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" +
                std::to_string(height) + " image: " + SDL_GetError();
        return nullptr;
    }
    target->_renderer = SDL_CreateSoftwareRenderer(target->_surface.get());
    if (target->_renderer == nullptr) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return target;
}

// The renderer draws into the surface, so it must go first: this body runs before the _surface
// member is destroyed. It is still null when Create failed early.
OffscreenTarget::~OffscreenTarget() {
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
}

}  // namespace Engine
