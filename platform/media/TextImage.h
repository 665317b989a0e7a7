// A block of text drawn into one image: explicit line breaks, word wrapping at a width,
// horizontal alignment of the lines, line spacing and an optional outline. Text with
// characters that its font lacks is drawn with the fallback font instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/media/Font.h"
#include "platform/media/SdlHandles.h"

namespace Engine {

struct TextStyle {
    Font Face;  // empty: the default font
    int PixelSize = 32;
    float LineSpacing = 1.0f;
    // The colour's alpha is left to the renderer, so that fading needs no new image.
    Color Fill = Color::White();
    Color Outline = Color::Black();
    int OutlinePixels = 0;
    float Align = 0.0f;  // where shorter lines sit: 0 left, 0.5 centre, 1 right
    int WrapWidth = 0;   // pixels; 0: lines are never wrapped
    int MaxHeight = 0;   // pixels; 0: no limit, else lines below it are dropped (never the first)
};

struct TextImage {
    SurfacePtr Surface;  // RGBA; null when there is nothing to draw
    int Width = 0;
    int Height = 0;
    int LineCount = 0;
    std::uint64_t Id = 0;  // unique for the life of the process
};

class TextLayout {
public:
    // The lines of `text` in `face`: split at '\n', and at spaces (or inside a word that is
    // too long by itself) so that none is wider than `wrapWidth` pixels when it is above 0.
    static std::vector<std::string> WrapLines(TTF_Font* face, std::string_view text, int wrapWidth);
    // Pixel width of one line.
    static int LineWidth(TTF_Font* face, const std::string& line);
    static TextImage Render(std::string_view text, const TextStyle& style);
};

}  // namespace Engine
