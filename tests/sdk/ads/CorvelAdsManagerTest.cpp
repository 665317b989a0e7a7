/*
 * Drives ad requests from CorvelAdsManager down to the MaxSdk ad service and checks return values,
 * callbacks, log lines and the per-placement timers. A test builds a configuration out of small
 * JSON helpers, starts the SDK on it, waits for a ready ad and then makes its requests.
 * Interstitials are paced by placement name before a network is picked, while rewarded videos skip
 * the pacing. The clock, the ad service and the name bindings are shared static state, so the
 * order matters: bind names and configure MaxSdk, start, await an ad, show it, await its closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/CorvelAdsManager.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using corvel::Ads::AdsManager;
using corvel::Ads::AdsNetworkType;
using corvel::Ads::CorvelAdsManager;
using corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk;
using corvel::Ads::Networks::ApplovinMaxSdk::AdsUnits;
using Engine::FrameLoop;
using Engine::Time;
using Engine::Max::AdKind;
using Engine::Max::MaxSdk;

// Not an adapter the program builds in: binding a name to it selects nothing.
class UnlistedNetwork {};

// Numbers travel as quoted text, as in the rest of the configuration. Nothing is escaped, so an
// argument holding a quote or a backslash would break the document.
std::string Network(const std::string& id, const std::string& name, const std::string& typeId,
                    const std::string& type, const std::string& weight = "1") {
    return R"({"network_id": ")" + id + R"(", "type_id": ")" + typeId + R"(", "network_iid": ")" +
           name + R"(", "type_iid": ")" + type + R"(", "weight": ")" + weight + R"("})";
}

// The opening bracket already makes the length 1, so a length above 1 means an item is present and
// a comma is due. No items give "[]", and the items a and b give "[a, b]".
std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const auto& item : items) {
        out += (out.size() > 1 ? ", " : "") + item;
    }
    return out + "]";
}

std::string Meta(const std::string& key, const std::string& value) {
    return R"({"key": ")" + key + R"(", "value": ")" + value + R"("})";
}

// Both constants name the same network and differ only in ad type: type_id 1 goes with
// interstitial, 2 with video. Each has the default weight "1".
const std::string MaxInterstitial = Network("1", "applovin_maxsdk", "1", "interstitial");
const std::string MaxRewarded = Network("1", "applovin_maxsdk", "2", "video");

// Counts how often each outcome callback of one request ran.
struct Outcome {
    int completed = 0;
    int failed = 0;
    // The callback holds a pointer to this object, so an Outcome whose request did show an ad has
    // to stay in scope until that ad has closed.
    corvel::Ads::AdCallback OnCompleted() {
        return [this] { ++completed; };
    }
    corvel::Ads::AdCallback OnFailed() {
        return [this] { ++failed; };
    }
};

class AdsDispatch : public Testing::SdkFixture {
protected:
    // The name is bound before any start-up, because the configurations refer to the adapter by
    // "applovin_maxsdk". The zero delay keeps ad service start-up from using up game time that the
    // pacing tests count on.
    void SetUp() override {
        SdkFixture::SetUp();
        MaxSdk::Config().InitializationDelaySeconds = 0.0f;
        CorvelAdsManager::SetIdForAd("applovin_maxsdk",
                                     AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>());
    }

    // The comparison with an optional fails both for a start-up that reported false and for one
    // that reported nothing. An ASSERT here leaves only this helper, so the calling test runs on
    // after a failure.
    void Start(const std::vector<std::string>& networks, const std::vector<std::string>& meta) {
        ASSERT_EQ(std::optional<bool>(true), StartWith(Document(List(networks), List(meta))));
        ASSERT_TRUE(CorvelAdsManager::Initialized());
    }

    // Runs until the ad service holds a ready ad of `unit`.
    static void AwaitAd(AdsUnits unit) {
        // Any unit other than Rewarded is asked about as an interstitial, so this helper does not
        // suit banners.
        const std::string& id = AdsNetworkApplovinMaxSdk::AdUnitIdentifier(unit);
        ASSERT_TRUE(FrameLoop::RunUntil([&] {
            return unit == AdsUnits::Rewarded ? MaxSdk::IsRewardedAdReady(id)
                                              : MaxSdk::IsInterstitialReady(id);
        }));
    }

    // Runs until the shown ad has closed itself.
    static void AwaitAdClosed() {
        ASSERT_TRUE(FrameLoop::RunUntil([] { return !MaxSdk::ShownAd().has_value(); }));
    }

    // The value is the game time from which the placement may show again, or -1 for a placement
    // that may not show at all. A placement without an entry makes at() throw, which fails the
    // test.
    static float Entry(const std::string& location) {
        return CorvelAdsManager::NextInterstitialsTimesMap().at(location);
    }

    // Counts the failed attempts of all networks together. Searching backwards from position 0 can
    // match only at the start of the message, so a line with this text further in is not counted.
    size_t CantShowLines() const {
        size_t count = 0;
        for (const auto& message : log.Messages()) {
            count += message.rfind(Prefixed("Cant show "), 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AdsDispatch, WithoutMetadataThePlacementWaitsForGameTimeSixtyThenSixtyAfterEachShow) {
    Start({MaxInterstitial}, {});
    AwaitAd(AdsUnits::Interstitial);
    // Loading the ad must leave part of the first wait unspent, since the next request is expected
    // to find 30 of the 60 seconds still to go.
    ASSERT_LT(Time::GameTime(), 30.0f);

    FrameLoop::RunFor(30.0);
    Outcome early;
    // A request refused by the timer still reports failure through its callback, once, besides
    // returning false. Callers that act on both would handle the same refusal twice.
    EXPECT_FALSE(
        CorvelAdsManager::ShowInterstitial(early.OnCompleted(), early.OnFailed(), "gameover"));
    EXPECT_EQ(0, early.completed);
    EXPECT_EQ(1, early.failed);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             Prefixed("Interstitial gameover is not ready! 30s to display ad")));
    // The refusal leaves the entry at the first-boot time of 60; only a show moves it.
    EXPECT_EQ(60.0f, Entry("gameover"));
    EXPECT_FALSE(CorvelAdsManager::HasInterstitial("gameover"));

    FrameLoop::RunFor(61.0);
    EXPECT_TRUE(CorvelAdsManager::HasInterstitial("gameover"));
    Outcome shown;
    EXPECT_TRUE(
        CorvelAdsManager::ShowInterstitial(shown.OnCompleted(), shown.OnFailed(), "gameover"));
    // The entry restarts from the time of the show: 61 plus the gap of 60 gives 121. The placement
    // is therefore closed again straight away, even while its ad is still on screen.
    EXPECT_EQ(121.0f, Entry("gameover"));
    EXPECT_FALSE(CorvelAdsManager::CanShowInterstitial("gameover"));
    // Another placement keeps its own timer.
    EXPECT_TRUE(CorvelAdsManager::CanShowInterstitial("level_end"));
    // A placement that has not shown yet is measured against the first-boot time of 60, which has
    // passed, and is untouched by the show under "gameover".
    EXPECT_EQ(60.0f, Entry("level_end"));

    // The counts are read after the ad has closed, when its outcome is settled.
    AwaitAdClosed();
    EXPECT_EQ(1, shown.completed);
    EXPECT_EQ(0, shown.failed);
}

// The key with the placement's name in it wins over the common "interstitial_delay", so "gameover"
// gets -1 while "level_end" falls back to 0.
TEST_F(AdsDispatch, APlacementDelayOfMinusOneNeverShowsWhileOthersUseTheCommonDelay) {
    Start({MaxInterstitial},
          {Meta("interstitial_gameover_delay", "-1"), Meta("interstitial_delay", "0"),
           Meta("interstitial_first_boot", "0")});
    AwaitAd(AdsUnits::Interstitial);

    Outcome never;
    EXPECT_FALSE(
        CorvelAdsManager::ShowInterstitial(never.OnCompleted(), never.OnFailed(), "gameover"));
    EXPECT_EQ(1, never.failed);
    // The -1 is kept as the entry itself and has to be treated as a marker. Compared with the
    // clock like an ordinary time, it would always lie in the past and let the ad through.
    EXPECT_EQ(-1.0f, Entry("gameover"));

    // First boot 0 and delay 0: every request may show, one right after another.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        AwaitAd(AdsUnits::Interstitial);
        Outcome outcome;
        EXPECT_TRUE(CorvelAdsManager::ShowInterstitial(outcome.OnCompleted(), outcome.OnFailed(),
                                                       "level_end"));
        // With a delay of 0 the new entry equals the time of the show. The exact comparison holds
        // because no frame runs between the show and this line, so the clock stands still.
        EXPECT_EQ(Time::GameTime(), Entry("level_end"));
        EXPECT_TRUE(CorvelAdsManager::CanShowInterstitial("level_end"));
        AwaitAdClosed();
        EXPECT_EQ(1, outcome.completed);
    }

    // Waiting does not lift the ban: 1000 seconds more and the placement is still closed.
    FrameLoop::RunFor(1000.0);
    EXPECT_FALSE(CorvelAdsManager::CanShowInterstitial("gameover"));
}

TEST_F(AdsDispatch, TenFailedAttemptsReportEachFailureAndFailOnceWithoutRestartingTheTimer) {
    // Stick-until-failure order: only the failure reports move it from x on to y and back.
    Start(
        {Network("2", "x", "1", "interstitial", "1"), Network("3", "y", "1", "interstitial", "2")},
        {Meta("show_type", "3"), Meta("interstitial_first_boot", "0")});
    // An ad is ready, yet neither "x" nor "y" is bound to an adapter that could show it, so every
    // attempt fails because of the name and not for want of an ad.
    AwaitAd(AdsUnits::Interstitial);
    log.Clear();

    Outcome outcome;
    EXPECT_FALSE(
        CorvelAdsManager::ShowInterstitial(outcome.OnCompleted(), outcome.OnFailed(), "menu"));
    EXPECT_EQ(0, outcome.completed);
    EXPECT_EQ(1, outcome.failed);
    // One request makes ten attempts and then gives up. Each failure moves the order on, so the
    // attempts run x, y, x, y and so on, five for each name, while the caller hears of one
    // failure.
    EXPECT_EQ(10u, CantShowLines());
    EXPECT_EQ(5u, log.Count(Prefixed("Cant show x")));
    EXPECT_EQ(5u, log.Count(Prefixed("Cant show y")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, Prefixed("Cant show x")));
    // First boot 0 gives the entry 0, and it stays there because nothing was shown. A failed
    // request therefore costs the player's next one no waiting time.
    EXPECT_EQ(0.0f, Entry("menu"));
}

TEST_F(AdsDispatch, ASuccessIsReportedToTheRegistry) {
    // Stick-until-failure order starts at the lightest network; only a reported success sends
    // the next request back to it after the heavier one has shown.
    Start({Network("2", "missing", "1", "interstitial", "1"),
           Network("1", "applovin_maxsdk", "1", "interstitial", "2")},
          {Meta("show_type", "3"), Meta("interstitial_first_boot", "0"),
           Meta("interstitial_delay", "0")});
    for (size_t request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        AwaitAd(AdsUnits::Interstitial);
        EXPECT_TRUE(CorvelAdsManager::ShowInterstitial(nullptr, nullptr, "menu"));
        // Request 1 fails on "missing", then shows through the heavier network. If that success
        // went unreported, request 2 would start at the heavier network and the count would stay
        // at 1 instead of reaching 2. The null callbacks show that a caller may leave both out.
        EXPECT_EQ(request, log.Count(Prefixed("Cant show missing")));
        AwaitAdClosed();
    }
}

TEST_F(AdsDispatch, NetworkNamesFindTheirAdapterByBindingOrByFullClassName) {
    EXPECT_EQ("corvel.Ads.Networks.ApplovinMaxSdk.AdsNetworkApplovinMaxSdk",
              AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>().FullName());
    struct Case {
        const char* network;
        bool shows;
    };
    // The short name is found through the binding and the long one through the class name itself.
    // "applovin" is merely the beginning of the bound name, and a partial match must not count.
    for (const Case& c : {Case{"applovin_maxsdk", true},
                          Case{"corvel.Ads.Networks.ApplovinMaxSdk.AdsNetworkApplovinMaxSdk", true},
                          Case{"applovin", false}}) {
        SCOPED_TRACE(c.network);
        // Each case begins from a clean SDK and ad service, so the steps of SetUp are repeated
        // here before the next start. Without the reset, networks of the previous case could
        // answer for this one.
        corvel::Corvel::ResetState();
        MaxSdk::Reset();
        MaxSdk::Config().InitializationDelaySeconds = 0.0f;
        CorvelAdsManager::SetIdForAd("applovin_maxsdk",
                                     AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>());
        Start({Network("1", c.network, "1", "interstitial")},
              {Meta("interstitial_first_boot", "0")});
        // The ad is ready in all three cases, including the one that must not show, so the name
        // alone decides the result.
        AwaitAd(AdsUnits::Interstitial);
        EXPECT_EQ(c.shows, CorvelAdsManager::HasInterstitial("menu"));
        EXPECT_EQ(c.shows, CorvelAdsManager::ShowInterstitial(nullptr, nullptr, "menu"));
    }
}

TEST_F(AdsDispatch, BindingANameTwiceKeepsTheFirstClass) {
    CorvelAdsManager::SetIdForAd("applovin_maxsdk", AdsNetworkType::Of<UnlistedNetwork>());
    EXPECT_EQ(1u, log.Count(Prefixed("applovin_maxsdk is already set!")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, Prefixed("applovin_maxsdk is already set!")));
    // The second binding is reported as an error and dropped, leaving the map as SetUp filled it.
    // The show below proves that requests still reach the first class.
    EXPECT_EQ(AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>(),
              CorvelAdsManager::IdMap().at("applovin_maxsdk"));

    Start({MaxInterstitial}, {Meta("interstitial_first_boot", "0")});
    AwaitAd(AdsUnits::Interstitial);
    EXPECT_TRUE(CorvelAdsManager::ShowInterstitial(nullptr, nullptr, "menu"));
}

TEST_F(AdsDispatch, RewardedVideosGoThroughTheRegistryWithoutPacing) {
    // With no metadata an interstitial would be held back until game time 60; the rewarded video
    // may show as soon as its ad is ready.
    Start({MaxRewarded}, {});
    AwaitAd(AdsUnits::Rewarded);
    EXPECT_TRUE(CorvelAdsManager::HasRewardedVideo());
    Outcome outcome;
    EXPECT_TRUE(CorvelAdsManager::ShowRewardedVideo(outcome.OnCompleted(), outcome.OnFailed()));
    AwaitAdClosed();
    EXPECT_EQ(1, outcome.completed);
    EXPECT_EQ(0, outcome.failed);
}

TEST_F(AdsDispatch, AnAdTypeMissingFromTheConfigurationIsRefused) {
    Start({}, {Meta("interstitial_first_boot", "0")});

    Outcome rewarded;
    // A rewarded request for a type that is not configured returns false and runs neither
    // callback, whereas the interstitial below does run its failure callback. Code waiting for a
    // rewarded outcome has to look at the return value too.
    EXPECT_FALSE(CorvelAdsManager::ShowRewardedVideo(rewarded.OnCompleted(), rewarded.OnFailed()));
    EXPECT_EQ(0, rewarded.completed);
    EXPECT_EQ(0, rewarded.failed);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             Prefixed("video is not enabled for this application!")));
    EXPECT_FALSE(CorvelAdsManager::HasRewardedVideo());

    Outcome interstitial;
    EXPECT_FALSE(CorvelAdsManager::ShowInterstitial(interstitial.OnCompleted(),
                                                    interstitial.OnFailed(), "menu"));
    EXPECT_EQ(0, interstitial.completed);
    EXPECT_EQ(1, interstitial.failed);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             Prefixed("interstitial is not enabled for this application!")));
    EXPECT_FALSE(CorvelAdsManager::HasInterstitial("menu"));
}

TEST_F(AdsDispatch, AfterAFailedStartUpEveryRequestIsPacedAsGameoverEvenWithoutAnAd) {
    // With a fill rate of 0 the service has no ads to give, so the requests below fail although
    // AdsManager itself has started on its default networks.
    MaxSdk::Config().Interstitial.FillRate = 0.0f;
    MaxSdk::Config().Rewarded.FillRate = 0.0f;
    server.Serve("/config.json", "missing", 404);
    corvel::Corvel::Initialize(server.Url("/config.json"), true);
    ASSERT_EQ(std::optional<bool>(false), AwaitStartUp());
    EXPECT_TRUE(AdsManager::Initialized());
    EXPECT_FALSE(CorvelAdsManager::Initialized());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     Prefixed("corvel plugin is not initialized! Call Corvel.Initialize first.")));

    FrameLoop::RunFor(61.0);
    Outcome first;
    EXPECT_FALSE(
        CorvelAdsManager::ShowInterstitial(first.OnCompleted(), first.OnFailed(), "level_end"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Info, Prefixed("CorvelAdsManager is not initialized!")));
    EXPECT_EQ(1, first.failed);
    // The placement asked for was "level_end", but the timer used is that of "gameover". It moves
    // to 61 + 60 = 121 even though no ad was shown, unlike after a normal start-up, where a failed
    // request leaves the entry alone.
    EXPECT_EQ(121.0f, Entry("gameover"));
    EXPECT_EQ(0u, CorvelAdsManager::NextInterstitialsTimesMap().count("level_end"));

    Outcome second;
    EXPECT_FALSE(
        CorvelAdsManager::ShowInterstitial(second.OnCompleted(), second.OnFailed(), "menu"));
    EXPECT_EQ(1, second.failed);
    // The request for "menu" meets the same timer: 121 still lies ahead, so it is refused by the
    // pacing and the entry does not move again.
    EXPECT_EQ(121.0f, Entry("gameover"));

    Outcome rewarded;
    EXPECT_FALSE(CorvelAdsManager::ShowRewardedVideo(rewarded.OnCompleted(), rewarded.OnFailed()));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Info, Prefixed("CorvelManager is not initialized!")));
    EXPECT_EQ(1, rewarded.failed);
}

TEST_F(AdsDispatch, TheDefaultBehaviourShowsThroughTheBuiltInAdapter) {
    server.Serve("/config.json", "missing", 404);
    corvel::Corvel::Initialize(server.Url("/config.json"), true);
    ASSERT_EQ(std::optional<bool>(false), AwaitStartUp());
    // Without a configuration the bundle holds a single built-in adapter, which serves both
    // interstitials and rewarded videos.
    const auto bundle = AdsManager::GetCachedComponentsBundle();
    ASSERT_EQ(1u, bundle.AdsNetworks->size());
    EXPECT_EQ(AdsNetworkType::Of<AdsNetworkApplovinMaxSdk>(),
              AdsNetworkType::OfInstance(*bundle.AdsNetworks->front()));
    EXPECT_EQ(1u, bundle.InterstitialsNetworks->size());
    EXPECT_EQ(1u, bundle.RewardedVideos->size());

    AwaitAd(AdsUnits::Rewarded);
    EXPECT_TRUE(CorvelAdsManager::HasRewardedVideo());
    Outcome outcome;
    EXPECT_TRUE(CorvelAdsManager::ShowRewardedVideo(outcome.OnCompleted(), outcome.OnFailed()));
    AwaitAdClosed();
    EXPECT_EQ(1, outcome.completed);

    const std::string& banner = AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits::Banner);
    EXPECT_TRUE(CorvelAdsManager::ShowBanner());
    ASSERT_TRUE(MaxSdk::Banner(banner).has_value());
    EXPECT_TRUE(MaxSdk::Banner(banner)->Visible);
    // Hiding removes the banner from the ad service altogether instead of making it invisible, so
    // the lookup afterwards finds nothing.
    CorvelAdsManager::HideBanner();
    EXPECT_FALSE(MaxSdk::Banner(banner).has_value());
}

TEST_F(AdsDispatch, AdsManagerRefusesRequestsBeforeItsStartUp) {
    Outcome interstitial;
    EXPECT_FALSE(AdsManager::ShowInterstitial(interstitial.OnCompleted(), interstitial.OnFailed()));
    Outcome rewarded;
    EXPECT_FALSE(AdsManager::ShowRewardedVideo(rewarded.OnCompleted(), rewarded.OnFailed()));
    // Before start-up AdsManager answers through the return value alone; neither failure callback
    // runs.
    EXPECT_EQ(0, interstitial.failed + rewarded.failed);
    // This query logs nothing: the list below holds exactly the two lines of the show requests.
    EXPECT_FALSE(AdsManager::HasInterstitial());
    // The interstitial's line goes to the platform log as it is, the rewarded one through the
    // SDK's logger.
    EXPECT_EQ((std::vector<std::string>{"Ads Manager is not initialized!",
                                        Prefixed("Ads Manager is not initialized!")}),
              log.Messages());
    EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[0].Level);
}

}  // namespace
