#include <gtest/gtest.h>

#include <string>

#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/services/applovin/MaxOverlay.h"
#include "platform/services/applovin/MaxSdk.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace Engine::Max;

namespace {

const std::string Unit = "0123456789abcdef";

class MaxOverlayTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MaxSdk::Reset();
        // Plain defaults replace the settings, so the results don't hang on the content file.
        MaxSdk::Config() = MaxSettings{};
        MaxSdk::Config().CrossPromoShowsMRec = true;
        MaxOverlay::Install();
        MaxSdk::SetSdkKey("test-sdk-key");
        MaxSdk::InitializeSdk();
        // Waits for the delayed start-up; the limit makes a start that never finishes fail here
        // rather than hang.
        ASSERT_TRUE(FrameLoop::RunUntil(MaxSdk::IsInitialized, 120));
    }
    void TearDown() override {
        MaxSdk::Reset();
        EngineFixture::TearDown();
    }

    // The path is relative to the overlay root, as in "Ad/Close". TextOf uses the result
    // unchecked, so it needs a part that exists.
    static GameObject* Part(const std::string& path) {
        return Scene::Active().Find("_MaxOverlay_/" + path);
    }
    // A missing part, an inactive one and one under an inactive parent all count as not shown.
    static bool Shows(const std::string& path) {
        auto* part = Part(path);
        return part && part->ActiveInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        return Part(path)->GetComponent<Text>()->GetText();
    }
};

TEST_F(MaxOverlayTest, ShownAdCoversTheScreenUntilItsCloseButton) {
    EXPECT_FALSE(Shows("Ad"));
    MaxSdk::LoadRewardedAd(Unit);
    ASSERT_TRUE(FrameLoop::RunUntil([] { return MaxSdk::IsRewardedAdReady(Unit); }, 120));
    MaxSdk::ShowRewardedAd(Unit);
    Frames(1);
    ASSERT_TRUE(Shows("Ad"));
    EXPECT_EQ(TextOf("Ad/Title"), "Rewarded ad");
    EXPECT_EQ(TextOf("Ad/Unit"), Unit);
    EXPECT_EQ(TextOf("Ad/Countdown"), "Reward in 5 s");

    bool rewarded = false;
    MaxSdkCallbacks::Rewarded.OnAdReceivedReward +=
        [&](const std::string&, const Reward&) { rewarded = true; };
    // Closing before the countdown ends must bring no reward. The notice and the overlay follow on
    // later frames, hence the two frames.
    Part("Ad/Close")->GetComponent<Button>()->OnClick.Invoke();
    Frames(2);
    EXPECT_FALSE(Shows("Ad"));
    EXPECT_FALSE(rewarded);
}

// On a phone with a notch (1170 x 2532, about the top 141 pixels) the ad's close button lies
// below it, where a finger can reach it.
TEST_F(MaxOverlayTest, TheAdsCloseButtonKeepsClearOfATallPhonesNotch) {
    Screen::SetSize(1170, 2532);
    MaxSdk::LoadInterstitial(Unit);
    ASSERT_TRUE(FrameLoop::RunUntil([] { return MaxSdk::IsInterstitialReady(Unit); }, 120));
    MaxSdk::ShowInterstitial(Unit);
    Frames(2);
    ASSERT_TRUE(Shows("Ad/Close"));
    // Layout has to be brought up to date first, or the corners could be read from before the
    // resize.
    Canvas::ForceUpdateCanvases();
    Vector3 corners[4];
    Part("Ad/Close")->GetComponent<RectTransform>()->GetWorldCorners(corners);
    for (const Vector3& corner : corners) {
        // World y grows upwards, so each corner must lie at or below 2532 - 141 = 2391.
        EXPECT_LE(corner.y, 2532.0f - 141.0f);
    }
}

TEST_F(MaxOverlayTest, BannerMediumRectangleAndDebuggerFollowTheService) {
    EXPECT_FALSE(Shows("Banner"));
    MaxSdk::CreateBanner(Unit, BannerPosition::BottomCenter);
    MaxSdk::ShowBanner(Unit);
    Frames(1);
    EXPECT_FALSE(Shows("Banner")) << "drawn once loaded";
    // The lambda reads the banner unchecked, which holds because CreateBanner has already made it.
    FrameLoop::RunUntil([] { return MaxSdk::Banner(Unit)->Loaded; }, 120);
    Frames(1);
    EXPECT_TRUE(Shows("Banner"));
    MaxSdk::HideBanner(Unit);
    Frames(1);
    EXPECT_FALSE(Shows("Banner"));

    // This shows a rectangle only because SetUp turned CrossPromoShowsMRec on.
    MaxCrossPromo::Initialize();
    Frames(1);
    EXPECT_TRUE(Shows("CrossPromo"));
    MaxCrossPromo::HideMRec();
    Frames(1);
    EXPECT_FALSE(Shows("CrossPromo"));

    MaxSdk::ShowMediationDebugger();
    Frames(1);
    ASSERT_TRUE(Shows("MediationDebugger"));
    // Hiding the banner earlier didn't unload it, so the debugger reports it as loaded and hidden
    // at once.
    EXPECT_NE(TextOf("MediationDebugger/Lines").find("Banner " + Unit + ": loaded, hidden"),
              std::string::npos);
    Part("MediationDebugger/Close")->GetComponent<Button>()->OnClick.Invoke();
    Frames(1);
    EXPECT_FALSE(Shows("MediationDebugger"));
}

}  // namespace
