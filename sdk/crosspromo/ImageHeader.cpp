#include "sdk/crosspromo/ImageHeader.h"

#include <algorithm>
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

std::optional<ImageHeader::Size> ImageHeader::Gif(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 13 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') {
        return std::nullopt;
    }
    auto little = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    // The logical screen, then every frame: a frame may declare a far larger picture than the
    // screen, and the decoder allocates what the frame declares.
    Size size{little(6), little(8)};
    auto colourTable = [](unsigned char flags) -> std::size_t {
        return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
    };
    std::size_t at = 13 + colourTable(bytes[10]);
    auto skipSubBlocks = [&]() {
        while (at < bytes.size() && bytes[at] != 0) {
            at += 1 + bytes[at];
        }
        at += 1;
    };
    while (at < bytes.size()) {
        unsigned char block = bytes[at];
        if (block == 0x21) {  // extension: label, then data sub-blocks
            at += 2;
            skipSubBlocks();
        } else if (block == 0x2C) {  // frame: position, size, flags, colours, image data
            if (at + 10 > bytes.size()) {
                break;
            }
            if (little(at + 5) == 0 || little(at + 7) == 0) {
                return std::nullopt;  // a frame without pixels, which the decoder mishandles
            }
            size.Width = std::max(size.Width, little(at + 1) + little(at + 5));
            size.Height = std::max(size.Height, little(at + 3) + little(at + 7));
            at += 10 + colourTable(bytes[at + 9]) + 1;
            skipSubBlocks();
        } else if (block == 0x3B) {  // the trailer
            break;
        } else {  // a stray byte, which the decoder skips to look for the next block
            at += 1;
        }
    }
    return size;
}

}  // namespace corvel::CrossPromo
