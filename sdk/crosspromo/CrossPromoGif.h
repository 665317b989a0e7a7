// A decoded GIF animation of a promotional asset: its size and its frames, each a full picture
// of that size shown for its own duration. The host decodes one from a Gif asset's bytes when it
// wants to play it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/crosspromo/DecodedImage.h"

namespace corvel::CrossPromo {

class CrossPromoGif {
public:
    struct Frame {
        std::shared_ptr<const DecodedImage> Texture;
        // Seconds.
        float Duration = 0.0f;
    };

    // Absent when the bytes are not a sound GIF (see GifDecoder). Decoding may take longer than
    // a frame: call it off the main thread.
    static std::optional<CrossPromoGif> Decode(const std::vector<unsigned char>& bytes);

    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<Frame> Frames;
};

}  // namespace corvel::CrossPromo
