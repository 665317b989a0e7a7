// Composes a frame straight into an RGBA image when every part of it is an upright copy of
// an image at its own size or a plain rectangle, which is every frame once nothing moves:
// the screen is cut into bands of rows drawn side by side on several threads, each band
// drawing every part in order. Several times faster than one-by-one software blits.
#pragma once

#include <SDL.h>

#include <vector>

namespace Engine {

class SoftwareCompositor {
public:
    struct Part {
        const SDL_Surface* Source = nullptr;  // RGBA; null: a rectangle of the tint
        SDL_Point From{};                     // top-left of the copied area in the source
        SDL_Rect To{};                        // where it goes (the copied area's size)
        SDL_Color Tint{255, 255, 255, 255};
        bool Opaque = false;  // the source has no transparent pixel
        bool Clipped = false;
        SDL_Rect Clip{};
    };

    // Clears `target` (RGBA) to `background` and draws the parts in order.
    static void Compose(SDL_Surface* target, SDL_Color background, const std::vector<Part>& parts);
};

}  // namespace Engine
