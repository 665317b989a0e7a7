/*
 * Checks which scripts the shipped fonts cover, how text is broken into lines and how large the
 * rendered images become. The tests use the real content folder, since the glyphs and widths come
 * from its font files. Expected widths are measured with the same face instead of being written as
 * numbers, so the wrapping tests do not depend on a font's exact metrics.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/media/Font.h"
#include "platform/media/TextImage.h"

using namespace Engine;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    }
};

}  // namespace

TEST_F(TextTest, TheShippedFontsCoverTheirScripts) {
    // One face for every shipped language, so that no language switches typeface.
    Font nunito = Font::Load("Fonts/Nunito-ExtraBold.ttf");
    // The fallback covers the Greek that the default face lacks; the rendering test at the end
    // relies on that difference.
    Font noto = Font::Fallback();
    ASSERT_TRUE(nunito);
    ASSERT_TRUE(noto);
    EXPECT_EQ(Font::Default(), nunito);
    EXPECT_TRUE(nunito.HasGlyphs("Zażółć gęślą jaźń, ça va, Straße, ¿Qué? Ñandú, È già così"));
    EXPECT_TRUE(nunito.HasGlyphs("Уровень 12: съешь же ещё этих мягких булок, ЁЖ"));
    EXPECT_FALSE(nunito.HasGlyphs("Επίπεδο"));
    EXPECT_TRUE(noto.HasGlyphs("Уровень Επίπεδο"));
    EXPECT_NE(nunito.Face(40), nullptr);
    EXPECT_NE(nunito.Face(40, 3), nunito.Face(40)) << "an outlined face is a face of its own";

    std::string error;
    EXPECT_FALSE(Font::Load("Fonts/Missing.ttf", error));
    EXPECT_EQ(error, "Fonts/Missing.ttf: font file not found");
    EXPECT_FALSE(Font::Load("Fonts/README.md", error));
    EXPECT_EQ(error.rfind("Fonts/README.md: not a TrueType font", 0), 0u) << error;
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtSpacesOrInsideAWordTooLongForTheLine) {
    TTF_Font* face = Font::Default().Face(40);
    ASSERT_NE(face, nullptr);
    // Used as the limit below: a line exactly as wide as the limit still fits, and the space at
    // the break is dropped. A limit of 0 means no wrapping.
    const int width = TextLayout::LineWidth(face, "Pack everything");
    EXPECT_EQ(TextLayout::WrapLines(face, "Pack everything in!", 0),
              (std::vector<std::string>{"Pack everything in!"}));
    EXPECT_EQ(TextLayout::WrapLines(face, "Pack everything in!", width),
              (std::vector<std::string>{"Pack everything", "in!"}));
    // Two newlines in a row keep an empty line between them, so blank lines survive.
    EXPECT_EQ(TextLayout::WrapLines(face, "One\n\nTwo", 0),
              (std::vector<std::string>{"One", "", "Two"}));
    auto cut =
        TextLayout::WrapLines(face, "Supercalifragilistic", TextLayout::LineWidth(face, "Super"));
    ASSERT_GE(cut.size(), 3u);
    std::string joined;
    for (const auto& line : cut) {
        EXPECT_LE(TextLayout::LineWidth(face, line), TextLayout::LineWidth(face, "Super"));
        joined += line;
    }
    // The pieces add up to the word again, so no letter is lost and no hyphen is added at a cut.
    EXPECT_EQ(joined, "Supercalifragilistic");
    EXPECT_EQ(
        TextLayout::WrapLines(face, "Уровень пять", TextLayout::LineWidth(face, "Уровень")).size(),
        2u)
        << "UTF-8 is measured by character";
}

TEST_F(TextTest,
       ATextImageGrowsWithItsOutlineDropsLinesBelowItsHeightAndFallsBackForMissingGlyphs) {
    TextStyle style;
    style.PixelSize = 40;
    TextImage plain = TextLayout::Render("Level 3", style);
    ASSERT_TRUE(plain.Surface);
    EXPECT_EQ(plain.LineCount, 1);
    style.OutlinePixels = 4;
    TextImage outlined = TextLayout::Render("Level 3", style);
    // The outline is added on both sides, so 4 pixels make the image 8 wider and 8 higher.
    EXPECT_EQ(outlined.Width, plain.Width + 8);
    EXPECT_EQ(outlined.Height, plain.Height + 8);
    EXPECT_NE(outlined.Id, plain.Id);

    style.OutlinePixels = 0;
    // Room for exactly one line: the second and third are dropped. A height of 0 below lifts the
    // limit.
    style.MaxHeight = plain.Height;
    EXPECT_EQ(TextLayout::Render("One\nTwo\nThree", style).LineCount, 1)
        << "only what fits; never less than a line";
    style.MaxHeight = 0;
    EXPECT_EQ(TextLayout::Render("One\nTwo\nThree", style).LineCount, 3);

    // The game's face has no Greek: the text is drawn in the fallback font rather than as boxes.
    style.Face = Font::Load("Fonts/Nunito-ExtraBold.ttf");
    TextImage greek = TextLayout::Render("Επίπεδο", style);
    ASSERT_TRUE(greek.Surface);
    // Seven letters at size 40 have to come out wider than 80 pixels.
    EXPECT_GT(greek.Width, 4 * 20);
    // Empty text gives no surface at all, so callers must check for null before drawing.
    EXPECT_EQ(TextLayout::Render("", style).Surface, nullptr);
}
