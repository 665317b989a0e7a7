/*
 * Plays the MAX ads adapter against a scripted ad service that loads, shows and fails ads on
 * demand while the frame loop advances game time. A test usually starts the adapter, waits for
 * both full-screen ads, scripts an outcome and shows an ad, then counts callbacks and load
 * requests. The service, the ad unit ids and the SDK key are static and outlive an adapter, so the
 * fixture sets them anew before creating one. The rule behind most tests is that an accepted show
 * ends in one callback and requests the next ad.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/applovin/MaxSdk.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "tests/support/EngineFixture.h"

namespace {

using corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk;
using corvel::Ads::Networks::ApplovinMaxSdk::AdsUnits;
using Engine::FrameLoop;
using Engine::LogLevel;
using Engine::Time;
using Engine::Max::AdKind;
using Engine::Max::MaxSdk;
using Engine::Max::ShowOutcome;

// The ids differ from each other and from those in the settings file, so a mixed-up unit or an
// unwanted reload of the settings shows in the comparisons.
const std::string InterstitialUnit = "0123456789abcdef";
const std::string RewardedUnit = "fedcba9876543210";
const std::string BannerUnit = "00112233445566ff";
// 86 characters is the length that the settings loader demands of a key.
const std::string SdkKey(86, 'k');

std::string Prefixed(const std::string& message) {
    return std::string(corvel::CorvelSettings::LoggerPrefix) + " " + message;
}

const std::string& UnitOf(AdKind kind) {
    // Serves the two full-screen kinds only; whatever is not rewarded is taken as an interstitial.
    return kind == AdKind::Rewarded ? RewardedUnit : InterstitialUnit;
}

class MaxAdapter : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The reset comes before the configuration, since resetting afterwards could undo the
        // delay set on the next line.
        MaxSdk::Reset();
        MaxSdk::Config().InitializationDelaySeconds = 0.0f;
        // The event is static, so handlers added by an earlier test, which may refer to its dead
        // locals, are removed first.
        AdsNetworkApplovinMaxSdk::OnFinishedSdkInitialization.Reset();
        AdsNetworkApplovinMaxSdk::SetIdForAdUnit(AdsUnits::Interstitial, InterstitialUnit);
        AdsNetworkApplovinMaxSdk::SetIdForAdUnit(AdsUnits::Rewarded, RewardedUnit);
        AdsNetworkApplovinMaxSdk::SetIdForAdUnit(AdsUnits::Banner, BannerUnit);
        AdsNetworkApplovinMaxSdk::OverrideSdkKey(SdkKey);
        adapter = std::make_unique<AdsNetworkApplovinMaxSdk>();
    }
    void TearDown() override {
        // The adapter goes first, while the service it works with is still in the state the test
        // left it in.
        adapter.reset();
        MaxSdk::Reset();
        EngineFixture::TearDown();
    }

    // Starts the service and waits until both full-screen ads are loaded.
    void StartService() {
        adapter->Initialize();
        AwaitAds();
    }
    // Loading takes frames, so the loop has to run until both units report ready. Initialize alone
    // is not enough.
    static void AwaitAds() {
        ASSERT_TRUE(FrameLoop::RunUntil([] {
            return MaxSdk::IsInterstitialReady(InterstitialUnit) &&
                   MaxSdk::IsRewardedAdReady(RewardedUnit);
        }));
    }

    bool Show(AdKind kind) {
        // Both callbacks only count, which lets a test detect a missing call, a doubled one, or
        // completion and failure both being reported.
        auto completed = [this] { ++completions; };
        auto failed = [this] { ++failures; };
        return kind == AdKind::Rewarded ? adapter->ShowRewardedVideo(completed, failed)
                                        : adapter->ShowInterstitial(completed, failed);
    }

    static int LoadRequests(AdKind kind) {
        return MaxSdk::UnitStatus(kind, UnitOf(kind)).LoadRequests;
    }

    // Runs until the first outcome, then on for a while so that a late second one would show.
    void AwaitOutcome() {
        // Waits for either counter, so a wrong outcome is reported by the caller's comparison and
        // not as a time-out.
        ASSERT_TRUE(FrameLoop::RunUntil([this] { return completions + failures > 0; }));
        FrameLoop::RunFor(Time::GameTimeDouble() + 10.0);
    }

    std::unique_ptr<AdsNetworkApplovinMaxSdk> adapter;
    int completions = 0;
    int failures = 0;
    Engine::LogCapture log;
};

TEST_F(MaxAdapter, StartUpPassesTheKeyAndLoadsOneAdOfEachKindOnceTheServiceHasStarted) {
    int finished = 0;
    AdsNetworkApplovinMaxSdk::OnFinishedSdkInitialization.Add([&] { ++finished; });
    adapter->Initialize();
    EXPECT_EQ(SdkKey, MaxSdk::SdkKey());
    // Even with no start-up delay the first load waits for the service to report that it has
    // started, which needs frames to run.
    EXPECT_EQ(0, LoadRequests(AdKind::Interstitial));

    AwaitAds();
    // Handlers run once per start, and each kind has requested exactly one ad by the time both are
    // ready.
    EXPECT_EQ(1, finished);
    EXPECT_EQ(1u, log.Count(Prefixed("INITIALIZING MAX SDK")));
    EXPECT_EQ(1, LoadRequests(AdKind::Interstitial));
    EXPECT_EQ(1, LoadRequests(AdKind::Rewarded));
    EXPECT_TRUE(adapter->HasInterstitial());
    EXPECT_TRUE(adapter->HasRewardedVideo());
}

// The service is never started here. A show that finds no ad returns false and requests a load, so
// a later try may succeed.
TEST_F(MaxAdapter, WithoutAReadyAdAShowStartsOneLoadAndRunsNoCallback) {
    EXPECT_FALSE(Show(AdKind::Interstitial));
    EXPECT_EQ(1, LoadRequests(AdKind::Interstitial));
    EXPECT_FALSE(Show(AdKind::Rewarded));
    EXPECT_EQ(1, LoadRequests(AdKind::Rewarded));
    EXPECT_TRUE(log.Contains(LogLevel::Info, Prefixed("SHOW REWARDED MAX SDK")));

    // Time runs on to prove that the refused shows are not kept and carried out once an ad
    // arrives.
    FrameLoop::RunFor(10.0);
    EXPECT_EQ(0, completions + failures);
    EXPECT_FALSE(MaxSdk::ShownAd().has_value());
}

TEST_F(MaxAdapter, EachShownAdRunsExactlyOneCallbackAndLoadsTheNextAd) {
    struct Case {
        const char* name;
        AdKind kind;
        ShowOutcome outcome;
        int completions;
        const char* errorLine;
    };
    // The kinds differ on early closing: an interstitial completes however it is closed, while a
    // rewarded ad completes only if it was watched. A failed display counts as a failure for both
    // and logs the error code.
    const Case cases[] = {
        {"interstitial watched", AdKind::Interstitial, ShowOutcome::Watched, 1, nullptr},
        {"interstitial closed early", AdKind::Interstitial, ShowOutcome::ClosedEarly, 1, nullptr},
        {"interstitial display failed", AdKind::Interstitial, ShowOutcome::DisplayFailed, 0,
         "Couldn't display an interstitial ad. Error Code: 7"},
        {"rewarded watched", AdKind::Rewarded, ShowOutcome::Watched, 1, nullptr},
        {"rewarded closed early", AdKind::Rewarded, ShowOutcome::ClosedEarly, 0, nullptr},
        {"rewarded hidden before its reward", AdKind::Rewarded, ShowOutcome::HiddenBeforeReward, 0,
         nullptr},
        {"rewarded display failed", AdKind::Rewarded, ShowOutcome::DisplayFailed, 0,
         "Couldn't display a rewarded ad. Error Code: 7"},
    };
    StartService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have used up this kind's ad, so the replacement it requested has to
        // arrive first.
        ASSERT_TRUE(
            FrameLoop::RunUntil([&] { return MaxSdk::UnitStatus(c.kind, UnitOf(c.kind)).Ready; }));
        completions = failures = 0;
        log.Clear();
        MaxSdk::ScriptShow(c.kind, UnitOf(c.kind), c.outcome, 7);
        // Read before the show, because the request for the next ad is part of what the show sets
        // off.
        const int loads = LoadRequests(c.kind);

        ASSERT_TRUE(Show(c.kind));
        AwaitOutcome();
        EXPECT_EQ(c.completions, completions);
        // Exactly one callback is due, so the expected failures are whatever completions leave of
        // 1.
        EXPECT_EQ(1 - c.completions, failures);
        if (c.errorLine) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, Prefixed(c.errorLine)));
        }
        EXPECT_EQ(loads + 1, LoadRequests(c.kind));
    }
}

// One set of callbacks is pending at a time. A second show must return false without touching it,
// or the first caller would lose its answer.
TEST_F(MaxAdapter, AShowWhileAnotherAdIsOnScreenIsRefusedAndTheFirstKeepsItsCallbacks) {
    StartService();
    ASSERT_TRUE(Show(AdKind::Interstitial));
    int secondOutcomes = 0;
    EXPECT_FALSE(adapter->ShowRewardedVideo([&] { ++secondOutcomes; }, [&] { ++secondOutcomes; }));
    EXPECT_FALSE(adapter->ShowInterstitial([&] { ++secondOutcomes; }, [&] { ++secondOutcomes; }));

    // The interstitial stays on screen until it is closed here, which keeps the two refusals above
    // independent of timing.
    MaxSdk::CloseShownAd();
    AwaitOutcome();
    EXPECT_EQ(1, completions);
    EXPECT_EQ(0, failures);
    EXPECT_EQ(0, secondOutcomes);
    // Closing frees the screen, and the rewarded ad loaded at the start was not used up by the
    // refused show.
    EXPECT_TRUE(Show(AdKind::Rewarded));
}

TEST_F(MaxAdapter, LoadFailuresAreLoggedAndRetriedAfterAGrowingPauseThatAShowStartsOver) {
    // Each script entry fails one load. Two entries make the first two requests fail and the third
    // succeed.
    MaxSdk::ScriptLoadFailure(AdKind::Interstitial, InterstitialUnit, 204);
    MaxSdk::ScriptLoadFailure(AdKind::Interstitial, InterstitialUnit, 204);
    const std::string failure = Prefixed("Couldn't load interstitial ad. Error Code: 204");
    adapter->Initialize();

    // The pause after the n-th failure in a row: 1 s, then 2 s.
    for (int failed = 1; failed <= 2; ++failed) {
        SCOPED_TRACE(failed);
        ASSERT_TRUE(
            FrameLoop::RunUntil([&] { return log.Count(failure) == static_cast<size_t>(failed); }));
        EXPECT_TRUE(log.Contains(LogLevel::Error, failure));
        const double failedAt = Time::GameTimeDouble();
        // The failed-th failure belongs to request number failed, so the retry is number failed +
        // 1: after the first failure the count goes from 1 to 2.
        ASSERT_TRUE(
            FrameLoop::RunUntil([&] { return LoadRequests(AdKind::Interstitial) == failed + 1; }));
        EXPECT_NEAR(failed == 1 ? 1.0 : 2.0, Time::GameTimeDouble() - failedAt, 0.05);
    }
    ASSERT_TRUE(FrameLoop::RunUntil([] { return MaxSdk::IsInterstitialReady(InterstitialUnit); }));

    ASSERT_TRUE(Show(AdKind::Interstitial));
    // Scripted before the ad is closed, because closing it may request the next load at once and
    // that request is the one that has to fail.
    MaxSdk::ScriptLoadFailure(AdKind::Interstitial, InterstitialUnit, 204);
    MaxSdk::CloseShownAd();
    ASSERT_TRUE(FrameLoop::RunUntil([&] { return log.Count(failure) == 3; }));
    const double failedAt = Time::GameTimeDouble();
    // Counted after the failure, so the failed request is already included and the next increase
    // is the retry.
    const int loads = LoadRequests(AdKind::Interstitial);
    ASSERT_TRUE(
        FrameLoop::RunUntil([&] { return LoadRequests(AdKind::Interstitial) == loads + 1; }));
    // This is the third failure overall but the first since the show, so the pause is 1 s again
    // and no longer than that of the second.
    EXPECT_NEAR(1.0, Time::GameTimeDouble() - failedAt, 0.05);
}

TEST_F(MaxAdapter, RewardedLoadFailuresAreLoggedWithTheirCode) {
    MaxSdk::ScriptLoadFailure(AdKind::Rewarded, RewardedUnit, 204);
    // Waiting for both ads also proves that the failed rewarded load was tried again, since only
    // one failure was scripted.
    StartService();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, Prefixed("Couldn't load rewarded ad. Error Code: 204")));
}

TEST_F(MaxAdapter, AnAdUnitOtherThanTheThreeChangesNothing) {
    // -1 and 3 lie just outside the three units on either side. Writing to them is ignored,
    // reading them gives an empty id, and the neighbouring units keep theirs.
    for (int unit : {-1, 3}) {
        AdsNetworkApplovinMaxSdk::SetIdForAdUnit(static_cast<AdsUnits>(unit), "aaaaaaaaaaaaaaaa");
        EXPECT_EQ("", AdsNetworkApplovinMaxSdk::AdUnitIdentifier(static_cast<AdsUnits>(unit)));
    }
    EXPECT_EQ(InterstitialUnit, AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Interstitial));
    EXPECT_EQ(RewardedUnit, AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Rewarded));
    EXPECT_EQ(BannerUnit, AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Banner));
}

TEST_F(MaxAdapter, TheBannerIsCreatedAnewOnEachShowAtTheBottomOnBlackAndDestroyedOnHide) {
    StartService();
    adapter->ShowBanner();
    adapter->ShowBanner();
    // Two shows create the banner twice, yet one exists: the earlier banner is destroyed before
    // the new one is made, so banners do not pile up.
    EXPECT_EQ(2, MaxSdk::BannerCreations(BannerUnit));
    ASSERT_EQ(1u, MaxSdk::Banners().size());
    const auto banner = MaxSdk::Banner(BannerUnit);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(Engine::Max::BannerPosition::BottomCenter, banner->Position);
    EXPECT_EQ(Engine::Color::Black(), banner->BackgroundColor);
    EXPECT_TRUE(banner->Visible);

    adapter->HideBanner();
    // Hiding removes the banner instead of making it invisible, which is why the next show counts
    // as a third creation.
    EXPECT_FALSE(MaxSdk::Banner(BannerUnit).has_value());
    adapter->ShowBanner();
    EXPECT_EQ(3, MaxSdk::BannerCreations(BannerUnit));
}

TEST_F(MaxAdapter, SettingsHandTheUnitsAndTheKeyOverOrChangeNothingWhenMalformed) {
    std::string error;
    // The settings replace the ids that the fixture had set, so the values below come from the
    // file.
    ASSERT_TRUE(AdsNetworkApplovinMaxSdk::LoadSettings(error)) << error;
    EXPECT_EQ("00000000000000a1",
              AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Interstitial));
    EXPECT_EQ("00000000000000b2", AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Rewarded));
    EXPECT_EQ("00000000000000c3", AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Banner));
    adapter->Initialize();
    EXPECT_EQ(86u, MaxSdk::SdkKey().size());

    // Puts back an id that differs from the one in the malformed sections below. If a failed load
    // applied the valid fields it had read, the interstitial id would change and be noticed.
    AdsNetworkApplovinMaxSdk::SetIdForAdUnit(AdsUnits::Interstitial, InterstitialUnit);
    const std::string good =
        R"("interstitialUnitId": "00000000000000a1", "rewardedUnitId": "00000000000000b2")";
    const std::string key = R"("sdkKey": ")" + SdkKey + R"(")";
    struct Case {
        std::string section;
        std::string error;
    };
    // Each section breaks one rule and expects the message naming that field: no applovin object,
    // no banner id, an upper-case C in the banner id, and a key that is too short and holds a plus
    // sign.
    const Case cases[] = {
        {"", "settings.json: applovin: expected an object"},
        {R"("applovin": {)" + good + ", " + key + "}",
         "settings.json: applovin.bannerUnitId: expected a string"},
        {R"("applovin": {)" + good + R"(, "bannerUnitId": "00000000000000C3", )" + key + "}",
         "settings.json: applovin.bannerUnitId: expected 16 lowercase hexadecimal characters"},
        {R"("applovin": {)" + good + R"(, "bannerUnitId": "00000000000000c3", "sdkKey": "k+y"})",
         "settings.json: applovin.sdkKey: expected 86 letters, digits, \"-\" or \"_\""},
    };
    const auto folder = std::filesystem::path(::testing::TempDir()) / "lugora-max-settings";
    std::filesystem::create_directories(folder);
    // Settings are read from the content root, so pointing it at the temporary folder makes the
    // loader take the file written by each case.
    Engine::Content::SetRoot(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the settings are loaded. Opening it also empties the previous case's file.
        std::ofstream(folder / "settings.json") << "{" << c.section << "}";
        error.clear();
        EXPECT_FALSE(AdsNetworkApplovinMaxSdk::LoadSettings(error));
        EXPECT_EQ(c.error, error);
        // The interstitial id was valid in the last three cases, so its staying unchanged shows
        // that settings are applied as a whole or not at all.
        EXPECT_EQ(InterstitialUnit,
                  AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Interstitial));
    }
}

}  // namespace
