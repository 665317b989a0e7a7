#include "sdk/crosspromo/GifDecoder.h"

#include <algorithm>
#include <array>
#include <memory>

#include "sdk/crosspromo/ImageHeader.h"

namespace corvel::CrossPromo {
namespace {

constexpr unsigned char ExtensionIntroducer = 0x21;
constexpr unsigned char FrameSeparator = 0x2C;
constexpr unsigned char Trailer = 0x3B;
constexpr unsigned char GraphicControlLabel = 0xF9;

constexpr int DisposeToBackground = 2;
constexpr int DisposeToPrevious = 3;

// LZW codes never grow beyond 12 bits, so the string table never holds more entries.
constexpr int MaxCodeBits = 12;
constexpr int MaxCodes = 1 << MaxCodeBits;

// Viewers show a frame whose delay is 0 or 1 hundredth for a tenth of a second: such files
// were made for them, and a delay that short would make the animation race.
constexpr int ShortestDelayHundredths = 2;
constexpr int DelayOfTooShortMs = 100;

int Little16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

// Moves past data sub-blocks (each a length byte and that many bytes) up to and past the
// terminating one of length 0; false when the file ends first.
bool SkipSubBlocks(const std::vector<unsigned char>& bytes, std::size_t& at) {
    while (at < bytes.size()) {
        const std::size_t length = bytes[at++];
        if (length == 0) {
            return true;
        }
        at += length;
    }
    return false;
}

// Reads a frame's LZW codes, least significant bit first, across the data sub-blocks they are
// split into (each a length byte and up to 255 bytes, the last of length 0).
class CodeReader {
public:
    CodeReader(const std::vector<unsigned char>& bytes, std::size_t& at) : _bytes(bytes), _at(at) {}

    // False when the sub-blocks or the file end first.
    bool Read(int bits, int& code) {
        while (_count < bits) {
            if (_blockLeft == 0) {
                if (_at >= _bytes.size()) {
                    return false;
                }
                _blockLeft = _bytes[_at++];
                if (_blockLeft == 0) {
                    _terminated = true;
                    return false;
                }
            }
            if (_at >= _bytes.size()) {
                return false;
            }
            _buffer |= static_cast<std::uint32_t>(_bytes[_at++]) << _count;
            _count += 8;
            --_blockLeft;
        }
        code = static_cast<int>(_buffer & ((1u << bits) - 1));
        _buffer >>= bits;
        _count -= bits;
        return true;
    }

    // Moves past whatever data is left, up to and past the terminating sub-block; false when
    // the file ends first.
    bool Finish() {
        if (_terminated) {
            return true;
        }
        _at += _blockLeft;
        return SkipSubBlocks(_bytes, _at);
    }

private:
    const std::vector<unsigned char>& _bytes;
    std::size_t& _at;
    std::size_t _blockLeft = 0;
    std::uint32_t _buffer = 0;
    int _count = 0;
    bool _terminated = false;
};

// The string table of the LZW decompressor: every entry is an earlier entry followed by one
// more colour index; the first entries are the single indexes themselves.
struct StringTable {
    std::array<std::uint16_t, MaxCodes> Prefix{};
    std::array<std::uint8_t, MaxCodes> Last{};
    std::array<std::uint8_t, MaxCodes> First{};
    std::array<std::uint16_t, MaxCodes> Length{};
};

// The frame's rows in the order its pixels come: top to bottom, or for an interlaced frame
// every eighth row from 0, every eighth from 4, every fourth from 2 and every second from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    for (const auto& [start, step] :
         {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
        for (int y = start; y < height; y += step) {
            rows.push_back(y);
        }
    }
    return rows;
}

}  // namespace

std::optional<CrossPromoGif> GifDecoder::Decode(const std::vector<unsigned char>& bytes) {
    return GifDecoder(bytes).Run();
}

std::optional<CrossPromoGif> GifDecoder::Run() {
    // Signature and version, then the logical screen: width, height, flags, background
    // colour, aspect ratio.
    if (_bytes.size() < 13 || !std::equal(_bytes.begin(), _bytes.begin() + 3, "GIF") ||
        !(std::equal(_bytes.begin() + 3, _bytes.begin() + 6, "87a") ||
          std::equal(_bytes.begin() + 3, _bytes.begin() + 6, "89a"))) {
        return std::nullopt;
    }
    _screenWidth = Little16(_bytes, 6);
    _screenHeight = Little16(_bytes, 8);
    if (!ImageHeader::Acceptable(ImageHeader::Size{static_cast<std::uint32_t>(_screenWidth),
                                                   static_cast<std::uint32_t>(_screenHeight)})) {
        return std::nullopt;
    }
    _at = 13;
    if (!ReadColourTable(_bytes[10], _globalColours)) {
        return std::nullopt;
    }
    _canvas.assign(static_cast<std::size_t>(_screenWidth) * _screenHeight * 4, 0);

    CrossPromoGif gif;
    gif.Width = _screenWidth;
    gif.Height = _screenHeight;
    while (_at < _bytes.size()) {
        const unsigned char block = _bytes[_at++];
        bool sound = false;
        if (block == Trailer) {
            return gif.Frames.empty() ? std::nullopt : std::optional(std::move(gif));
        }
        if (block == ExtensionIntroducer) {
            sound = ReadExtension();
        } else if (block == FrameSeparator) {
            sound = ReadFrame(gif);
        }
        if (!sound) {
            return std::nullopt;
        }
    }
    return std::nullopt;  // no trailer: the file was cut short
}

bool GifDecoder::ReadColourTable(unsigned char flags, std::vector<unsigned char>& table) {
    table.clear();
    if (!(flags & 0x80)) {
        return true;
    }
    const std::size_t size = std::size_t{3} << ((flags & 0x07) + 1);
    if (_bytes.size() - _at < size) {
        return false;
    }
    // Always room for 256 colours: an index beyond the table the file gave is black.
    table.assign(3 * 256, 0);
    std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), size, table.begin());
    _at += size;
    return true;
}

bool GifDecoder::ReadExtension() {
    if (_at >= _bytes.size()) {
        return false;
    }
    const unsigned char label = _bytes[_at++];
    // The graphic control extension sets the next frame's disposal, delay and transparent
    // colour: one sub-block of flags, delay (two bytes) and colour index.
    if (label == GraphicControlLabel && _at + 5 <= _bytes.size() && _bytes[_at] >= 4) {
        const unsigned char flags = _bytes[_at + 1];
        _control.Disposal = (flags >> 2) & 0x07;
        _control.DelayHundredths = Little16(_bytes, _at + 2);
        _control.Transparent = (flags & 0x01) ? _bytes[_at + 4] : -1;
    }
    return SkipSubBlocks(_bytes, _at);
}

bool GifDecoder::ReadFrame(CrossPromoGif& gif) {
    // Left, top, width, height, flags.
    if (_bytes.size() - _at < 9) {
        return false;
    }
    const Rect frame{Little16(_bytes, _at), Little16(_bytes, _at + 2), Little16(_bytes, _at + 4),
                     Little16(_bytes, _at + 6)};
    const unsigned char flags = _bytes[_at + 8];
    _at += 9;
    // A frame may reach past the screen's right or bottom edge (that part is not shown), but
    // not be larger than the screen or lie wholly outside it: the pixels decoded would then be
    // unbounded by the screen or all thrown away.
    if (frame.Width == 0 || frame.Height == 0 || frame.Width > _screenWidth ||
        frame.Height > _screenHeight || frame.Left >= _screenWidth || frame.Top >= _screenHeight) {
        return false;
    }
    const std::size_t screenBytes = _canvas.size();
    if ((gif.Frames.size() + 1) * (screenBytes + FrameOverheadBytes) > MaxDecodedBytes) {
        return false;
    }
    std::vector<unsigned char> localColours;
    if (!ReadColourTable(flags, localColours)) {
        return false;
    }
    const std::vector<unsigned char>& colours =
        localColours.empty() ? _globalColours : localColours;
    if (colours.empty()) {
        return false;
    }

    DisposePrevious();
    if (_control.Disposal == DisposeToPrevious) {
        _beforePrevious = _canvas;
    }
    if (!DecodePixels(frame, (flags & 0x40) != 0, colours, _control.Transparent)) {
        return false;
    }

    auto texture = std::make_shared<DecodedImage>();
    texture->Width = _screenWidth;
    texture->Height = _screenHeight;
    texture->Pixels = _canvas;
    const int delayMs = _control.DelayHundredths < ShortestDelayHundredths
                            ? DelayOfTooShortMs
                            : _control.DelayHundredths * 10;
    gif.Frames.push_back({std::move(texture), static_cast<float>(delayMs) / 1000.0f});

    // A graphic control extension speaks for the one frame that follows it.
    _previous = frame;
    _previousDisposal = _control.Disposal;
    _control = Control{};
    return true;
}

void GifDecoder::DisposePrevious() {
    if (_previousDisposal == DisposeToBackground) {
        const int right = std::min(_previous.Left + _previous.Width, _screenWidth);
        const int bottom = std::min(_previous.Top + _previous.Height, _screenHeight);
        for (int y = _previous.Top; y < bottom; ++y) {
            const auto row = _canvas.begin() +
                             (static_cast<std::ptrdiff_t>(y) * _screenWidth + _previous.Left) * 4;
            std::fill(row, row + (right - _previous.Left) * 4, 0);
        }
    } else if (_previousDisposal == DisposeToPrevious) {
        _canvas.swap(_beforePrevious);
    }
    _previousDisposal = 0;
}

bool GifDecoder::DecodePixels(const Rect& frame, bool interlaced,
                              const std::vector<unsigned char>& colours, int transparent) {
    if (_at >= _bytes.size()) {
        return false;
    }
    const int minimumBits = _bytes[_at++];
    if (minimumBits < 2 || minimumBits > 8) {
        return false;
    }
    const int clear = 1 << minimumBits;
    const int end = clear + 1;

    const std::vector<int> rows = RowOrder(frame.Height, interlaced);
    const std::size_t total = static_cast<std::size_t>(frame.Width) * frame.Height;
    std::size_t written = 0;
    int column = 0;
    std::size_t row = 0;
    auto put = [&](std::uint8_t index) {
        const int x = frame.Left + column;
        const int y = frame.Top + rows[row];
        if (index != transparent && x < _screenWidth && y < _screenHeight) {
            std::uint8_t* pixel = &_canvas[(static_cast<std::size_t>(y) * _screenWidth +
                                            static_cast<std::size_t>(x)) *
                                           4];
            std::copy_n(&colours[static_cast<std::size_t>(index) * 3], 3, pixel);
            pixel[3] = 0xFF;
        }
        if (++column == frame.Width) {
            column = 0;
            ++row;
        }
        ++written;
    };

    auto table = std::make_unique<StringTable>();
    for (int code = 0; code < clear; ++code) {
        table->Last[code] = table->First[code] = static_cast<std::uint8_t>(code);
        table->Length[code] = 1;
    }
    std::array<std::uint8_t, MaxCodes> string{};

    CodeReader reader(_bytes, _at);
    int bits = minimumBits + 1;
    int next = clear + 2;
    int previous = -1;
    int code = 0;
    while (written < total && reader.Read(bits, code)) {
        if (code == clear) {
            bits = minimumBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        // The first code after a clear names a single index; a later one an entry already in
        // the table or the one it is about to make. Any other is damage.
        const bool known = previous < 0 ? code < clear : code <= next;
        if (!known) {
            return false;
        }
        if (previous >= 0 && next < MaxCodes) {
            table->Prefix[next] = static_cast<std::uint16_t>(previous);
            table->First[next] = table->First[previous];
            table->Last[next] = code == next ? table->First[previous] : table->First[code];
            table->Length[next] = static_cast<std::uint16_t>(table->Length[previous] + 1);
            ++next;
            // The table is full at 4096 entries; codes then stay 12 bits wide until the
            // encoder sends a clear code.
            if (next == (1 << bits) && bits < MaxCodeBits) {
                ++bits;
            }
        }
        const int length = table->Length[code];
        for (int at = length - 1, entry = code; at >= 0; --at) {
            string[static_cast<std::size_t>(at)] = table->Last[entry];
            entry = table->Prefix[entry];
        }
        // Pixels past the end of the frame are dropped.
        for (int i = 0; i < length && written < total; ++i) {
            put(string[static_cast<std::size_t>(i)]);
        }
        previous = code;
    }
    return written == total && reader.Finish();
}

}  // namespace corvel::CrossPromo
