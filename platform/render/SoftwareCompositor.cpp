#include "platform/render/SoftwareCompositor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

// The pixel at (x, y) of a source, filtered from its four neighbours around the sample point
// (fx, fy in 1/256 of a pixel, from the first pixel's centre).
inline Uint32 Sample(const SDL_Surface* source, const SDL_Rect& area, int fx, int fy) {
    const int x0 = std::clamp(fx >> 8, 0, area.w - 1), y0 = std::clamp(fy >> 8, 0, area.h - 1);
    const int x1 = std::min(x0 + 1, area.w - 1), y1 = std::min(y0 + 1, area.h - 1);
    const Uint32 wx = fx < 0 ? 0u : static_cast<Uint32>(fx & 0xFF);
    const Uint32 wy = fy < 0 ? 0u : static_cast<Uint32>(fy & 0xFF);
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                               (area.y + y) * source->pitch) +
               area.x;
    };
    const Uint32* top = row(y0);
    const Uint32* bottom = row(y1);
    // Two channels at a time in 16-bit lanes (255 x 256 fits): red and blue, then green and
    // alpha.
    auto mix = [](Uint32 p, Uint32 q, Uint32 w) {
        return ((p * (256 - w) + q * w) >> 8) & 0x00FF00FFu;
    };
    const Uint32 a = top[x0], b = top[x1], c = bottom[x0], d = bottom[x1];
    const Uint32 rb = mix(mix(a & 0x00FF00FFu, b & 0x00FF00FFu, wx),
                          mix(c & 0x00FF00FFu, d & 0x00FF00FFu, wx), wy);
    const Uint32 ga = mix(mix((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, wx),
                          mix((c >> 8) & 0x00FF00FFu, (d >> 8) & 0x00FF00FFu, wx), wy);
    return rb | (ga << 8);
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
        if (part.Mapped) {
            // Pixel centres mapped into the source, kept in 1/256 pixel from the centre of
            // the area's first pixel for the filter. Only the stretch of the row that the
            // mapped area can reach is walked.
            const float py = static_cast<float>(y) + 0.5f;
            const SDL_Rect& from = part.MappedArea;
            const float rowU = part.U[0] + part.U[2] * py - static_cast<float>(from.x);
            const float rowV = part.V[0] + part.V[2] * py - static_cast<float>(from.y);
            float first = static_cast<float>(area.x);
            float last = static_cast<float>(area.x + area.w - 1);
            auto reach = [&](float start, float step, int size) {
                if (std::abs(step) < 1e-9f) {
                    if (start < 0.0f || start >= static_cast<float>(size)) {
                        last = first - 1.0f;
                    }
                    return;
                }
                const float a = -start / step - 0.5f;
                const float b = (static_cast<float>(size) - start) / step - 0.5f;
                first = std::max(first, std::floor(std::min(a, b)));
                last = std::min(last, std::ceil(std::max(a, b)));
            };
            reach(rowU, part.U[1], from.w);
            reach(rowV, part.V[1], from.h);
            const float width = static_cast<float>(from.w), height = static_cast<float>(from.h);
            for (int x = static_cast<int>(first); x <= static_cast<int>(last); ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float u = rowU + part.U[1] * px;
                const float v = rowV + part.V[1] * px;
                if (!(u >= 0.0f && v >= 0.0f && u < width && v < height)) {
                    continue;
                }
                // Truncation rounds the few points left of the first centre towards it,
                // where the filter takes the edge pixel alone either way.
                const Uint32 sampled =
                    Sample(part.Source, from, static_cast<int>((u - 0.5f) * 256.0f),
                           static_cast<int>((v - 0.5f) * 256.0f));
                const Uint32 pixel = plain ? sampled : Tinted(sampled, tint);
                const Uint32 alpha = pixel >> 24;
                if (alpha == 255) {
                    out[x - area.x] = pixel;
                } else if (alpha != 0) {
                    out[x - area.x] = Over(pixel, out[x - area.x], alpha);
                }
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
    // Starting helper threads costs a fair part of a millisecond, and several on a busy
    // machine, which pays off only for a frame with much to draw: a board of a few dozen
    // sprites over its backdrop is drawn on this thread.
    const long long screen = static_cast<long long>(target->w) * target->h;
    long long work = screen;  // the background
    for (const Part& part : parts) {
        work += static_cast<long long>(std::min(part.To.w, target->w)) *
                std::min(part.To.h, target->h) * (part.Mapped ? 3 : 1);
    }
    constexpr long long ScreensForHelpers = 8;
    const int threads =
        work < ScreensForHelpers * screen
            ? 1
            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (threads == 1) {
        DrawBand(target, background, parts, 0, target->h);
        return;
    }
    // More bands than threads, taken in turn, so that a busy stretch of the screen does not
    // hold up the rest.
    const int rows = std::max(16, (target->h + threads * 4 - 1) / (threads * 4));
    std::atomic<int> next{0};
    auto draw = [&] {
        for (int top = next.fetch_add(rows); top < target->h; top = next.fetch_add(rows)) {
            DrawBand(target, background, parts, top, std::min(target->h, top + rows));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        workers.emplace_back(draw);
    }
    draw();
    for (auto& worker : workers) {
        worker.join();
    }
}

}  // namespace Engine
