/*
 * Lays out text and draws it into a single RGBA image. Render picks the font, has WrapLines break
 * the text, drops lines beyond the height limit, measures what is left and then blends each line
 * into a transparent surface. LineWidth serves both the wrapping and the alignment, so the two
 * agree on how wide a line is. The only state shared between calls here is the counter behind the
 * image ids.
 */
#include "platform/media/TextImage.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine {
namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character, so they are stepped over with the byte
// that leads them. One character of "żab" ends at offset 2; asking for more characters than there
// are gives the text's length.
size_t ByteOffsetOfCharacter(std::string_view text, int characters) {
    size_t i = 0;
    for (int c = 0; c < characters && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
    }
    return i;
}

void WrapParagraph(TTF_Font* face, std::string_view paragraph, int wrapWidth,
                   std::vector<std::string>& lines) {
    std::string current;
    size_t start = 0;
    // The bound includes the size itself so that an empty paragraph still makes one pass; the last
    // word sets start past it to end the loop.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        std::string_view word = paragraph.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        start = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
        // Runs of spaces give empty words, so wrapped text shows a single space between words and
        // none at the ends of a paragraph.
        if (word.empty()) {
            continue;
        }
        std::string candidate =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        if (TextLayout::LineWidth(face, candidate) <= wrapWidth) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) {
            lines.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is cleared before being used
            // again.
            current.clear();
        }
        // A word wider than the line is cut where it overflows.
        std::string rest(word);
        while (TextLayout::LineWidth(face, rest) > wrapWidth) {
            int extent = 0;
            int count = 0;
            TTF_MeasureUTF8(face, rest.c_str(), wrapWidth, &extent, &count);
            // At least one character is taken even when none fits, otherwise the loop would never
            // advance. A lone character wider than the limit therefore gets a line to itself and
            // overflows it.
            size_t cut = ByteOffsetOfCharacter(rest, std::max(count, 1));
            if (cut >= rest.size()) {
                break;
            }
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
        }
        // The tail of a cut word stays open, so the following words can join it on the same line.
        current = std::move(rest);
    }
    // Pushed even when empty, which keeps blank lines and gives each paragraph at least one line.
    lines.push_back(std::move(current));
}

// Straight-alpha "over" of an RGBA image onto another at (x, y).
void BlendOver(const SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // Both images must hold four bytes per pixel in RGBA order. Parts of the source that fall
    // outside the target are clipped, and rows are stepped by pitch because they may be padded.
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) {
            continue;
        }
        const auto* s = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
        auto* d = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            const Uint8* sp = s + sx * 4;
            if (dx < 0 || dx >= dst->w || sp[3] == 0) {
                continue;
            }
            Uint8* dp = d + dx * 4;
            float sa = sp[3] / 255.0f;
            float da = dp[3] / 255.0f;
            // Fully transparent source pixels were skipped, so oa is above 0 and the division
            // below is defined. White at alpha 128 over opaque black gives oa 1 and a channel of
            // 128; over an empty pixel it keeps its own colour and alpha.
            float oa = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                float c = (sp[k] * sa + dp[k] * da * (1.0f - sa)) / oa;
                dp[k] = static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 255.0f)));
            }
            dp[3] = static_cast<Uint8>(std::lround(oa * 255.0f));
        }
    }
}

SDL_Color ToSdl(const Color& c) {
    auto channel = [](float v) {
        // Clamping first keeps values outside 0..1 from wrapping around in the 8-bit cast; 0.5
        // becomes 128.
        return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

void DrawLine(TTF_Font* face, const std::string& line, SDL_Color color, SDL_Surface* target, int x,
              int y) {
    if (line.empty()) {
        return;
    }
    SurfacePtr rendered(TTF_RenderUTF8_Blended(face, line.c_str(), color));
    if (!rendered) {
        return;
    }
    // BlendOver reads raw bytes, so the rendered text is first brought to its channel order. A
    // line that fails to render or convert is left out and the others are still drawn.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba) {
        BlendOver(rgba.get(), target, x, y);
    }
}

}  // namespace

std::vector<std::string> TextLayout::WrapLines(TTF_Font* face, std::string_view text,
                                               int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Yields one more paragraph than there are newlines: "a\n" gives "a" and an empty line, and
    // empty text gives one empty line. The result therefore has at least one entry, which Render's
    // height calculation relies on.
    while (true) {
        size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        if (wrapWidth > 0 && face != nullptr) {
            WrapParagraph(face, paragraph, wrapWidth, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (newline == std::string_view::npos) {
            break;
        }
        start = newline + 1;
    }
    return lines;
}

int TextLayout::LineWidth(TTF_Font* face, const std::string& line) {
    int w = 0;
    int h = 0;
    // A failed measurement also counts as 0, so wrapping treats such a line as one that fits.
    if (face == nullptr || line.empty() || TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

TextImage TextLayout::Render(std::string_view text, const TextStyle& style) {
    static std::atomic<std::uint64_t> nextId{0};
    TextImage image;
    // Taken before any early return, so images without a surface get their own id too. The first
    // id is 1, which leaves 0 for an image that Render did not make.
    image.Id = ++nextId;
    Font font = style.Face ? style.Face : Font::Default();
    // One missing glyph switches the whole text to the fallback, not just that character. If the
    // fallback cannot be had, the chosen font stays.
    if (font && !font.HasGlyphs(text)) {
        if (Font fallback = Font::Fallback()) {
            font = fallback;
        }
    }
    TTF_Font* face = font.Face(style.PixelSize);
    if (face == nullptr || text.empty()) {
        return image;
    }
    const int outline = std::max(0, style.OutlinePixels);
    TTF_Font* outlineFace = outline > 0 ? font.Face(style.PixelSize, outline) : nullptr;

    std::vector<std::string> lines = WrapLines(face, text, style.WrapWidth);
    const int fontHeight = TTF_FontHeight(face);
    const float lineStep = static_cast<float>(TTF_FontLineSkip(face)) * style.LineSpacing;
    // Line spacing stretches only the steps between lines. With a step of 40 and a font height of
    // 38, three lines take 2 * 40 + 38 = 118 pixels, so a limit of 100 drops the third and leaves
    // 78. The outline margin is added afterwards and does not count towards the limit.
    auto heightOf = [&](size_t count) {
        return static_cast<int>(std::ceil(lineStep * static_cast<float>(count - 1))) + fontHeight;
    };
    if (style.MaxHeight > 0) {
        while (lines.size() > 1 && heightOf(lines.size()) > style.MaxHeight) {
            lines.pop_back();
        }
    }
    std::vector<int> widths;
    int widest = 0;
    for (const auto& line : lines) {
        widths.push_back(LineWidth(face, line));
        widest = std::max(widest, widths.back());
    }
    image.LineCount = static_cast<int>(lines.size());
    image.Width = widest + 2 * outline;
    image.Height = heightOf(lines.size()) + 2 * outline;
    // Nothing but blank lines: the height and line count are still reported, but there is no
    // surface.
    if (widest == 0) {
        return image;
    }
    image.Surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, image.Width, image.Height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!image.Surface) {
        return image;
    }
    SDL_FillRect(image.Surface.get(), nullptr, 0);
    // All outlines are drawn before any fill, so one line's outline cannot cover the letters of
    // its neighbour. The outline pass is skipped when there is no outline face.
    for (int pass = outlineFace ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // With a widest line of 200 and a line of 120, an Align of 0.5 starts it at 40.
            int x =
                static_cast<int>(std::lround(style.Align * static_cast<float>(widest - widths[i])));
            int y = static_cast<int>(std::lround(lineStep * static_cast<float>(i)));
            if (pass == 0) {
                DrawLine(outlineFace, lines[i], ToSdl(style.Outline), image.Surface.get(), x, y);
            } else {
                // Outlined glyphs extend by the outline width on each side, so the fill moves in
                // by the same amount to sit centred within them.
                DrawLine(face, lines[i], ToSdl(style.Fill), image.Surface.get(), x + outline,
                         y + outline);
            }
        }
    }
    return image;
}

}  // namespace Engine
