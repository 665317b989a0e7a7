// A vector sprite's size comes from its document's header: it must be the size that the
// renderer itself gives the document, which is the judge here.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/engine/Content.h"
#include "platform/media/SdlHandles.h"
#include "platform/media/SvgHeader.h"

using namespace Engine;

namespace {

// The plain way: render the document at its own size and look.
bool RenderedSize(const std::string& document, Vector2& size) {
    // The stream reads straight from the document's memory, so the string must stay alive until it
    // is closed. The loader does not close it, which is why that happens here, before the result
    // is looked at.
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, 0, 0));
    SDL_RWclose(rw);
    if (!surface) {
        return false;
    }
    // A surface has whole pixels, so a size worked out from the header must be rounded the way the
    // renderer does it.
    size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    return true;
}

// Takes two steps from the generator, one for the value and one for the notation, so a change here
// changes every document made after it. The cut or rounding does no harm, since the header reader
// and the renderer both see only the text.
std::string Number(std::mt19937& random, float low, float high) {
    const float value = std::uniform_real_distribution<float>(low, high)(random);
    char text[32];
    // Whole numbers, one or three decimals: what drawing tools write.
    switch (random() % 3) {
        case 0:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.1f", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%.3f", value);
            break;
    }
    return text;
}

// A document with a random mix of width, height (with or without units) and view box, and
// shapes that reach past the declared size, so that a size read from the drawing would differ.
std::string RandomDocument(std::mt19937& random) {
    // Lengths stay below about 900 pixels whatever their unit.
    struct Unit {
        const char* Name;
        float Pixels;
    };
    // Factors at 96 pixels per inch: a point is 1/72 inch, or about 1.33 pixels. The empty unit is
    // listed twice, which makes plain numbers twice as likely as any one named unit.
    const Unit units[] = {{"", 1.0f},
                          {"", 1.0f},
                          {"px", 1.0f},
                          {"pt", 96.0f / 72.0f},
                          {"mm", 96.0f / 25.4f},
                          {"in", 96.0f},
                          {"cm", 96.0f / 2.54f},
                          {"pc", 16.0f}};
    auto length = [&] {
        const Unit& unit = units[random() % std::size(units)];
        // The range is divided by the unit's size to keep the result in pixels alike: 900 pixels
        // are 9.375in or 675pt.
        return Number(random, 1.0f / unit.Pixels, 900.0f / unit.Pixels) + unit.Name;
    };
    std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    const bool width = random() % 4 != 0;
    const bool height = random() % 4 != 0;
    // Forces a view box when width or height is missing, because the header could not decide the
    // size otherwise. The test below relies on each document being decidable.
    const bool viewBox = random() % 4 != 0 || !(width && height);
    const char quote = random() % 2 == 0 ? '"' : '\'';
    const std::string space = random() % 3 == 0 ? "\n  " : " ";
    if (width) {
        root += space + "width=" + quote + length() + quote;
    }
    if (random() % 5 == 0) {
        root += space + "preserveAspectRatio=\"xMidYMid meet\"";
    }
    if (viewBox) {
        // View box numbers may be separated by commas or by spaces, so both forms are produced.
        const std::string separator = random() % 3 == 0 ? "," : " ";
        root += space + "viewBox=" + quote + Number(random, -50.0f, 50.0f) + separator +
                Number(random, -50.0f, 50.0f) + separator + Number(random, 1.0f, 900.0f) +
                separator + Number(random, 1.0f, 900.0f) + quote;
    }
    if (height) {
        // XML allows spaces around the equals sign, so the reader has to accept them too.
        root += space + "height" + (random() % 3 == 0 ? " = " : "=") + quote + length() + quote;
    }
    root += ">";
    return "<?xml version=\"1.0\"?>\n" + root + "<rect x=\"-20\" y=\"-10\" width=\"" +
           Number(random, 1.0f, 1200.0f) + "\" height=\"" + Number(random, 1.0f, 1200.0f) +
           "\" fill=\"#4a8\"/></svg>";
}

}  // namespace

TEST(SvgHeader, TheSizeFromTheHeaderIsTheRenderedSizeOnRandomDocuments) {
    // The fixed seed repeats the same documents on each run with one standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261224);
    int decided = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string document = RandomDocument(random);
        SvgHeader header;
        ASSERT_TRUE(SvgHeader::Read(document, header)) << document;
        Vector2 rendered;
        ASSERT_TRUE(RenderedSize(document, rendered)) << document;
        // The size is optional, as a header can be readable and still not decide it. The assertion
        // below must come before the value is used.
        const std::optional<Vector2> size = header.NativeSize();
        ASSERT_TRUE(size) << "width, height or a view box decide every random document\n"
                          << document;
        EXPECT_EQ(*size, rendered) << document;
        decided += *size == rendered ? 1 : 0;
    }
    // A wrong size does not stop the loop above, so this number tells how many of the 600
    // documents agreed.
    EXPECT_EQ(decided, 600);
}

TEST(SvgHeader, EveryShippedSpriteGetsItsRenderedSizeFromItsHeader) {
    const std::string root = LUGORA_SOURCE_DIR "/content";
    Content::SetRoot(root);
    const std::vector<std::string> files = Content::List("Sprites", ".svg");
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        std::string text;
        ASSERT_TRUE(Content::ReadText(file, text)) << file;
        SvgHeader header;
        ASSERT_TRUE(SvgHeader::Read(text, header)) << file;
        Vector2 rendered;
        ASSERT_TRUE(RenderedSize(text, rendered)) << file;
        // Both sides are optionals, so a header that gives no size fails the comparison and is
        // never dereferenced.
        EXPECT_EQ(header.NativeSize(), std::optional<Vector2>(rendered)) << file;
    }
}

TEST(SvgHeader, TheRootTagLosesOnlyItsSizeAttributes) {
    struct Case {
        const char* Document;
        // The root tag up to its closing ">" or "/>", which is left out. The size, view box and
        // aspect ratio attributes are gone and the rest keeps its spelling, quotes and line breaks
        // included.
        const char* RootTag;
        const char* Content;
        Rect ViewBox;
    };
    // The second case has a tag-like word in a comment and ">" and "/" inside a quoted value, none
    // of which may begin or end the root tag. Its view box "0,0 , 4 5" mixes separators and reads
    // as 0, 0, 4, 5. In the third, the inner svg keeps its width, because only the root is
    // changed.
    const Case cases[] = {
        {"<svg width=\"10\" height=\"20\" fill='red'><g/></svg>", "<svg fill='red'", "<g/>", {}},
        {"<!-- a <svgfoo> comment --><svg viewBox=\"0,0 , 4 5\" data-x=\"a>b/c\"/>",
         "<svg data-x=\"a>b/c\"",
         "",
         {0.0f, 0.0f, 4.0f, 5.0f}},
        {"<svg\n xmlns=\"http://www.w3.org/2000/svg\"\n preserveAspectRatio=\"none\" "
         "viewBox=\"1 2 3 4\"><rect/><svg width=\"1\"/></svg>",
         "<svg\n xmlns=\"http://www.w3.org/2000/svg\"",
         "<rect/><svg width=\"1\"/>",
         {1.0f, 2.0f, 3.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SvgHeader header;
        ASSERT_TRUE(SvgHeader::Read(c.Document, header)) << c.Document;
        EXPECT_EQ(header.RootTag, c.RootTag) << c.Document;
        EXPECT_EQ(header.Content, c.Content) << c.Document;
        EXPECT_EQ(header.ViewBox, c.ViewBox) << c.Document;
    }
}

TEST(SvgHeader, HeadersThatDoNotDecideTheSizeOrAreBrokenSaySo) {
    struct Case {
        const char* Document;
        // What Read returns. It is false when there is no proper root tag: another name such as
        // svgz, a tag without its end, values without quotes or a quote left open. Bad or relative
        // sizes in a well-formed tag still count as readable.
        bool Readable;
    };
    // Readable but undecided: the drawing's extent or a relative size would decide.
    const Case undecided[] = {
        {"<svg><rect width=\"5\" height=\"5\"/></svg>", true},
        {"<svg width=\"50%\" height=\"20\" viewBox=\"0 0 10 10\"></svg>", true},
        {"<svg width=\"2em\" height=\"20\"></svg>", true},
        {"<svg width=\"10\"></svg>", true},
        {"<svg viewBox=\"0 0 10\"></svg>", true},
        {"<svg viewBox=\"0 0 -10 10\"></svg>", true},
        {"no markup at all", false},
        {"<svgz width=\"10\" height=\"10\"></svgz>", false},
        {"<svg width=\"10\" height=\"10\"", false},
        {"<svg width=10 height=10></svg>", false},
        {"<svg width=\"10></svg>", false},
    };
    for (const Case& c : undecided) {
        SvgHeader header;
        EXPECT_EQ(SvgHeader::Read(c.Document, header), c.Readable) << c.Document;
        // Holds for the unreadable documents as well: after a failed Read the header must not
        // offer a size.
        EXPECT_FALSE(header.NativeSize()) << c.Document;
    }
}
