// A small GIF encoder for tests: writes a described animation (screen, colour tables, frames
// with their place, disposal, delay, transparency and interlacing) as the bytes of a GIF file,
// compressing each frame with LZW as encoders do, its data split into sub-blocks of the sizes
// asked for.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace Testing {

struct GifFrame {
    int Left = 0;
    int Top = 0;
    int Width = 1;
    int Height = 1;
    // Red, green, blue of each colour; empty for a frame that uses the global table.
    std::vector<std::uint8_t> Colours;
    // Width * Height colour indexes, rows from the top (the writer interlaces them itself).
    std::vector<std::uint8_t> Indexes;
    bool Interlaced = false;
    // Without a graphic control extension the next three are not written.
    bool Control = true;
    int Disposal = 0;
    int DelayHundredths = 0;
    int Transparent = -1;
};

struct GifPicture {
    int Width = 1;
    int Height = 1;
    std::vector<std::uint8_t> Colours;  // the global table; empty for none
    std::vector<GifFrame> Frames;
};

struct GifEncoding {
    // Sub-blocks of data are ShortestBlock to LongestBlock bytes long, chosen at random.
    int ShortestBlock = 1;
    int LongestBlock = 255;
    // When the string table is full: send a clear code and start again, or go on with the full
    // table (both are allowed; encoders do either).
    bool ClearWhenFull = true;
    std::uint32_t Seed = 1;
};

namespace GifWriting {

inline void Little16(std::vector<unsigned char>& out, int value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

inline int BitLength(int value) {
    int bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The flags bits of a colour table of `colours` (padded to a power of two, at least 2).
inline int TableBits(const std::vector<std::uint8_t>& colours) {
    const int count = static_cast<int>(colours.size() / 3);
    int bits = 1;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

inline void Table(std::vector<unsigned char>& out, const std::vector<std::uint8_t>& colours) {
    out.insert(out.end(), colours.begin(), colours.end());
    out.insert(out.end(), 3 * (1u << TableBits(colours)) - colours.size(), 0);
}

inline std::vector<unsigned char> Lzw(const std::vector<std::uint8_t>& indexes, int minimumBits,
                                      bool clearWhenFull) {
    const int clear = 1 << minimumBits;
    std::vector<unsigned char> out;
    std::uint32_t buffer = 0;
    int count = 0;
    // The decoder makes each entry one code later than the encoder: a code is as wide as the
    // decoder's next entry number needs.
    int next = clear + 2;
    auto emit = [&](int code) {
        const int bits = std::min(12, std::max(minimumBits + 1, BitLength(next - 1)));
        buffer |= static_cast<std::uint32_t>(code) << count;
        count += bits;
        while (count >= 8) {
            out.push_back(static_cast<unsigned char>(buffer & 0xFF));
            buffer >>= 8;
            count -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    auto restart = [&] {
        emit(clear);
        table.clear();
        next = clear + 2;
    };
    restart();
    int prefix = -1;
    for (const std::uint8_t index : indexes) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const auto found = table.find({prefix, index});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, index}] = next++;
        }
        if (next == 4096 && clearWhenFull) {
            restart();
        }
        prefix = index;
    }
    if (prefix >= 0) {
        emit(prefix);
        next = std::min(next + 1, 4096);  // the entry the decoder makes on the last code
    }
    emit(clear + 1);
    if (count > 0) {
        out.push_back(static_cast<unsigned char>(buffer & 0xFF));
    }
    return out;
}

// Data as sub-blocks. The last block always holds the last four bytes, so that a decoder that
// reads whole blocks ahead has the end code before the frame's last pixel.
inline void SubBlocks(std::vector<unsigned char>& out, const std::vector<unsigned char>& data,
                      int shortest, int longest, std::mt19937& random) {
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t left = data.size() - at;
        std::size_t size = std::min<std::size_t>(
            left, std::uniform_int_distribution<int>(shortest, longest)(random));
        if (left - size < 4 && left - size > 0) {
            size = left <= 255 ? left : left - 4;
        }
        out.push_back(static_cast<unsigned char>(size));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    out.push_back(0);
}

inline std::vector<std::uint8_t> Interlace(const GifFrame& frame) {
    std::vector<std::uint8_t> rows;
    for (const auto& [start, step] :
         {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
        for (int y = start; y < frame.Height; y += step) {
            const auto row = frame.Indexes.begin() + static_cast<std::ptrdiff_t>(y) * frame.Width;
            rows.insert(rows.end(), row, row + frame.Width);
        }
    }
    return rows;
}

}  // namespace GifWriting

inline std::vector<unsigned char> WriteGif(const GifPicture& picture,
                                           const GifEncoding& encoding = {}) {
    using namespace GifWriting;
    std::mt19937 random(encoding.Seed);
    std::vector<unsigned char> out{'G', 'I', 'F', '8', '9', 'a'};
    Little16(out, picture.Width);
    Little16(out, picture.Height);
    out.push_back(picture.Colours.empty()
                      ? 0
                      : static_cast<unsigned char>(0x80 | 0x70 | (TableBits(picture.Colours) - 1)));
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    if (!picture.Colours.empty()) {
        Table(out, picture.Colours);
    }
    for (const GifFrame& frame : picture.Frames) {
        if (frame.Control) {
            out.insert(out.end(), {0x21, 0xF9, 4});
            out.push_back(static_cast<unsigned char>((frame.Disposal << 2) |
                                                     (frame.Transparent >= 0 ? 1 : 0)));
            Little16(out, frame.DelayHundredths);
            out.push_back(static_cast<unsigned char>(std::max(frame.Transparent, 0)));
            out.push_back(0);
        }
        out.push_back(0x2C);
        Little16(out, frame.Left);
        Little16(out, frame.Top);
        Little16(out, frame.Width);
        Little16(out, frame.Height);
        const auto& colours = frame.Colours.empty() ? picture.Colours : frame.Colours;
        int flags = frame.Interlaced ? 0x40 : 0;
        if (!frame.Colours.empty()) {
            flags |= 0x80 | (TableBits(frame.Colours) - 1);
        }
        out.push_back(static_cast<unsigned char>(flags));
        if (!frame.Colours.empty()) {
            Table(out, frame.Colours);
        }
        const int minimumBits = std::max(2, TableBits(colours));
        out.push_back(static_cast<unsigned char>(minimumBits));
        SubBlocks(out,
                  Lzw(frame.Interlaced ? Interlace(frame) : frame.Indexes, minimumBits,
                      encoding.ClearWhenFull),
                  encoding.ShortestBlock, encoding.LongestBlock, random);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace Testing
