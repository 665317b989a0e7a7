#include "sdk/crosspromo/ImageHeader.h"

#include <cstddef>

namespace corvel::CrossPromo {
namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at,
                        std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Start-of-frame markers carry the size; the others among C0-CF do not (DHT, JPG, DAC).
bool IsStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<ImageHeader::Size> ImageHeader::Png(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first chunk is IHDR: length, "IHDR", width, height, each four bytes.
    if (bytes.size() < 24) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < sizeof signature; ++i) {
        if (bytes[i] != signature[i]) {
            return std::nullopt;
        }
    }
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        return std::nullopt;
    }
    return Size{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

std::optional<ImageHeader::Size> ImageHeader::Jpeg(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    // Segments follow one another, each a marker and (most of them) a length; the frame
    // header comes before the scan data.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const unsigned char marker = bytes[at + 1];
        at += 2;
        if (marker == 0xFF) {
            --at;  // fill byte before the marker
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            continue;  // markers without a length
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) {
            return std::nullopt;  // the image or its scan began without a frame header
        }
        const std::uint32_t length = BigEndian(bytes, at, 2);
        if (length < 2) {
            return std::nullopt;
        }
        if (IsStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > bytes.size()) {
                return std::nullopt;
            }
            return Size{BigEndian(bytes, at + 5, 2), BigEndian(bytes, at + 3, 2)};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace corvel::CrossPromo
