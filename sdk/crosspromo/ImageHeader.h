// The pixel size that a PNG or JPEG file declares in its header, read without decoding,
// so that a picture too large to decode safely is refused before its decoder allocates it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace corvel::CrossPromo {

class ImageHeader {
public:
    struct Size {
        std::uint32_t Width = 0;
        std::uint32_t Height = 0;
    };

    // Neither side of a downloaded picture may be longer; a picture of this size already
    // decodes to 64 MiB of pixels.
    static constexpr std::uint32_t MaxSide = 4096;

    // Absent when the bytes do not start like such a file or end before the size.
    static std::optional<Size> Png(const std::vector<unsigned char>& bytes);
    static std::optional<Size> Jpeg(const std::vector<unsigned char>& bytes);

    // True when the size is known and no side exceeds MaxSide.
    static bool Acceptable(const std::optional<Size>& size) {
        return size && size->Width > 0 && size->Height > 0 && size->Width <= MaxSide &&
               size->Height <= MaxSide;
    }
};

}  // namespace corvel::CrossPromo
