/*
 * Checks GifDecoder against SDL_image where that library is right, and against results worked out
 * by hand elsewhere. For the comparison, RandomPicture describes an animation, WriteGif turns it
 * into bytes, both decoders read them and SameAnimation compares the frames, each a picture of the
 * whole screen. The hand-made tests cover disposal, interlacing, delays, damaged files and the
 * limit on decoded memory. RandomPicture has to stay within what the library decodes correctly, or
 * the comparison fails on sound files.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sdk/crosspromo/CrossPromoGif.h"
#include "sdk/crosspromo/DecodedImage.h"
#include "sdk/crosspromo/GifDecoder.h"
#include "tests/sdk/crosspromo/GifWriter.h"

namespace {

using corvel::CrossPromo::CrossPromoGif;
using corvel::CrossPromo::DecodedImage;
using corvel::CrossPromo::GifDecoder;
using Testing::GifEncoding;
using Testing::GifFrame;
using Testing::GifPicture;
using Testing::WriteGif;

using Rgba = std::vector<std::uint8_t>;

// The animation as SDL_image decodes it, in the same shape as ours.
std::optional<CrossPromoGif> LibraryDecode(const std::vector<unsigned char>& bytes) {
    // The stream reads the vector's memory in place, so the bytes must stay alive until it is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_Animation* animation = IMG_LoadGIFAnimation_RW(rw);
    // The loader leaves the stream open, so it is closed here, before the null check, for both
    // outcomes.
    SDL_RWclose(rw);
    if (animation == nullptr) {
        return std::nullopt;
    }
    CrossPromoGif gif;
    gif.Width = animation->w;
    gif.Height = animation->h;
    // SDL_image gives delays in milliseconds: 100 becomes 0.1 s.
    for (int i = 0; i < animation->count; ++i) {
        gif.Frames.push_back({DecodedImage::FromSurface(animation->frames[i]),
                              static_cast<float>(animation->delays[i]) / 1000.0f});
    }
    // This frees the frame surfaces as well, so it has to come after the loop that reads them.
    IMG_FreeAnimation(animation);
    return gif;
}

// Equal sizes, durations and pixels; a fully transparent pixel is equal to any other whatever
// colour it carries.
testing::AssertionResult SameAnimation(const CrossPromoGif& expected, const CrossPromoGif& actual) {
    // Comparing the frame counts first lets the loop below use one index for both animations.
    if (expected.Width != actual.Width || expected.Height != actual.Height ||
        expected.Frames.size() != actual.Frames.size()) {
        return testing::AssertionFailure()
               << expected.Width << "x" << expected.Height << " with " << expected.Frames.size()
               << " frames, got " << actual.Width << "x" << actual.Height << " with "
               << actual.Frames.size();
    }
    for (std::size_t f = 0; f < expected.Frames.size(); ++f) {
        const auto& want = *expected.Frames[f].Texture;
        const auto& got = *actual.Frames[f].Texture;
        // Durations must be equal to the last bit; there is no tolerance.
        if (expected.Frames[f].Duration != actual.Frames[f].Duration) {
            return testing::AssertionFailure()
                   << "frame " << f << " lasts " << actual.Frames[f].Duration << " s, not "
                   << expected.Frames[f].Duration;
        }
        // Equal buffer sizes keep the four-byte comparison below inside both buffers.
        if (want.Width != got.Width || want.Height != got.Height ||
            want.Pixels.size() != got.Pixels.size()) {
            return testing::AssertionFailure() << "frame " << f << " has another size";
        }
        // p stands on the red byte of a pixel, so p + 3 is its alpha.
        for (std::size_t p = 0; p < want.Pixels.size(); p += 4) {
            const bool bothClear = want.Pixels[p + 3] == 0 && got.Pixels[p + 3] == 0;
            if (!bothClear && !std::equal(&want.Pixels[p], &want.Pixels[p] + 4, &got.Pixels[p])) {
                // p / 4 is the pixel's number, split into column and row. In a picture 3 wide, p =
                // 28 is pixel 7, reported as 1, 2.
                return testing::AssertionFailure()
                       << "frame " << f << " differs at pixel " << p / 4 % want.Width << ", "
                       << p / 4 / want.Width;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Reads one pixel as four bytes. Rows follow each other without padding, so in a screen 4096 wide,
// pixel 7, 9 starts at byte (9 * 4096 + 7) * 4 = 147484. Nothing checks the range: x and y must
// lie on the screen.
Rgba Pixel(const CrossPromoGif& gif, std::size_t frame, int x, int y) {
    const auto& pixels = gif.Frames[frame].Texture->Pixels;
    const auto at = pixels.begin() + (static_cast<std::ptrdiff_t>(y) * gif.Width + x) * 4;
    return {at, at + 4};
}

// Red, green, blue, white as a table.
const std::vector<std::uint8_t> Four = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
// The first four stand in the order of the table, so index 2 in a frame is expected back as Blue.
// An undrawn or cleared pixel is zero in all four bytes.
const Rgba Red = {255, 0, 0, 255}, Green = {0, 255, 0, 255}, Blue = {0, 0, 255, 255},
           White = {255, 255, 255, 255}, Transparent = {0, 0, 0, 0};

// Builds a frame that has a control extension, no colour table of its own, no interlacing and a
// delay of 0. Disposal 1 keeps the picture, 2 clears the frame's area and 3 brings back what was
// there before; transparent is a colour index, or -1 for none. The indexes must number width *
// height, unless the caller fills them in later.
GifFrame Frame(int left, int top, int width, int height, std::vector<std::uint8_t> indexes,
               int disposal = 0, int transparent = -1) {
    GifFrame frame;
    frame.Left = left;
    frame.Top = top;
    frame.Width = width;
    frame.Height = height;
    frame.Indexes = std::move(indexes);
    frame.Disposal = disposal;
    frame.Transparent = transparent;
    return frame;
}

// Random pictures in the range where the library decoder is right: the first frame covers the
// whole screen; frames either all have a control extension or none has; restoring to the
// background only after a transparent first frame (the library fills opaque black otherwise);
// restoring the previous picture only over an opaque screen and never for the first frame;
// a transparent colour, once used, kept by later frames (the library carries it on); and
// interlacing only from five rows on (the library loses rows of shorter interlaced frames);
// and data sub-blocks of two bytes or more (the library reads past a shorter one).
GifPicture RandomPicture(std::mt19937& random) {
    // Both ends are included. Every draw advances the one generator passed in, so adding, removing
    // or reordering draws changes all later pictures.
    auto draw = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    GifPicture picture;
    const bool large = draw(0, 9) == 0;  // large enough to fill the string table
    picture.Width = large ? draw(60, 120) : draw(1, 24);
    picture.Height = large ? draw(60, 90) : draw(1, 24);
    auto table = [&] {
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(3 * draw(1, 256)));
        for (auto& c : colours) {
            c = static_cast<std::uint8_t>(draw(0, 255));
        }
        return colours;
    };
    // One picture in four has no global table. Each of its frames then gets its own below, since a
    // frame with no colours is refused by the decoder.
    if (draw(0, 3) != 0) {
        picture.Colours = table();
    }
    const bool transparentFirst = draw(0, 1) == 1;
    const bool controls = draw(0, 5) != 0;
    bool transparentNow = transparentFirst;
    const int frames = draw(1, 4);
    for (int i = 0; i < frames; ++i) {
        GifFrame frame;
        if (i > 0) {
            // The corner lies on the screen, so at least one pixel of the frame is visible however
            // far it reaches. On a screen 10 wide, a frame at 9 with width 10 shows one column.
            frame.Left = draw(0, picture.Width - 1);
            frame.Top = draw(0, picture.Height - 1);
            frame.Width = draw(1, picture.Width);  // may reach past the edge
            frame.Height = draw(1, picture.Height);
        } else {
            frame.Width = picture.Width;
            frame.Height = picture.Height;
        }
        if (picture.Colours.empty() || draw(0, 3) == 0) {
            frame.Colours = table();
        }
        // The number of colours in the table this frame will use. Indexes are drawn below it, so
        // they never name one of the padding entries WriteGif adds to reach a power of two.
        const int colours =
            static_cast<int>((frame.Colours.empty() ? picture.Colours : frame.Colours).size() / 3);
        const bool noisy = large || draw(0, 1) == 0;
        int run = 0;
        std::uint8_t index = 0;
        for (int p = 0; p < frame.Width * frame.Height; ++p) {
            // Noisy frames draw a new colour for every pixel. Others repeat one for 1 to 13
            // pixels: a drawn run of 0 gives one pixel, 12 gives thirteen. Repeats make the
            // compressed codes stand for longer strings.
            if (noisy || run-- <= 0) {
                index = static_cast<std::uint8_t>(draw(0, colours - 1));
                run = draw(0, 12);
            }
            frame.Indexes.push_back(index);
        }
        frame.Interlaced = frame.Height >= 5 && draw(0, 2) == 0;
        frame.Control = controls;
        if (controls) {
            // One delay in four is 0 or 1 hundredths, to reach the rule that such delays last a
            // tenth of a second.
            frame.DelayHundredths = draw(0, 3) == 0 ? draw(0, 1) : draw(2, 60);
            if (transparentFirst) {
                frame.Disposal = draw(0, 2);
            } else {
                // The first frame gets only 0 or 1; later ones may also restore the previous
                // picture, but never clear to the background.
                frame.Disposal = i == 0 ? draw(0, 1) : std::vector{0, 1, 3}[draw(0, 2)];
            }
            // Once true, this stays true for the rest of the picture, though the transparent index
            // itself is drawn anew for each frame.
            transparentNow = transparentNow || (i > 0 && draw(0, 2) == 0);
            frame.Transparent = transparentNow ? draw(0, colours - 1) : -1;
        }
        picture.Frames.push_back(std::move(frame));
    }
    return picture;
}

TEST(GifDecoder, DecodesRandomSoundFilesAsTheLibraryDecoderDoes) {
    // A fixed seed repeats the same files on each run, so a file number in a failure can be found
    // again. Another standard library may draw other values, as the distributions are not fixed by
    // the standard.
    std::mt19937 random(18);
    for (int i = 0; i < 300; ++i) {
        const GifPicture picture = RandomPicture(random);
        GifEncoding encoding;
        encoding.ShortestBlock = 2;
        // A sub-block states its length in one byte, so 255 is the longest possible.
        encoding.LongestBlock = std::uniform_int_distribution<int>(2, 255)(random);
        encoding.ClearWhenFull = random() % 2 == 0;
        // WriteGif seeds its own generator with this, which decides only how the data is split,
        // not the pixels.
        encoding.Seed = random();
        const auto bytes = WriteGif(picture, encoding);
        SCOPED_TRACE("file " + std::to_string(i) + ": " + std::to_string(picture.Width) + "x" +
                     std::to_string(picture.Height) + ", " + std::to_string(picture.Frames.size()) +
                     " frames");
        const auto library = LibraryDecode(bytes);
        // If the library cannot read the file, there is nothing to compare with, and the test
        // stops here.
        ASSERT_TRUE(library.has_value());
        const auto ours = GifDecoder::Decode(bytes);
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(SameAnimation(*library, *ours));
        // Sub-blocks of one byte are sound too, though the library misreads them.
        encoding.ShortestBlock = encoding.LongestBlock = 1;
        // The codes are the same as before and only their split differs, so the result is compared
        // with our own first one. The writer still keeps the last few bytes together in one block.
        const auto byteByByte = GifDecoder::Decode(WriteGif(picture, encoding));
        ASSERT_TRUE(byteByByte.has_value());
        ASSERT_TRUE(SameAnimation(*ours, *byteByByte));
    }
}

// Files written by an image library's own GIF encoder: a still, an interlaced still, an
// animation whose later frames cover only what changed, and one with transparency that clears
// each frame before the next.
TEST(GifDecoder, DecodesFilesOfAnotherEncoderAsTheLibraryDecoderDoes) {
    const std::filesystem::path folder = LUGORA_TEST_GIF_FOLDER;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The empty braces stand for the end-of-stream iterator, so the whole file is read.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        const auto library = LibraryDecode(bytes);
        ASSERT_TRUE(library.has_value());
        const auto ours = GifDecoder::Decode(bytes);
        ASSERT_TRUE(ours.has_value());
        EXPECT_TRUE(SameAnimation(*library, *ours));
        ++files;
    }
    // Without this count an empty folder would pass, as the loop would check nothing. It has to
    // change when a file is added or removed.
    EXPECT_EQ(4, files);
}

// Where viewers and the library part ways, frames show what a viewer shows.
TEST(GifDecoder, FramesShowWhatTheirDisposalAndControlAsk) {
    struct Case {
        const char* Name;
        int Width;
        std::vector<GifFrame> Frames;
        // The last frame's pixels, left to right.
        std::vector<Rgba> Shown;
    };
    // With no control extension this frame has no transparent colour, so index 2 must show as blue
    // although the frame before it made index 2 transparent.
    GifFrame withoutTransparency = Frame(0, 0, 2, 1, {2, 2});
    withoutTransparency.Control = false;
    // A frame's disposal takes effect before the next frame is drawn, so it shows only in later
    // frames. Take restore to previous after restore to background: red, red is kept; green is
    // drawn at 0 and then cleared, leaving transparent, red; blue is drawn at 1 and then undone,
    // leaving transparent, red again; the last frame draws only its transparent colour, so that is
    // what remains.
    const Case cases[] = {
        {"restore to background leaves the screen transparent",
         2,
         {Frame(0, 0, 2, 1, {0, 2}, 2), Frame(0, 0, 1, 1, {1})},
         {Green, Transparent}},
        {"the first frame needs not cover the screen",
         3,
         {Frame(1, 0, 1, 1, {0})},
         {Transparent, Red, Transparent}},
        {"restore to previous brings transparency back",
         2,
         {Frame(0, 0, 2, 1, {0, 3}, 1, 3), Frame(1, 0, 1, 1, {2}, 3), Frame(0, 0, 1, 1, {1})},
         {Green, Transparent}},
        {"restore to previous after the first frame gives the empty screen",
         2,
         {Frame(0, 0, 2, 1, {0, 0}, 3), Frame(1, 0, 1, 1, {2})},
         {Transparent, Blue}},
        {"restore to previous after restore to background keeps the cleared part",
         2,
         {Frame(0, 0, 2, 1, {0, 0}, 1), Frame(0, 0, 1, 1, {1}, 2), Frame(1, 0, 1, 1, {2}, 3),
          Frame(0, 0, 1, 1, {3}, 0, 3)},
         {Transparent, Red}},
        {"a transparent colour holds for one frame",
         2,
         {Frame(0, 0, 2, 1, {0, 2}, 1, 2), withoutTransparency},
         {Blue, Blue}},
        {"a frame reaching past the edge is clipped",
         2,
         {Frame(0, 0, 2, 1, {3, 3}, 1), Frame(1, 0, 2, 1, {0, 1})},
         {White, Red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GifPicture picture;
        // The height stays at its default of 1, so each case is a single row and Shown needs one
        // entry per column.
        picture.Width = c.Width;
        picture.Colours = Four;
        picture.Frames = c.Frames;
        const auto gif = GifDecoder::Decode(WriteGif(picture));
        ASSERT_TRUE(gif.has_value());
        ASSERT_EQ(c.Frames.size(), gif->Frames.size());
        for (int x = 0; x < c.Width; ++x) {
            EXPECT_EQ(c.Shown[static_cast<std::size_t>(x)],
                      Pixel(*gif, gif->Frames.size() - 1, x, 0))
                << "at " << x;
        }
    }
}

TEST(GifDecoder, InterlacedFramesOfEveryHeightKeepTheirRows) {
    // Interlaced rows come in four passes, starting at rows 0, 4, 2 and 1 with steps of 8, 8, 4
    // and 2. Heights below 5 leave at least one pass empty, and 17 gives the first pass three
    // rows: 0, 8 and 16. At height 5 the file holds rows 0, 4, 2, 1, 3.
    for (int height = 1; height <= 17; ++height) {
        SCOPED_TRACE(height);
        GifPicture picture;
        picture.Height = height;
        picture.Colours = Four;
        GifFrame frame = Frame(0, 0, 1, height, {});
        for (int y = 0; y < height; ++y) {
            // Neighbouring rows differ in colour, so a row put one place off shows.
            frame.Indexes.push_back(static_cast<std::uint8_t>(y % 4));
        }
        frame.Interlaced = true;
        picture.Frames = {frame};
        const auto gif = GifDecoder::Decode(WriteGif(picture));
        ASSERT_TRUE(gif.has_value());
        for (int y = 0; y < height; ++y) {
            // Three bytes per colour: row 6 has index 2, which starts at byte 6 of the table and
            // is blue.
            const auto index = static_cast<std::size_t>(y % 4) * 3;
            EXPECT_EQ((Rgba{Four[index], Four[index + 1], Four[index + 2], 255}),
                      Pixel(*gif, 0, 0, y))
                << "row " << y;
        }
    }
}

TEST(GifDecoder, DelaysBelowTwoHundredthsLastATenthOfASecond) {
    GifPicture picture;
    picture.Colours = Four;
    // 65535 is the largest delay the two-byte field can hold, 655.35 s.
    for (int delay : {0, 1, 2, 7, 65535}) {
        GifFrame frame = Frame(0, 0, 1, 1, {0});
        frame.DelayHundredths = delay;
        picture.Frames.push_back(frame);
    }
    GifFrame uncontrolled = Frame(0, 0, 1, 1, {0});
    // A frame without the extension states no delay at all, and must last a tenth of a second too.
    uncontrolled.Control = false;
    picture.Frames.push_back(uncontrolled);
    const auto gif = GifDecoder::Decode(WriteGif(picture));
    ASSERT_TRUE(gif.has_value());
    ASSERT_EQ(6u, gif->Frames.size());
    // In the order the frames were added: the five delays, then the frame without a control
    // extension.
    const float expected[] = {0.1f, 0.1f, 0.02f, 0.07f, 655.35f, 0.1f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(expected[i], gif->Frames[i].Duration) << "frame " << i;
    }
}

// Codes of the given widths, least significant bit first, as one frame's data sub-block.
std::vector<unsigned char> CodeBlock(const std::vector<std::pair<int, int>>& codes) {
    std::vector<unsigned char> data;
    std::uint32_t buffer = 0;
    int count = 0;
    for (const auto& [code, bits] : codes) {
        // A new code goes above the bits still waiting. The codes 4, 0, 6, 5 of three bits each
        // give 0x84 once nine bits are in, and the four bits left over become 0x0B. The returned
        // block is then 2, 0x84, 0x0B, 0.
        buffer |= static_cast<std::uint32_t>(code) << count;
        count += bits;
        for (; count >= 8; count -= 8, buffer >>= 8) {
            data.push_back(static_cast<unsigned char>(buffer));
        }
    }
    // The last bits are padded with zeros to a full byte.
    if (count > 0) {
        data.push_back(static_cast<unsigned char>(buffer));
    }
    // The length goes in front as a single byte, so the codes may fill at most 255 bytes. The zero
    // added after them ends the frame's data.
    data.insert(data.begin(), static_cast<unsigned char>(data.size()));
    data.push_back(0);
    return data;
}

// A 2 x 1 screen of four colours and one frame whose pixel data is given.
std::vector<unsigned char> WithData(int minimumBits, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> bytes = {
        'G',  'I', 'F', '8', '7', 'a', 2, 0, 1,   0,   0x81, 0,   0,  // screen 2 x 1, four colours
        255,  0,   0,   0,   255, 0,   0, 0, 255, 255, 255,  255,     // the colours of Four
        0x2C, 0,   0,   0,   0,   2,   0, 1, 0,   0,                  // the frame, 2 x 1
    };
    // With 2 as the minimum size, codes 0 to 3 are the colours, 4 clears the table, 5 ends the
    // data and 6 is the first free entry. Codes start three bits wide.
    bytes.push_back(static_cast<unsigned char>(minimumBits));
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0x3B);
    return bytes;
}

TEST(GifDecoder, DamagedFilesAreRefusedWhole) {
    GifPicture picture;
    picture.Width = 4;
    picture.Height = 4;
    picture.Colours = Four;
    picture.Frames = {Frame(0, 0, 4, 4, std::vector<std::uint8_t>(16, 1)),
                      Frame(1, 1, 2, 2, {0, 1, 2, 3}, 2, 0)};
    const auto sound = WriteGif(picture);
    // The undamaged file must decode, or the refusals below would prove nothing.
    ASSERT_TRUE(GifDecoder::Decode(sound).has_value());
    // Cut anywhere, the file is refused: nothing of it is shown half decoded.
    for (std::size_t length = 0; length < sound.size(); ++length) {
        EXPECT_FALSE(GifDecoder::Decode({sound.begin(), sound.begin() + length}).has_value())
            << "cut to " << length << " bytes";
    }

    // Overwrites bytes in a copy without changing its length, so all other offsets still hold. The
    // patch must fit inside the file.
    auto patched = [&](std::size_t at, std::vector<unsigned char> bytes) {
        auto copy = sound;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    // The first frame's descriptor starts after the header, the table and its control block.
    const std::size_t frame = 13 + Four.size() + 8;
    // Fails first if the writer's layout changes, before the patches below hit the wrong bytes.
    ASSERT_EQ(0x2C, sound[frame]);
    // Clear, then 0 (first pixel), then the first code with a table entry: 6 (0 and 0).
    const auto validCodes = CodeBlock({{4, 3}, {0, 3}, {6, 3}, {5, 3}});
    // Plain codes for two pixels decode, which shows that CodeBlock and WithData build sound
    // files.
    ASSERT_TRUE(GifDecoder::Decode(WithData(2, CodeBlock({{4, 3}, {0, 3}, {1, 3}, {5, 3}}))));
    // A frame whose own width is above the screen's is refused, while one that fits but is placed
    // so that it reaches past the edge is clipped, as tested above. Positions count from 0, so 4
    // is the first column or row off a 4 x 4 screen. Code 7 is refused because 6 is the next free
    // entry at that point.
    const struct {
        const char* Name;
        std::vector<unsigned char> Bytes;
    } cases[] = {
        {"another signature", patched(3, {'8', '8'})},
        {"a screen of no width", patched(6, {0, 0})},
        {"a screen wider than 4096", patched(6, {0x01, 0x10})},
        {"a screen taller than 4096", patched(8, {0x01, 0x10})},
        {"a frame wider than the screen", patched(frame + 5, {5})},
        {"a frame of no height", patched(frame + 7, {0})},
        {"a frame right of the screen", patched(frame + 1, {4})},
        {"a frame below the screen", patched(frame + 3, {4})},
        {"a frame without colours",
         [&] {
             // Neither frame brings its own table, so clearing the global one leaves them without
             // colours.
             GifPicture colourless = picture;
             colourless.Colours.clear();
             return WriteGif(colourless);
         }()},
        {"a code size of 1", patched(frame + 10, {1})},
        {"a code size of 9", patched(frame + 10, {9})},
        {"no trailer", {sound.begin(), sound.end() - 1}},
        {"a stray byte between blocks", patched(frame, {0x00})},
        {"no frame",
         [&] {
             // Keeps the header and the table, up to where the first control extension starts;
             // with the trailer added, only the frames are absent.
             std::vector<unsigned char> bytes(sound.begin(), sound.begin() + frame - 8);
             bytes.push_back(0x3B);
             return bytes;
         }()},
        {"a first code naming no single colour", WithData(2, CodeBlock({{4, 3}, {6, 3}, {5, 3}}))},
        {"a code beyond the next entry", WithData(2, CodeBlock({{4, 3}, {0, 3}, {7, 3}, {5, 3}}))},
        {"the end code before the last pixel", WithData(2, CodeBlock({{4, 3}, {0, 3}, {5, 3}}))},
        {"pixel data that stops before the last pixel", WithData(2, CodeBlock({{4, 3}, {0, 3}}))},
        {"data sub-blocks running past the file",
         [&] {
             auto bytes = WithData(2, validCodes);
             // Counting back from the end skips the trailer and the data, which lands on the
             // data's first byte. The block then claims 200 bytes where only 4 are left in the
             // file.
             bytes[bytes.size() - 2 - validCodes.size() + 1] = 200;  // the block's length
             return bytes;
         }()},
    };
    // Code 6 is used while it is still being made: the last string, 0, plus its own first colour.
    // That gives three pixels for a frame of two, so a string running past the last pixel must be
    // accepted.
    ASSERT_TRUE(GifDecoder::Decode(WithData(2, validCodes)).has_value());
    for (const auto& c : cases) {
        EXPECT_FALSE(GifDecoder::Decode(c.Bytes).has_value()) << c.Name;
    }
}

// The largest screen decodes; a second frame of it would take more than the decoder allows
// for one file, however few bytes ask for it.
TEST(GifDecoder, FramesTogetherMayNotExceedTheDecodedBytesLimit) {
    GifPicture picture;
    picture.Width = 4096;
    picture.Height = 4096;
    picture.Colours = Four;
    // 64 MiB, as each decoded frame holds the whole screen in four bytes per pixel.
    const std::size_t frameBytes = 4096u * 4096u * 4u;
    // These two checks tie the test to the decoder's constants: one frame of this size fits within
    // the limit and two do not. If either constant changes so that this no longer holds, the test
    // stops here.
    ASSERT_LT(frameBytes + GifDecoder::FrameOverheadBytes, GifDecoder::MaxDecodedBytes);
    ASSERT_GT(2 * (frameBytes + GifDecoder::FrameOverheadBytes), GifDecoder::MaxDecodedBytes);
    // The frame covers one pixel but still costs a full screen when decoded.
    picture.Frames = {Frame(7, 9, 1, 1, {2})};
    const auto one = GifDecoder::Decode(WriteGif(picture));
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(Blue, Pixel(*one, 0, 7, 9));
    // What the frame does not cover stays transparent.
    EXPECT_EQ(Transparent, Pixel(*one, 0, 0, 0));
    // Adds only a few bytes to the file but a second full screen to the decoded size.
    picture.Frames.push_back(Frame(0, 0, 1, 1, {0}));
    EXPECT_FALSE(GifDecoder::Decode(WriteGif(picture)).has_value());
}

}  // namespace
