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
    auto colourTable = [](unsigned char flags) -> std::size_t {
        return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
    };
    // The picture decoder mishandles malformed files (frames larger than the screen, frames
    // without colours or pixels, damaged data) badly enough to take gigabytes or to crash, so
    // only a file whose every block is sound is measured; any other has no size.
    const Size screen{little(6), little(8)};
    const bool globalColours = (bytes[10] & 0x80) != 0;
    std::size_t at = 13 + colourTable(bytes[10]);
    // Data sub-blocks up to their terminator; false when the file ends first.
    auto skipSubBlocks = [&]() {
        while (at < bytes.size() && bytes[at] != 0) {
            at += 1 + bytes[at];
        }
        at += 1;
        return at <= bytes.size();
    };
    bool frames = false;
    while (at < bytes.size()) {
        const unsigned char block = bytes[at];
        if (block == 0x3B) {  // the trailer
            return frames ? std::optional<Size>(screen) : std::nullopt;
        }
        if (block == 0x21) {  // extension: label, then data sub-blocks
            at += 2;
            if (!skipSubBlocks()) {
                return std::nullopt;
            }
            continue;
        }
        if (block != 0x2C || at + 11 > bytes.size()) {  // a frame, or damage
            return std::nullopt;
        }
        const std::uint32_t left = little(at + 1), top = little(at + 3);
        const std::uint32_t width = little(at + 5), height = little(at + 7);
        const unsigned char flags = bytes[at + 9];
        if (width == 0 || height == 0 || left + width > screen.Width ||
            top + height > screen.Height || (!globalColours && !(flags & 0x80))) {
            return std::nullopt;
        }
        at += 10 + colourTable(flags);
        if (at >= bytes.size() || bytes[at] < 2 || bytes[at] > 8) {  // the LZW code size
            return std::nullopt;
        }
        at += 1;
        if (!skipSubBlocks()) {
            return std::nullopt;
        }
        frames = true;
    }
    return std::nullopt;  // no trailer
}

}  // namespace corvel::CrossPromo
