/*
 * Rasterizes an SVG twice: once at native size to learn its dimensions, then enlarged to get the
 * pixels. The alpha of the second raster is reduced to one byte of 0 or 1 per pixel.
 */
#include "tools/outline/AlphaMask.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace Tools::Outline {
namespace {

constexpr int MaxOversample = 4;
constexpr int TargetLongSide = 1000;
constexpr double NativePixelsPerUnit = 100.0;

// The sized loader does not close the stream, so it is closed here whether or not loading worked.
SDL_Surface* LoadSized(const std::string& path, int width, int height) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(file, width, height);
    SDL_RWclose(file);
    return surface;
}

}  // namespace

AlphaMask LoadSvgMask(const std::string& path, uint8_t alphaThreshold) {
    // The native raster gives the sprite's size in pixels at 100 per unit.
    SDL_Surface* native = IMG_Load(path.c_str());
    if (native == nullptr) {
        Engine::Log::Error("Outline: cannot read sprite " + path + ": " + IMG_GetError());
        return {};
    }
    const int nativeWidth = native->w;
    const int nativeHeight = native->h;
    SDL_FreeSurface(native);

    const int longSide = std::max(nativeWidth, nativeHeight);
    // Whole-number division keeps the factor an integer: a long side of 300 gives 3 (900 pixels),
    // 120 gives 8, cut to 4 (480), and 2000 gives 0, raised to 1.
    const int oversample = std::clamp(TargetLongSide / std::max(longSide, 1), 1, MaxOversample);
    SDL_Surface* sized = LoadSized(path, nativeWidth * oversample, nativeHeight * oversample);
    SDL_Surface* rgba =
        sized == nullptr ? nullptr : SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(sized);
    if (rgba == nullptr) {
        Engine::Log::Error("Outline: cannot rasterize sprite " + path + ": " + SDL_GetError());
        return {};
    }

    AlphaMask mask;
    mask.Width = rgba->w;
    mask.Height = rgba->h;
    // Uses the width actually rastered: 900 pixels from a native 300 make 300 per unit.
    mask.PixelsPerUnit = NativePixelsPerUnit * rgba->w / nativeWidth;
    mask.Opaque.resize(static_cast<size_t>(mask.Width) * mask.Height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < mask.Height; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them. RGBA32 fixes the
        // byte order, so alpha is the fourth byte on any platform.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < mask.Width; ++x) {
            mask.Opaque[y * mask.Width + x] = row[x * 4 + 3] >= alphaThreshold ? 1 : 0;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

}  // namespace Tools::Outline
