// A decoded picture handed to the host for drawing: RGBA pixels, 8 bits a channel, rows from
// the top, decoded from the PNG or JPEG bytes of a promotional asset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace corvel::CrossPromo {

class DecodedImage {
public:
    // Null when the bytes are not a PNG or JPEG image that decodes, or when it declares a
    // side longer than ImageHeader::MaxSide.
    static std::shared_ptr<const DecodedImage> Decode(const std::vector<unsigned char>& bytes);
    // A copy of the surface's pixels; null when it cannot be converted.
    static std::shared_ptr<const DecodedImage> FromSurface(SDL_Surface* surface);

    int Width = 0;
    int Height = 0;
    // Width * Height * 4 bytes: red, green, blue, alpha.
    std::vector<std::uint8_t> Pixels;
};

}  // namespace corvel::CrossPromo
