// A sprite rasterized to a yes/no coverage mask: the pixels opaque enough to be part of the
// silhouette that an outline is traced from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Outline {

struct AlphaMask {
    int Width = 0;
    int Height = 0;
    // Raster pixels per world unit (sprites are authored at 100).
    double PixelsPerUnit = 0.0;
    // Where the sprite's pivot lies, as a share of its width and height from the bottom left:
    // outlines are in units around it (a sprite's settings file may move it off the centre).
    double PivotX = 0.5;
    double PivotY = 0.5;
    // Row-major, top row first; 1 where the sprite is opaque.
    std::vector<uint8_t> Opaque;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && Opaque[y * Width + x] != 0;
    }
};

// Pixels at least this opaque belong to the silhouette: half-covered edge pixels count, the
// faint fringe of anti-aliasing does not.
constexpr uint8_t DefaultAlphaThreshold = 128;

// Rasterizes an SVG (native size 100 pixels per world unit) finely enough for a crisp trace:
// up to four times its native size, keeping the longer side near 1000 pixels. An empty mask,
// with an error logged, when the file cannot be read or rasterized.
AlphaMask LoadSvgMask(const std::string& path, uint8_t alphaThreshold = DefaultAlphaThreshold);

}  // namespace Tools::Outline
