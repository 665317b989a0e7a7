// Composes a frame straight into an RGBA image when every part of it is a copy of an image,
// upright at its own size or mapped onto any parallelogram (a sprite growing in or turning,
// drawn from a raster of it at a near scale), or an upright plain rectangle. A frame with
// much to draw is cut into bands of rows drawn side by side on several threads; a light one
// is drawn on the calling thread. Several times faster than one-by-one software blits,
// which make a turned or stretched copy in a scratch image before blending it.
#pragma once

#include <SDL.h>

#include <vector>

namespace Engine {

class SoftwareCompositor {
public:
    struct Part {
        const SDL_Surface* Source = nullptr;  // RGBA; null: a rectangle of the tint
        SDL_Point From{};                     // top-left of the copied area in the source
        SDL_Rect To{};                        // where it goes: the copied area's size, or
                                              // the box around a mapped copy
        // A mapped copy: the source point under a target point (x, y) is (U[0] + U[1] x +
        // U[2] y, V[0] + V[1] x + V[2] y) in source pixels; drawn where that lands in the
        // area `MappedArea` of the source, filtered like the renderer's linear scaling.
        bool Mapped = false;
        float U[3]{};
        float V[3]{};
        SDL_Rect MappedArea{};
        SDL_Color Tint{255, 255, 255, 255};
        bool Opaque = false;  // the source has no transparent pixel
        bool Clipped = false;
        SDL_Rect Clip{};
    };

    // Clears `target` (RGBA) to `background` and draws the parts in order.
    static void Compose(SDL_Surface* target, SDL_Color background, const std::vector<Part>& parts);
};

}  // namespace Engine
