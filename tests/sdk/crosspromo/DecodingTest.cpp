/*
 * Checks the way from the bytes of a promotional asset to something that can be shown. ImageHeader
 * reads a declared size, DecodedImage gives RGBA pixels, CrossPromoGif gives timed frames, and
 * CrossPromoDataParser turns a whole asset into a promotion that it raises through
 * OnFinishedParsing. Test bytes come from ImageBytes and TwoFrameGif, and some are patched or cut
 * to make files that must be refused. A refusal shows as a null pointer or an empty optional. The
 * parser tests run on the engine fixture and also check what was logged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "sdk/CorvelSettings.h"
#include "sdk/crosspromo/CrossPromoDataParser.h"
#include "sdk/crosspromo/CrossPromoGif.h"
#include "sdk/crosspromo/DecodedImage.h"
#include "sdk/crosspromo/ImageHeader.h"
#include "tests/sdk/crosspromo/TestImages.h"
#include "tests/support/EngineFixture.h"

namespace {

using corvel::Config::ContentType;
using corvel::Content::ContentAsset;
using corvel::CrossPromo::CrossPromoData;
using corvel::CrossPromo::CrossPromoDataParser;
using corvel::CrossPromo::CrossPromoGif;
using corvel::CrossPromo::DecodedImage;
using corvel::CrossPromo::ImageHeader;
using Testing::ImageBytes;
using Testing::ImageFormat;

// A small file may declare a huge picture (a 420 KB PNG of 12000 x 12000 took 1.6 GB and
// seconds to decode): the declared size is read first, and a side above 4096 is refused.
TEST(DecodedImage, PicturesWithASideAbove4096AreRefusedBeforeDecoding) {
    struct Case {
        ImageFormat Format;
        int Width;
        int Height;
        bool Decodes;
    };
    for (const Case& c :
         {Case{ImageFormat::Png, 4096, 1, true}, Case{ImageFormat::Png, 4097, 1, false},
          Case{ImageFormat::Png, 1, 4097, false}, Case{ImageFormat::Jpeg, 4096, 8, true},
          Case{ImageFormat::Jpeg, 4097, 8, false}, Case{ImageFormat::Jpeg, 8, 4097, false}}) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height) +
                     (c.Format == ImageFormat::Png ? " png" : " jpeg"));
        const auto bytes = ImageBytes(c.Format, c.Width, c.Height);
        const auto size =
            c.Format == ImageFormat::Png ? ImageHeader::Png(bytes) : ImageHeader::Jpeg(bytes);
        // The header must be readable even for a refused size, so a null image below is not put
        // down to a file that could not be read at all.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(static_cast<std::uint32_t>(c.Width), size->Width);
        EXPECT_EQ(static_cast<std::uint32_t>(c.Height), size->Height);
        const auto image = DecodedImage::Decode(bytes);
        EXPECT_EQ(c.Decodes, image != nullptr);
    }

    // The header of the file that showed it: 12000 x 12000, read without decoding.
    auto huge = ImageBytes(ImageFormat::Png, 1, 1);
    // A PNG holds its width at bytes 16 to 19 and its height at 20 to 23, high byte first. 12000
    // is 0x2EE0, so the low two bytes become 0x2E and 0xE0; the high two are already zero in a 1 x
    // 1 file. The chunk's checksum is not rewritten, and the size must still be returned.
    for (int at : {16, 20}) {
        huge[at + 2] = 12000 >> 8;
        huge[at + 3] = 12000 & 0xFF;
    }
    const auto size = ImageHeader::Png(huge);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(12000u, size->Width);
    EXPECT_EQ(12000u, size->Height);
    EXPECT_EQ(nullptr, DecodedImage::Decode(huge));

    auto gif = Testing::TwoFrameGif();
    gif[6] = 0x01;  // a logical screen of 4097 x 1
    // GIF sizes are low byte first: 0x01 + 0x10 * 256 = 4097.
    gif[7] = 0x10;
    EXPECT_FALSE(CrossPromoGif::Decode(gif).has_value());
    // The PNG stops inside its signature, and the JPEG goes from its start marker straight to a
    // scan (0xFF 0xDA) with no frame header to declare a size.
    for (const std::vector<unsigned char>& cut :
         {std::vector<unsigned char>{0x89, 'P', 'N', 'G'},
          std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xDA},
          std::vector<unsigned char>{'G', 'I', 'F'}}) {
        EXPECT_FALSE(ImageHeader::Png(cut) || ImageHeader::Jpeg(cut));
    }
}

TEST(DecodedImage, PngAndJpegDecodeToRgbaAndOtherBytesDoNot) {
    const auto png = DecodedImage::Decode(ImageBytes(ImageFormat::Png, 3, 2, 0x10203040));
    ASSERT_NE(nullptr, png);
    EXPECT_EQ(3, png->Width);
    EXPECT_EQ(2, png->Height);
    // 3 x 2 pixels of 4 bytes each. The check that follows takes the last four bytes, so the
    // buffer must be filled to its end, in the order red, green, blue, alpha.
    ASSERT_EQ(24u, png->Pixels.size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40}),
              std::vector<std::uint8_t>(png->Pixels.end() - 4, png->Pixels.end()));

    const auto jpeg = DecodedImage::Decode(ImageBytes(ImageFormat::Jpeg, 16, 9, 0xFF0000FF));
    ASSERT_NE(nullptr, jpeg);
    EXPECT_EQ(16, jpeg->Width);
    EXPECT_EQ(9, jpeg->Height);
    EXPECT_GT(jpeg->Pixels[0], 200);  // lossy, but still red
    EXPECT_LT(jpeg->Pixels[1], 50);

    auto cut = ImageBytes(ImageFormat::Png, 3, 2);
    cut.resize(cut.size() / 2);
    // A sound GIF is among the refused: DecodedImage takes stills only, and animations go through
    // CrossPromoGif.
    for (const auto& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{'x'}, cut,
          Testing::TwoFrameGif(), std::vector<unsigned char>{'<', 's', 'v', 'g', '/', '>'}}) {
        EXPECT_EQ(nullptr, DecodedImage::Decode(bytes));
    }
}

TEST(CrossPromoGif, DecodesEveryFrameWithItsDurationInSeconds) {
    const auto gif = CrossPromoGif::Decode(Testing::TwoFrameGif());
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(1, gif->Width);
    EXPECT_EQ(1, gif->Height);
    ASSERT_EQ(2u, gif->Frames.size());
    EXPECT_FLOAT_EQ(0.1f, gif->Frames[0].Duration);
    EXPECT_FLOAT_EQ(0.2f, gif->Frames[1].Duration);
    EXPECT_EQ((std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0xFF}), gif->Frames[0].Texture->Pixels);
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x00, 0xFF, 0xFF}), gif->Frames[1].Texture->Pixels);

    EXPECT_FALSE(CrossPromoGif::Decode(ImageBytes(ImageFormat::Png, 2, 2)).has_value());
    // A signature alone, with no screen size after it, is not an animation.
    EXPECT_FALSE(CrossPromoGif::Decode({'G', 'I', 'F', '8', '9', 'a'}).has_value());
}

class CrossPromoParser : public Testing::EngineFixture {
protected:
    // What OnFinishedParsing delivered, one element per raise.
    std::vector<std::shared_ptr<CrossPromoData>> Parse(const ContentAsset& asset) {
        // A null element means the event was raised without a promotion; an empty vector means it
        // was not raised at all. The tests below rely on that difference.
        std::vector<std::shared_ptr<CrossPromoData>> raised;
        CrossPromoDataParser parser;
        // The handler writes to a local by reference, and the parser dies when this method
        // returns, so only raises made during Parse are collected.
        parser.OnFinishedParsing.Add(
            [&](const std::shared_ptr<CrossPromoData>& data) { raised.push_back(data); });
        parser.Parse(asset);
        return raised;
    }
    // Entries add up over a whole test, across several calls of Parse.
    Engine::LogCapture log;
};

TEST_F(CrossPromoParser, VideosAndDecodableImagesBecomePromotionsAndBadImagesAreReported) {
    const ContentAsset video{
        "crosspromo_x", ContentType::Video, "x.mp4", std::nullopt, 1, 1, "u", 5, 0};
    auto raised = Parse(video);
    ASSERT_EQ(1u, raised.size());
    ASSERT_NE(nullptr, raised[0]);
    EXPECT_EQ(video, raised[0]->VideoAsset);
    EXPECT_EQ(nullptr, raised[0]->StaticFrame);
    // The 5 given to the asset above comes out as the show counter.
    EXPECT_EQ(5, raised[0]->ShowCounter());

    const ContentAsset image{
        "banner", ContentType::Image, "b.png", ImageBytes(ImageFormat::Png, 5, 4), 1, 1, "u", 2, 0};
    raised = Parse(image);
    ASSERT_EQ(1u, raised.size());
    ASSERT_NE(nullptr, raised[0]);
    ASSERT_NE(nullptr, raised[0]->StaticFrame);
    EXPECT_EQ(5, raised[0]->StaticFrame->Width);
    // Neither the video nor the sound image may have logged anything. This has to be checked
    // before the bad images below add their errors.
    EXPECT_TRUE(log.Entries().empty());

    const std::string error = std::string(corvel::CorvelSettings::LoggerPrefix) +
                              " Couldn't extract a texture from asset";
    // One asset has bytes that are no picture, the other is given no bytes. Both must still raise
    // the event once, with null, so that a listener learns that parsing ended.
    for (const auto& bad :
         {ContentAsset{"broken", ContentType::Image, "b.png", std::vector<unsigned char>{'n', 'o'}},
          ContentAsset{"empty", ContentType::Image}}) {
        SCOPED_TRACE(bad.Id);
        raised = Parse(bad);
        ASSERT_EQ(1u, raised.size());
        EXPECT_EQ(nullptr, raised[0]);
    }
    // One error for each of the two bad assets.
    EXPECT_EQ(2u, log.Count(error));

    // Unlike a bad image, an asset of these types raises nothing, not even null, so a listener
    // gets no call for it.
    EXPECT_TRUE(Parse({"anim", ContentType::Gif, "a.gif", Testing::TwoFrameGif()}).empty());
    EXPECT_TRUE(Parse({"other", ContentType::Unknown}).empty());
}

}  // namespace
