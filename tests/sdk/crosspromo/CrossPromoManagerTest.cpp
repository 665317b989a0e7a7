/*
 * Plays through launches of CrossPromoManager: feed it assets, run frames until OnInitialized
 * fires, then ask for the promotion. The show counter and the version stamps live in Engine::Prefs
 * under the asset id, so feeding a new manager within one test acts as the next launch. Each
 * GetPromoData call that yields a promotion uses up one show, which is why many tests count their
 * calls exactly or clear Prefs between rounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "sdk/CorvelSettings.h"
#include "sdk/crosspromo/CrossPromoData.h"
#include "sdk/crosspromo/CrossPromoManager.h"
#include "sdk/utils/BackgroundWork.h"
#include "sdk/utils/TimeUtils.h"
#include "tests/platform/net/TestServer.h"
#include "tests/sdk/crosspromo/TestImages.h"
#include "tests/support/EngineFixture.h"

namespace {

using corvel::Config::ContentType;
using corvel::Content::ContentAsset;
using corvel::CrossPromo::CrossPromoData;
using corvel::CrossPromo::CrossPromoManager;
using Assets = std::vector<ContentAsset>;

// The defaults describe an eligible promotion when the id has the right prefix: a positive limit
// and, with validTo at 0, no end date.
ContentAsset Video(const std::string& id, int limit = 3, std::int64_t fileTs = 1,
                   std::int64_t metaTs = 1, const std::string& url = "https://lugora.example.com/a",
                   std::int64_t validTo = 0) {
    return {id, ContentType::Video, id + ".mp4", std::nullopt, fileTs, metaTs, url, limit, validTo};
}

ContentAsset Still(const std::string& id, std::vector<unsigned char> bytes,
                   ContentType type = ContentType::Image) {
    return {id, type, id + ".png", std::move(bytes), 1, 1, "", 0, 0};
}

// A missing key also reads as 0, so a result of 0 alone does not tell a spent counter from one
// that was never stored.
int Counter(const std::string& id) {
    return Engine::Prefs::GetInt("ShowCounter_" + id, 0);
}

class CrossPromotion : public Testing::EngineFixture {
protected:
    // A manager fed as a launch would feed it, with the frames run until the feeding has
    // finished (a still image is decoded in the background); `fed` counts its OnInitialized.
    CrossPromoManager& Feed(const Assets& assets) {
        // A fresh manager drops everything held in memory, leaving Prefs as the only link between
        // launches.
        manager = std::make_unique<CrossPromoManager>();
        // The handler is added before feeding because OnInitialized can fire inside FeedWithAssets
        // when there is no still image to decode.
        manager->OnInitialized.Add([this] { ++fed; });
        // The count keeps growing over several launches in one test, so the wait is for an
        // increase and not for a fixed value.
        const int before = fed;
        manager->FeedWithAssets(assets);
        EXPECT_TRUE(Testing::RunFramesUntil([&] { return fed > before; }));
        return *manager;
    }
    // Asking for the id goes through GetPromoData and so costs one show whenever the manager is
    // ready.
    std::string Chosen() const {
        return manager->Ready() ? manager->GetPromoData()->VideoAsset.Id : std::string();
    }

    std::unique_ptr<CrossPromoManager> manager;
    int fed = 0;
    Engine::LogCapture log;
};

// With a limit of 3 the stored counter goes 3, 2, 1, 0, -1 over four GetPromoData calls. The
// promotion is still handed out during this launch after the counter reaches 0; the exclusion
// takes effect at the next feeding.
TEST_F(CrossPromotion, LimitIsCountedDownAcrossLaunchesUntilTheFileOrSettingsChange) {
    const ContentAsset x = Video("crosspromo_x", 3, 10, 20);
    Feed({x});
    ASSERT_TRUE(manager->Ready());
    EXPECT_EQ(1, fed);
    EXPECT_EQ(3, Counter("crosspromo_x"));
    EXPECT_EQ("10", Engine::Prefs::GetString("FileTimestamp_crosspromo_x"));
    EXPECT_EQ("20", Engine::Prefs::GetString("MetaTimestamp_crosspromo_x"));
    const auto promo = manager->GetPromoData();
    EXPECT_EQ(x, promo->VideoAsset);
    EXPECT_EQ(2, promo->ShowCounter());
    manager->GetPromoData();
    EXPECT_EQ(promo, manager->GetPromoData());  // the same promotion all launch long
    EXPECT_EQ(0, Counter("crosspromo_x"));
    manager->GetPromoData();
    EXPECT_EQ(-1, Counter("crosspromo_x"));

    // The next launch leaves it out, unless a newer file or newer settings come.
    Feed({x});
    EXPECT_FALSE(manager->Ready());
    EXPECT_EQ(nullptr, manager->GetPromoData());
    EXPECT_EQ(-1, Counter("crosspromo_x"));
    // The first entry raises only the file stamp, from 10 to 11; the second keeps 11 and raises
    // the settings stamp from 20 to 21. Either change alone must restore the full limit.
    for (const auto& changed :
         {Video("crosspromo_x", 3, 11, 20), Video("crosspromo_x", 4, 11, 21)}) {
        Feed({changed});
        EXPECT_TRUE(manager->Ready());
        EXPECT_EQ(changed.ShowLimit, Counter("crosspromo_x"));
        // One call plus ShowLimit more brings the counter to -1, so the next pass can only be
        // ready because its stamp changed.
        manager->GetPromoData();
        for (int i = 0; i < changed.ShowLimit; ++i) {
            manager->GetPromoData();
        }
    }
    // Four feedings give four notifications, including the one that found nothing to offer.
    EXPECT_EQ(4, fed);
}

// Stored zeros equal the incoming zeros, yet the counter is renewed, so a zero stamp never counts
// as an unchanged version. Three calls take it from 2 to -1 before each new launch.
TEST_F(CrossPromotion, ZeroVersionStampsResetTheCounterEveryTime) {
    const ContentAsset x = Video("crosspromo_x", 2, 0, 0);
    for (int launch = 0; launch < 3; ++launch) {
        Feed({x});
        ASSERT_TRUE(manager->Ready());
        EXPECT_EQ(2, Counter("crosspromo_x"));
        for (int i = 0; i < 3; ++i) {
            manager->GetPromoData();
        }
        EXPECT_EQ(-1, Counter("crosspromo_x"));
    }
    // A stored stamp that does not read as a number counts as none.
    Engine::Prefs::SetString("FileTimestamp_crosspromo_y", "soon");
    Engine::Prefs::SetString("MetaTimestamp_crosspromo_y", "5");
    Engine::Prefs::SetInt("ShowCounter_crosspromo_y", 0);
    // Built without a manager, which shows that CrossPromoData itself compares the stamps and
    // renews the counter.
    CrossPromoData y(Video("crosspromo_y", 4, 5, 5));
    EXPECT_EQ(4, y.ShowCounter());
}

TEST_F(CrossPromotion, OnlyVideosNamedAsPromotionsThatAreStillValidAreCandidates) {
    // Read once for all cases. The clock can only move forward before the manager checks it, so
    // the case ending now stays expired, and the hour of slack keeps the later one valid.
    const std::int64_t now = corvel::Utils::TimeUtils::NowSeconds();
    struct Case {
        const char* Name;
        ContentAsset Asset;
        bool Candidate;
    };
    const std::vector<Case> cases = {
        {"a promotional video", Video("crosspromo_a"), true},
        {"without an end", Video("crosspromo_b", 3, 1, 1, "u", 0), true},
        {"ending later", Video("crosspromo_c", 3, 1, 1, "u", now + 3600), true},
        {"ended", Video("crosspromo_d", 3, 1, 1, "u", now - 1), false},
        {"ending now", Video("crosspromo_e", 3, 1, 1, "u", now), false},
        {"no shows allowed", Video("crosspromo_f", 0), false},
        {"an image with the prefix", Still("crosspromo_g", {1}), false},
        {"a gif with the prefix", Still("crosspromo_h", {1}, ContentType::Gif), false},
        {"a video without the prefix", Video("promo_i"), false},
        {"a prefix in other letters", Video("Crosspromo_j"), false},
        {"the still image's prefix", Video("crosspromostatic_k"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset so that the check after feeding proves exactly one notification per case. Prefs
        // need no clearing here because each case has its own id.
        fed = 0;
        Feed({c.Asset});
        EXPECT_EQ(1, fed);
        EXPECT_EQ(c.Candidate, manager->Ready());
        EXPECT_EQ(c.Candidate ? c.Asset.Id : "", Chosen());
    }
    // Passing over an unsuitable asset is normal and must not write to the log.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CrossPromotion, ThePickIsUniformAmongTheCandidatesOnly) {
    const Assets assets = {Video("crosspromo_a"), Video("crosspromo_spent", 0),
                           Video("crosspromo_b"), Video("other")};
    std::map<std::string, int> picks;
    for (int i = 0; i < 200; ++i) {
        Feed(assets);
        ++picks[manager->Ready() ? manager->GetPromoData()->VideoAsset.Id : ""];
        // Without this the shows used in earlier rounds would add up under unchanged stamps, and
        // both candidates would drop out long before 200 rounds.
        Engine::Prefs::DeleteAll();
    }
    // The size is checked before the lookups below, since indexing a map inserts missing keys. Two
    // entries mean that neither the spent video, the unprefixed one nor an empty result was ever
    // picked.
    EXPECT_EQ(2u, picks.size());
    // An even split gives about 100 each with a standard deviation near 7, so a bound of 60 almost
    // never fails by chance.
    EXPECT_GT(picks["crosspromo_a"], 60);
    EXPECT_GT(picks["crosspromo_b"], 60);
}

TEST_F(CrossPromotion, StillImageIsPairedByNameWhenItIsAnImageThatDecodes) {
    // PNG is lossless, so the exact colour can be checked further down. The two pictures differ in
    // width, which tells the cases which one was used.
    const auto png = Testing::ImageBytes(Testing::ImageFormat::Png, 4, 2, 0x336699FF);
    const auto jpeg = Testing::ImageBytes(Testing::ImageFormat::Jpeg, 8, 6);
    struct Case {
        const char* Name;
        Assets Extra;
        int Width;  // 0: no still image
    };
    // Pairing joins crosspromo_x with crosspromostatic_x by the part after the prefix and settles
    // on the first asset of that name. If that one is unusable, a later good one is not tried.
    const std::vector<Case> cases = {
        {"png", {Still("crosspromostatic_x", png)}, 4},
        {"jpeg", {Still("crosspromostatic_x", jpeg)}, 8},
        {"first of two", {Still("crosspromostatic_x", jpeg), Still("crosspromostatic_x", png)}, 8},
        {"absent", {Still("crosspromostatic_y", png)}, 0},
        {"first of two is not an image",
         {Still("crosspromostatic_x", png, ContentType::Gif), Still("crosspromostatic_x", png)},
         0},
        {"not decodable", {Still("crosspromostatic_x", {'n', 'o', 'p', 'e'})}, 0},
        {"a gif", {Still("crosspromostatic_x", Testing::TwoFrameGif())}, 0},
        {"no bytes", {ContentAsset{"crosspromostatic_x", ContentType::Image}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same video with the same stamps is fed for each case, so its limit of 3 would run
        // out partway through the table.
        Engine::Prefs::DeleteAll();
        Assets assets = c.Extra;
        assets.insert(assets.begin(), Video("crosspromo_x"));
        Feed(assets);
        ASSERT_TRUE(manager->Ready());
        const auto promo = manager->GetPromoData();
        if (c.Width == 0) {
            // A missing or broken still does not hold the promotion back; it is offered without a
            // frame.
            EXPECT_EQ(nullptr, promo->StaticFrame);
            continue;
        }
        ASSERT_NE(nullptr, promo->StaticFrame);
        EXPECT_EQ(c.Width, promo->StaticFrame->Width);
    }
    Feed({Video("crosspromo_x"), Still("crosspromostatic_x", png)});
    const auto& frame = *manager->GetPromoData()->StaticFrame;
    EXPECT_EQ(2, frame.Height);
    // The colour 0x336699FF must come out as red, green, blue, alpha in that byte order.
    EXPECT_EQ((std::vector<std::uint8_t>{0x33, 0x66, 0x99, 0xFF}),
              std::vector<std::uint8_t>(frame.Pixels.begin(), frame.Pixels.begin() + 4));
    // Four bytes per pixel with no row padding: 4 by 2 pixels take 32 bytes.
    EXPECT_EQ(4u * 2u * 4u, frame.Pixels.size());
    EXPECT_TRUE(log.Entries().empty());
}

// A downloaded picture can take longer than a frame to decode, so it never decodes inside
// the feeding: the promotion is offered, with its still, a few frames later.
TEST_F(CrossPromotion, StillImageIsDecodedInTheBackgroundBeforeThePromotionIsOffered) {
    // Feed is not used here because it runs frames until the notification, which would hide the
    // state in between.
    manager = std::make_unique<CrossPromoManager>();
    manager->OnInitialized.Add([this] { ++fed; });
    manager->FeedWithAssets(
        {Video("crosspromo_x"),
         Still("crosspromostatic_x", Testing::ImageBytes(Testing::ImageFormat::Png, 64, 32))});
    EXPECT_EQ(0, fed);
    EXPECT_FALSE(manager->Ready());
    EXPECT_EQ(3, Counter("crosspromo_x"));  // the choice and its allowance are made at once

    ASSERT_TRUE(Testing::RunFramesUntil([&] { return fed == 1; }));
    ASSERT_TRUE(manager->Ready());
    const auto promo = manager->GetPromoData();
    ASSERT_NE(nullptr, promo->StaticFrame);
    EXPECT_EQ(64, promo->StaticFrame->Width);

    // A manager that goes away before the decoding finishes is not called back.
    manager->FeedWithAssets(
        {Video("crosspromo_x"),
         Still("crosspromostatic_x", Testing::ImageBytes(Testing::ImageFormat::Png, 8, 8))});
    // The manager is destroyed with no frame run since feeding. Waiting until no background work
    // is pending gives a late callback its chance to arrive, so the unchanged count means
    // something.
    manager.reset();
    ASSERT_TRUE(
        Testing::RunFramesUntil([] { return corvel::Utils::BackgroundWork::Pending() == 0; }));
    EXPECT_EQ(1, fed);
}

TEST_F(CrossPromotion, ClickUsesUpEveryPromotionalVideoLeadingToTheSameAddress) {
    const Assets assets = {Video("crosspromo_a", 3, 1, 1, "https://one.example.com"),
                           Video("crosspromo_b", 3, 1, 1, "https://one.example.com"),
                           Video("crosspromo_c", 3, 1, 1, "https://two.example.com"),
                           Video("plain", 3, 1, 1, "https://one.example.com")};
    // The manager stores no counter for a video without the prefix, so one is planted to show that
    // the click leaves it alone despite the matching address.
    Engine::Prefs::SetInt("ShowCounter_plain", 3);
    Feed(assets);
    // The pick is random, so the expectations follow from its address. If crosspromo_a is picked,
    // it goes from 3 to 2 here and to 0 on the click, crosspromo_b goes from 3 to 0, and
    // crosspromo_c stays at 3.
    auto promo = manager->GetPromoData();
    const std::string& url = promo->VideoAsset.TargetUrl;
    manager->CrossPromoAdClicked(promo);
    for (const auto& asset : assets) {
        SCOPED_TRACE(asset.Id);
        const bool spent = asset.Id != "plain" && asset.TargetUrl == url;
        EXPECT_EQ(spent ? 0 : 3, Counter(asset.Id));
    }

    // A null promotion is reported as an error in the log and otherwise tolerated.
    manager->CrossPromoAdClicked(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             std::string(corvel::CorvelSettings::LoggerPrefix) +
                                 " Cross Promo Data in CrossPromoAdClicked function is null"));
}

TEST_F(CrossPromotion, WithoutAPromotionalVideoTheManagerIsFedButNotReady) {
    Feed({Still("crosspromostatic_x", {1, 2}), ContentAsset{"banner", ContentType::Image}});
    EXPECT_EQ(1, fed);
    EXPECT_FALSE(manager->Ready());
    EXPECT_EQ(nullptr, manager->GetPromoData());
    // With nothing to decode the notification comes before FeedWithAssets returns, so no frames
    // are run before the check. It also shows that one manager can be fed twice.
    manager->FeedWithAssets({});
    EXPECT_EQ(2, fed);
}

TEST_F(CrossPromotion, CounterStopsAtItsLowestValue) {
    Feed({Video("crosspromo_x")});
    // Overwritten after feeding, so GetPromoData must read the stored value afresh. Lowering
    // INT_MIN by one would be signed overflow, which is undefined behaviour, hence the counter has
    // to stay put.
    Engine::Prefs::SetInt("ShowCounter_crosspromo_x", INT_MIN);
    manager->GetPromoData();
    EXPECT_EQ(INT_MIN, Counter("crosspromo_x"));
}

}  // namespace
