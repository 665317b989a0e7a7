/*
 * Runs the SDK's cross-promotion start-up from end to end on the sample content folder and checks
 * what a game would see through the public calls. The fixture starts the SDK and collects its
 * three notifications in a shared list, which serves both as the signal to stop running frames and
 * as the record of their order. The single test starts twice: the second start relies on the
 * stored files and counters left by the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/crosspromo/CrossPromoData.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using corvel::Corvel;
using corvel::Config::ContentType;
using corvel::Content::ContentAsset;

class SampleContent : public Testing::SdkFixture {
protected:
    // Starts the SDK on the sample content folder through its default file host.
    void Start() {
        // Start runs twice in the test, so the SDK state and the list are both emptied first. Old
        // entries would satisfy the count of three too early.
        Corvel::ResetState();
        events.clear();
        Corvel::OnInitializationCompleted.Add(
            [this](bool ok) { events.push_back(ok ? "initialized" : "failed"); });
        Corvel::OnContentDownloaded.Add([this] { events.push_back("content"); });
        Corvel::OnCrossPromoReady.Add([this] { events.push_back("crosspromo"); });
        Corvel::Initialize(corvel::CorvelSettings::AppKey(), false);
        ASSERT_TRUE(Testing::RunFramesUntil([&] { return events.size() == 3; }));
    }
    std::vector<std::string> events;
};

TEST_F(SampleContent, DemoStartUpStoresThePromotionalAssetsAndOffersAVideoWithItsStill) {
    Start();
    EXPECT_EQ((std::vector<std::string>{"initialized", "content", "crosspromo"}), events);
    EXPECT_FALSE(log.Contains(Prefixed("Failed while downloading file")));
    EXPECT_TRUE(log.Contains(Prefixed("Downloading 5")));

    for (const char* id :
         {"crosspromostatic_suitcase", "crosspromostatic_passport", "lugora_banner"}) {
        SCOPED_TRACE(id);
        ContentAsset image;
        ASSERT_TRUE(Corvel::GetAsset(id, image));
        EXPECT_EQ(ContentType::Image, image.Type);
        ASSERT_TRUE(image.Bytes);
        EXPECT_GT(image.Bytes->size(), 1000u);
    }
    ContentAsset video;
    ASSERT_TRUE(Corvel::GetAsset("crosspromo_passport", video));
    EXPECT_FALSE(video.Bytes);

    ASSERT_TRUE(Corvel::CrossPromoInitialized());
    const auto promo = Corvel::GetPromoData();
    ASSERT_NE(nullptr, promo);
    const std::string id = promo->VideoAsset.Id;
    ASSERT_TRUE(id == "crosspromo_suitcase" || id == "crosspromo_passport") << id;
    ASSERT_NE(nullptr, promo->StaticFrame);
    // The still has to belong to the chosen video, and the differing widths tell them apart: 480
    // for the suitcase, 270 for the passport.
    EXPECT_EQ(id == "crosspromo_suitcase" ? 480 : 270, promo->StaticFrame->Width);
    EXPECT_EQ(2, promo->ShowCounter());

    // A click uses the promotion up; the next launch, with nothing new to fetch, offers the
    // other one, once its still image has been decoded in the background.
    Corvel::CrossPromoAdClicked(promo);
    // The counter is stored per video id, so the click takes only this video from 2 to 0.
    EXPECT_EQ(0, Engine::Prefs::GetInt("ShowCounter_" + id));
    Start();
    // The content notice now comes before the initialized one, the reverse of the first start.
    EXPECT_EQ((std::vector<std::string>{"content", "initialized", "crosspromo"}), events);
    const auto next = Corvel::GetPromoData();
    ASSERT_NE(nullptr, next);
    EXPECT_NE(id, next->VideoAsset.Id);
    EXPECT_NE(nullptr, next->StaticFrame);
}

}  // namespace
