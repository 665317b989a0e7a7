// Decodes a GIF87a or GIF89a file into the animation a viewer shows: one RGBA picture of the
// whole logical screen per frame, each frame drawn over what the frames before it left behind
// (as their disposal methods say), with its own delay.
//
// Everything in the file comes from a download, so every size, code and table index is checked
// before it is used, and a damaged file is refused whole rather than shown half decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/crosspromo/CrossPromoGif.h"

namespace corvel::CrossPromo {

class GifDecoder {
public:
    // What all decoded frames of one file may take together. Every frame is a full picture of
    // the screen, so a file of many tiny frames on a large screen would otherwise ask for
    // gigabytes from a few kilobytes.
    static constexpr std::size_t MaxDecodedBytes = std::size_t{128} << 20;
    // What one frame costs beyond its pixels (its picture, counters and place in the list), so
    // that a file of a million one-pixel frames is held to the same limit.
    static constexpr std::size_t FrameOverheadBytes = 256;

    // Absent when the bytes are not a sound GIF: a bad signature, a screen of no pixels or with
    // a side above ImageHeader::MaxSide, a frame that is empty, larger than the screen, wholly
    // outside it or without colours, damaged or missing picture data, no frame at all, no
    // trailer, or frames that together exceed MaxDecodedBytes. A frame that reaches past the
    // right or bottom edge of the screen is clipped to it.
    static std::optional<CrossPromoGif> Decode(const std::vector<unsigned char>& bytes);

private:
    // A frame's pending settings from the graphic control extension before it.
    struct Control {
        int Disposal = 0;
        int DelayHundredths = 0;
        int Transparent = -1;
    };
    // Where the current frame lies on the screen, in pixels.
    struct Rect {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };

    explicit GifDecoder(const std::vector<unsigned char>& bytes) : _bytes(bytes) {}

    std::optional<CrossPromoGif> Run();
    bool ReadColourTable(unsigned char flags, std::vector<unsigned char>& table);
    bool ReadExtension();
    bool ReadFrame(CrossPromoGif& gif);
    // Decodes the frame's compressed pixels onto the canvas; false when they are damaged or
    // end before the frame is full.
    bool DecodePixels(const Rect& frame, bool interlaced, const std::vector<unsigned char>& colours,
                      int transparent);
    // Clears or restores what the previous frame covered, as its disposal method asks.
    void DisposePrevious();

    const std::vector<unsigned char>& _bytes;
    std::size_t _at = 0;
    int _screenWidth = 0;
    int _screenHeight = 0;
    std::vector<unsigned char> _globalColours;
    Control _control;
    // The screen as the next frame finds it, RGBA; transparent where nothing was drawn.
    std::vector<std::uint8_t> _canvas;
    // The previous frame's place and disposal, and the canvas from before it was drawn when
    // that frame asked for it to come back.
    Rect _previous;
    int _previousDisposal = 0;
    std::vector<std::uint8_t> _beforePrevious;
};

}  // namespace corvel::CrossPromo
