#include "platform/render/SoftwareCompositor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace Engine {

namespace {

// One RGBA pixel (as a little-endian word: alpha on top) over an opaque one, two channels
// at a time: red and blue together, then green. The result is opaque.
inline Uint32 Over(Uint32 source, Uint32 destination, Uint32 alpha) {
    const Uint32 inverse = 255 - alpha;
    Uint32 rb = (source & 0x00FF00FFu) * alpha + (destination & 0x00FF00FFu) * inverse;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    Uint32 g = (source & 0x0000FF00u) * alpha + (destination & 0x0000FF00u) * inverse;
    g = ((g + 0x00008000u + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return rb | g | 0xFF000000u;
}

// Multiplies the colour channels of a pixel by a tint (0..255 each).
inline Uint32 Tinted(Uint32 pixel, const SDL_Color& tint) {
    auto scale = [](Uint32 v, Uint32 k) { return (v * k + 127) / 255; };
    return scale(pixel & 0xFFu, tint.r) | (scale((pixel >> 8) & 0xFFu, tint.g) << 8) |
           (scale((pixel >> 16) & 0xFFu, tint.b) << 16) | (scale(pixel >> 24, tint.a) << 24);
}

// Draws the rows [top, bottom) of one part.
void DrawRows(SDL_Surface* target, const SoftwareCompositor::Part& part, int top, int bottom) {
    SDL_Rect area = part.To;
    SDL_Rect bounds{0, top, target->w, bottom - top};
    if (part.Clipped && !SDL_IntersectRect(&bounds, &part.Clip, &bounds)) {
        return;
    }
    if (!SDL_IntersectRect(&area, &bounds, &area)) {
        return;
    }
    const SDL_Color tint = part.Tint;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Uint32 solid =
        Uint32{tint.r} | (Uint32{tint.g} << 8) | (Uint32{tint.b} << 16) | 0xFF000000u;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) +
            area.x;
        if (part.Source == nullptr) {
            for (int x = 0; x < area.w; ++x) {
                out[x] = tint.a == 255 ? solid : Over(solid, out[x], tint.a);
            }
            continue;
        }
        const int sourceY = part.From.y + (y - part.To.y);
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(part.Source->pixels) +
                                            sourceY * part.Source->pitch) +
            part.From.x + (area.x - part.To.x);
        if (plain && part.Opaque) {
            std::memcpy(out, in, static_cast<size_t>(area.w) * 4);
            continue;
        }
        for (int x = 0; x < area.w; ++x) {
            const Uint32 pixel = plain ? in[x] : Tinted(in[x], tint);
            const Uint32 alpha = pixel >> 24;
            if (alpha == 255) {
                out[x] = pixel;
            } else if (alpha != 0) {
                out[x] = Over(pixel, out[x], alpha);
            }
        }
    }
}

void DrawBand(SDL_Surface* target, SDL_Color background,
              const std::vector<SoftwareCompositor::Part>& parts, int top, int bottom) {
    const Uint32 fill = Uint32{background.r} | (Uint32{background.g} << 8) |
                        (Uint32{background.b} << 16) | 0xFF000000u;
    for (int y = top; y < bottom; ++y) {
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        std::fill(out, out + target->w, fill);
    }
    for (const auto& part : parts) {
        DrawRows(target, part, top, bottom);
    }
}

}  // namespace

void SoftwareCompositor::Compose(SDL_Surface* target, SDL_Color background,
                                 const std::vector<Part>& parts) {
    // More bands than threads, taken in turn, so that a busy stretch of the screen does not
    // hold up the rest.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int rows = std::max(16, (target->h + threads * 4 - 1) / (threads * 4));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int top = next.fetch_add(rows); top < target->h; top = next.fetch_add(rows)) {
            DrawBand(target, background, parts, top, std::min(target->h, top + rows));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        workers.emplace_back(work);
    }
    work();
    for (auto& worker : workers) {
        worker.join();
    }
}

}  // namespace Engine
