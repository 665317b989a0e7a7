#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/services/applovin/MaxSdk.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace Engine::Max;

namespace {

// Distinct ids let an event line show which unit it belongs to.
const std::string Interstitial = "0123456789abcdef";
const std::string Rewarded = "fedcba9876543210";
const std::string BannerUnit = "00112233aabbccdd";

// A service with known behaviour (not the content file's) and a record of every notification.
class MaxSdkTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Restart();
    }
    void TearDown() override {
        // The subscribed handlers hold a pointer to this fixture, so they must be gone before it
        // is destroyed.
        MaxSdk::Reset();
        EngineFixture::TearDown();
    }

    // Brings the service back to a state before start-up. The order matters: Reset drops the old
    // subscriptions, so Record must come after it, and one Record per Reset keeps each event from
    // being noted twice. It leaves the events list alone; tests that loop clear it through
    // LoadReady.
    void Restart() {
        MaxSdk::Reset();
        auto& config = MaxSdk::Config();
        config = MaxSettings{};
        config.InitializationDelaySeconds = 1.0f;
        // Loads finish after 0.5 s and ads end after 3 s; the waits in the tests are picked around
        // these two values.
        config.Interstitial.LoadSeconds = 0.5f;
        config.Interstitial.OnScreenSeconds = 3.0f;
        config.Rewarded.LoadSeconds = 0.5f;
        config.Rewarded.OnScreenSeconds = 3.0f;
        config.Rewarded.RewardLabel = "coins";
        config.Rewarded.RewardAmount = 5;
        Record();
    }

    // Each handler writes the format, the event and the unit id, then the error code or reward if
    // there is one, as in "rewarded load failed <id> -1009". The expected lists spell out these
    // texts exactly, so changing a wording here breaks them.
    void Record() {
        auto& on = MaxSdkCallbacks::Interstitial;
        on.OnAdLoaded += [this](const std::string& id) { Note("interstitial loaded " + id); };
        on.OnAdLoadFailed += [this](const std::string& id, int code) {
            Note("interstitial load failed " + id + " " + std::to_string(code));
        };
        on.OnAdDisplayed += [this](const std::string& id) { Note("interstitial displayed " + id); };
        on.OnAdDisplayFailed += [this](const std::string& id, int code) {
            Note("interstitial display failed " + id + " " + std::to_string(code));
        };
        on.OnAdClicked += [this](const std::string& id) { Note("interstitial clicked " + id); };
        on.OnAdHidden += [this](const std::string& id) { Note("interstitial hidden " + id); };
        auto& rewarded = MaxSdkCallbacks::Rewarded;
        rewarded.OnAdLoaded += [this](const std::string& id) { Note("rewarded loaded " + id); };
        rewarded.OnAdLoadFailed += [this](const std::string& id, int code) {
            Note("rewarded load failed " + id + " " + std::to_string(code));
        };
        rewarded.OnAdDisplayed +=
            [this](const std::string& id) { Note("rewarded displayed " + id); };
        rewarded.OnAdDisplayFailed += [this](const std::string& id, int code) {
            Note("rewarded display failed " + id + " " + std::to_string(code));
        };
        rewarded.OnAdClicked += [this](const std::string& id) { Note("rewarded clicked " + id); };
        rewarded.OnAdHidden += [this](const std::string& id) { Note("rewarded hidden " + id); };
        rewarded.OnAdReceivedReward += [this](const std::string& id, const Reward& reward) {
            Note("rewarded reward " + id + " " + reward.Label + " " +
                 std::to_string(reward.Amount));
        };
        auto& banner = MaxSdkCallbacks::Banner;
        banner.OnAdLoaded += [this](const std::string& id) { Note("banner loaded " + id); };
        banner.OnAdLoadFailed += [this](const std::string& id, int code) {
            Note("banner load failed " + id + " " + std::to_string(code));
        };
        banner.OnAdClicked += [this](const std::string& id) { Note("banner clicked " + id); };
    }

    void Note(std::string what) { events.push_back(std::move(what)); }

    // Settings that matter at start-up must be changed before this call. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    void StartSdk() {
        MaxSdk::SetSdkKey("test-sdk-key");
        MaxSdk::InitializeSdk();
        ASSERT_TRUE(FrameLoop::RunUntil(MaxSdk::IsInitialized, 120));
    }

    // Loads the unit and waits for its ad; the notifications so far are dropped.
    void LoadReady(AdKind kind, const std::string& unitId) {
        // Any kind other than Rewarded is loaded as an interstitial, so this doesn't work for
        // banners.
        kind == AdKind::Rewarded ? MaxSdk::LoadRewardedAd(unitId)
                                 : MaxSdk::LoadInterstitial(unitId);
        ASSERT_TRUE(
            FrameLoop::RunUntil([&] { return MaxSdk::UnitStatus(kind, unitId).Ready; }, 120));
        // Drops the loaded event, so the test's list starts with what happens after loading.
        events.clear();
    }

    // RunFor takes the game time to stop at, not a length, hence the current time is added.
    static void RunSeconds(double seconds) { FrameLoop::RunFor(Time::GameTimeDouble() + seconds); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(MaxSdkTest, InitializedNotificationCarriesTheConsentStateOnTheMainLoopAfterTheDelay) {
    for (auto state : {ConsentDialogState::Applies, ConsentDialogState::DoesNotApply,
                       ConsentDialogState::NotDetermined}) {
        // Start-up happens once per Reset, so each consent state needs a fresh service. This also
        // removes the previous round's handler, whose captured list no longer exists.
        Restart();
        MaxSdk::Config().ConsentDialogState = state;
        std::vector<ConsentDialogState> received;
        MaxSdkCallbacks::OnSdkInitialized +=
            [&](const SdkConfiguration& c) { received.push_back(c.ConsentDialogState); };
        const double start = Time::GameTimeDouble();
        MaxSdk::SetSdkKey("test-sdk-key");
        MaxSdk::InitializeSdk();
        MaxSdk::InitializeSdk();  // the second call shares the first start
        EXPECT_TRUE(received.empty());
        // The delay is 1.0 s: at 0.9 s nothing may have arrived, and by 1.1 s exactly one
        // notification must have.
        FrameLoop::RunFor(start + 0.9);
        EXPECT_TRUE(received.empty());
        EXPECT_FALSE(MaxSdk::IsInitialized());
        FrameLoop::RunFor(start + 1.1);
        EXPECT_EQ(received, std::vector<ConsentDialogState>{state});
        EXPECT_TRUE(MaxSdk::IsInitialized());
        // A call after start-up is finished must not notify again, even after twice the delay.
        MaxSdk::InitializeSdk();
        RunSeconds(2.0);
        EXPECT_EQ(received.size(), 1u);
    }
}

TEST_F(MaxSdkTest, WithoutAnSdkKeyNothingStarts) {
    LogCapture log;
    int notifications = 0;
    MaxSdkCallbacks::OnSdkInitialized += [&](const SdkConfiguration&) { ++notifications; };
    MaxSdk::InitializeSdk();
    // Five times the configured delay, so a start that was merely late would be noticed.
    RunSeconds(5.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAX: SDK key missing, initialization skipped"));
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(MaxSdk::IsInitialized());
}

TEST_F(MaxSdkTest, ConsentFlagIsKeptAcrossARestart) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "max-consent";
    // The folder name is the same in every run, so a file left by an earlier one would spoil the
    // first check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();

    Prefs::UseFile(file);
    EXPECT_FALSE(MaxSdk::HasUserConsent());
    MaxSdk::SetHasUserConsent(true);
    Frames(1);  // the end of the frame writes the store
    MaxSdk::Reset();
    // Opening the file again makes the store read from disk, so the flag can't simply come from
    // memory.
    Prefs::UseFile(file);
    EXPECT_TRUE(MaxSdk::HasUserConsent());

    MaxSdk::SetHasUserConsent(false);
    Frames(1);
    Prefs::UseFile(file);
    // A missing flag also reads as false, so this proves something only because true was stored
    // before: the new value must have replaced it.
    EXPECT_FALSE(MaxSdk::HasUserConsent());
    // Leaves the file store, so that later tests don't write to this file.
    Prefs::UseMemory();
}

TEST_F(MaxSdkTest, RemoteVariablesAnswerOnceStartedAndFallBackToTheDefault) {
    MaxSdk::Config().Variables = {{"ad_frequency", "2"}};
    // The variable is already configured, yet before start-up the caller's default comes back.
    EXPECT_EQ(MaxVariableService::GetString("ad_frequency", ""), "");
    StartSdk();
    EXPECT_EQ(MaxVariableService::GetString("ad_frequency", ""), "2");
    EXPECT_EQ(MaxVariableService::GetString("not_set", "fallback"), "fallback");
}

TEST_F(MaxSdkTest, InterstitialLoadsIsShownAndHidesByItself) {
    StartSdk();
    LogCapture log;
    MaxSdk::LoadInterstitial(Interstitial);
    MaxSdk::LoadInterstitial(Interstitial);  // already loading: counted, not started again
    EXPECT_FALSE(MaxSdk::IsInterstitialReady(Interstitial));
    // The load takes 0.5 s: silent at 0.4 s, done by 0.6 s.
    RunSeconds(0.4);
    EXPECT_TRUE(events.empty());
    RunSeconds(0.2);
    EXPECT_EQ(events, Events{"interstitial loaded " + Interstitial});
    EXPECT_TRUE(MaxSdk::IsInterstitialReady(Interstitial));
    // Both requests are counted, although the single event above shows that one load ran.
    EXPECT_EQ(MaxSdk::UnitStatus(AdKind::Interstitial, Interstitial).LoadRequests, 2);

    events.clear();
    MaxSdk::ShowInterstitial(Interstitial);
    EXPECT_TRUE(events.empty());
    // Showing uses up the ad at once, while the displayed event waits for the next frame.
    EXPECT_FALSE(MaxSdk::IsInterstitialReady(Interstitial));
    ASSERT_TRUE(MaxSdk::ShownAd().has_value());
    EXPECT_EQ(MaxSdk::ShownAd()->Kind, AdKind::Interstitial);
    Frames(1);
    EXPECT_EQ(events, Events{"interstitial displayed " + Interstitial});
    // About 2.5 s into the 3 s on screen the ad is still up; the next 0.6 s passes the end.
    RunSeconds(2.5);
    EXPECT_TRUE(MaxSdk::ShownAd().has_value());
    RunSeconds(0.6);
    EXPECT_EQ(events, (Events{"interstitial displayed " + Interstitial,
                              "interstitial hidden " + Interstitial}));
    EXPECT_FALSE(MaxSdk::ShownAd().has_value());
    EXPECT_TRUE(log.Contains("MAX: interstitial shown"));
    EXPECT_TRUE(log.Contains("MAX: interstitial hidden"));
}

// Runs a rewarded ad through each scripted outcome and compares the full event order.
// HiddenBeforeReward matters to game code: the reward may come after the hidden event, so a
// listener can't treat hidden as the end of the matter.
TEST_F(MaxSdkTest, RewardedAdOutcomesArriveInTheScriptedOrder) {
    struct Case {
        ShowOutcome outcome;
        Events expected;
    };
    const std::string d = "rewarded displayed " + Rewarded;
    const std::string reward = "rewarded reward " + Rewarded + " coins 5";
    const std::string hidden = "rewarded hidden " + Rewarded;
    const Case cases[] = {
        {ShowOutcome::Watched, {d, reward, hidden}},
        {ShowOutcome::ClosedEarly, {d, hidden}},
        {ShowOutcome::HiddenBeforeReward, {d, hidden, reward}},
        {ShowOutcome::DisplayFailed, {"rewarded display failed " + Rewarded + " -4205"}},
    };
    for (const auto& c : cases) {
        Restart();
        StartSdk();
        LoadReady(AdKind::Rewarded, Rewarded);
        // The script must be set before the show it applies to. The code -4205 turns up only in
        // the DisplayFailed case.
        MaxSdk::ScriptShow(AdKind::Rewarded, Rewarded, c.outcome, -4205);
        MaxSdk::ShowRewardedAd(Rewarded);
        EXPECT_TRUE(events.empty());
        // Longer than the 3 s on screen, so the ad has ended by itself and late events would be in
        // the list.
        RunSeconds(4.0);
        EXPECT_EQ(events, c.expected) << static_cast<int>(c.outcome);
        EXPECT_FALSE(MaxSdk::ShownAd().has_value());
        // Even a failed display uses up the ad, unlike a show refused because another ad is up.
        EXPECT_FALSE(MaxSdk::IsRewardedAdReady(Rewarded));
    }
}

TEST_F(MaxSdkTest, LoadFailuresCarryTheirErrorCode) {
    // A load before start-up isn't queued; it fails on the next frame with its own error code.
    MaxSdk::LoadInterstitial(Interstitial);  // before start-up
    Frames(1);
    EXPECT_EQ(events, Events{"interstitial load failed " + Interstitial + " " +
                             std::to_string(ErrorCode::SdkNotInitialized)});

    StartSdk();
    events.clear();
    MaxSdk::ScriptLoadFailure(AdKind::Rewarded, Rewarded, -1009);
    MaxSdk::LoadRewardedAd(Rewarded);
    RunSeconds(0.6);
    EXPECT_EQ(events, Events{"rewarded load failed " + Rewarded + " -1009"});

    events.clear();
    // With a fill rate of 0 each load without a script fails, using the code set on the next line.
    MaxSdk::Config().Rewarded.FillRate = 0.0f;
    MaxSdk::Config().Rewarded.NoFillErrorCode = 204;
    MaxSdk::ScriptLoadFill(AdKind::Rewarded, Rewarded);  // a scripted fill comes before the rate
    MaxSdk::LoadRewardedAd(Rewarded);
    RunSeconds(0.6);
    EXPECT_EQ(events, Events{"rewarded loaded " + Rewarded});
    // The loaded ad is shown to its end first, so the next request has to start a new load instead
    // of finding one ready.
    MaxSdk::ShowRewardedAd(Rewarded);
    RunSeconds(4.0);
    events.clear();
    MaxSdk::LoadRewardedAd(Rewarded);
    RunSeconds(0.6);
    // The scripted fill served one load only; this one falls back to the rate of 0 and fails with
    // 204.
    EXPECT_EQ(events, Events{"rewarded load failed " + Rewarded + " 204"});
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady(Rewarded));
}

// Random fills must be reproducible. The lambda restarts the service, makes 40 loads at a fill
// rate of one half and writes F or - for each; two runs with the same seed must give the same
// string.
TEST_F(MaxSdkTest, FillRateDrawsRepeatWithTheSeed) {
    auto draws = [&] {
        Restart();
        // Set after Restart, which puts the settings back to their defaults.
        MaxSdk::Config().Interstitial.FillRate = 0.5f;
        // With no load time, one frame is enough to settle each load.
        MaxSdk::Config().Interstitial.LoadSeconds = 0.0f;
        StartSdk();
        std::string fills;
        for (int i = 0; i < 40; ++i) {
            MaxSdk::LoadInterstitial(Interstitial);
            Frames(1);
            fills += MaxSdk::IsInterstitialReady(Interstitial) ? 'F' : '-';
            // A ready ad has to be shown and closed before the next round. Left in place, it would
            // still be ready and be counted as another fill without a new draw.
            if (MaxSdk::IsInterstitialReady(Interstitial)) {
                MaxSdk::ShowInterstitial(Interstitial);
                MaxSdk::CloseShownAd();
                Frames(1);
            }
        }
        return fills;
    };
    const std::string first = draws();
    // Both letters must occur, otherwise the comparison below would also pass for a rate that is
    // ignored.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_EQ(draws(), first);
}

TEST_F(MaxSdkTest, ShowingWithoutAReadyAdOrOverAnotherAdFailsToDisplayOnALaterFrame) {
    StartSdk();
    // Nothing has been loaded, so the show is refused, but the refusal too arrives only on the
    // next frame.
    MaxSdk::ShowInterstitial(Interstitial);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, Events{"interstitial display failed " + Interstitial + " " +
                             std::to_string(ErrorCode::FullscreenAdNotReady)});

    LoadReady(AdKind::Interstitial, Interstitial);
    LoadReady(AdKind::Rewarded, Rewarded);
    MaxSdk::ShowInterstitial(Interstitial);
    // The interstitial is still up, so the second show fails. Both events come in the same frame,
    // in the order of the calls.
    MaxSdk::ShowRewardedAd(Rewarded);
    Frames(1);
    EXPECT_EQ(events, (Events{"interstitial displayed " + Interstitial,
                              "rewarded display failed " + Rewarded + " " +
                                  std::to_string(ErrorCode::FullscreenAdAlreadyShowing)}));
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady(Rewarded)) << "a refused show keeps its ad";
}

TEST_F(MaxSdkTest, CloseButtonEndsARewardedAdEarlyWithoutReward) {
    StartSdk();
    LoadReady(AdKind::Rewarded, Rewarded);
    MaxSdk::ShowRewardedAd(Rewarded);
    Frames(1);
    MaxSdk::ClickShownAd();
    MaxSdk::CloseShownAd();
    // Closing only asks for the end: the ad counts as shown until the next frame delivers the
    // hidden event.
    EXPECT_TRUE(MaxSdk::ShownAd().has_value());
    Frames(1);
    EXPECT_EQ(events, (Events{"rewarded displayed " + Rewarded, "rewarded clicked " + Rewarded,
                              "rewarded hidden " + Rewarded}));
    // These 4 s pass the moment when the ad would have ended by itself at 3 s. A leftover timer
    // would add a fourth event.
    RunSeconds(4.0);
    EXPECT_EQ(events.size(), 3u) << "the ad's own closing was cancelled";
}

TEST_F(MaxSdkTest, BannerIsCreatedShownHiddenAndDestroyed) {
    StartSdk();
    LogCapture log;
    MaxSdk::CreateBanner(BannerUnit, BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor(BannerUnit, Color::Black());
    MaxSdk::ShowBanner(BannerUnit);
    auto banner = MaxSdk::Banner(BannerUnit);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->Position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner->BackgroundColor, Color::Black());
    // Visible records the request and Loaded the state of the ad, so a banner can be visible
    // before it has loaded.
    EXPECT_TRUE(banner->Visible);
    EXPECT_FALSE(banner->Loaded);
    RunSeconds(0.6);
    EXPECT_EQ(events, Events{"banner loaded " + BannerUnit});
    EXPECT_TRUE(MaxSdk::Banner(BannerUnit)->Loaded);
    MaxSdk::ClickBanner(BannerUnit);
    Frames(1);
    EXPECT_EQ(events.back(), "banner clicked " + BannerUnit);

    MaxSdk::HideBanner(BannerUnit);
    EXPECT_FALSE(MaxSdk::Banner(BannerUnit)->Visible);
    MaxSdk::DestroyBanner(BannerUnit);
    EXPECT_FALSE(MaxSdk::Banner(BannerUnit).has_value());
    // Showing a destroyed banner logs an error and doesn't create it again.
    MaxSdk::ShowBanner(BannerUnit);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAX: no banner for this ad unit"));
    for (const char* line : {"MAX: banner created", "MAX: banner shown", "MAX: banner hidden",
                             "MAX: banner destroyed"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST_F(MaxSdkTest, CreatingABannerAgainReplacesItAndDropsTheOldLoad) {
    StartSdk();
    MaxSdk::CreateBanner(BannerUnit, BannerPosition::BottomCenter);
    MaxSdk::ShowBanner(BannerUnit);
    MaxSdk::CreateBanner(BannerUnit, BannerPosition::BottomCenter);
    // Creations are counted over time, while Banners() lists what exists now: two creations, one
    // banner.
    EXPECT_EQ(MaxSdk::BannerCreations(BannerUnit), 2);
    EXPECT_EQ(MaxSdk::Banners().size(), 1u);
    // The replacement starts hidden, though the banner it replaced was visible.
    EXPECT_FALSE(MaxSdk::Banner(BannerUnit)->Visible);
    RunSeconds(1.0);
    // One event, not two: the first banner's pending load was dropped along with it.
    EXPECT_EQ(events, Events{"banner loaded " + BannerUnit});
}

TEST_F(MaxSdkTest, MediationDebuggerListsAdaptersAndUnitsWithoutTheKey) {
    MaxSdk::Config().Adapters = {"AppLovin", "Stand-in Exchange"};
    MaxSdk::SetSdkKey("secret-sdk-key-123");
    MaxSdk::InitializeSdk();
    FrameLoop::RunUntil(MaxSdk::IsInitialized, 120);
    LoadReady(AdKind::Interstitial, Interstitial);
    // No frames run between here and reading the lines, so this unit is still loading and the
    // banner below is not loaded.
    MaxSdk::LoadRewardedAd(Rewarded);
    MaxSdk::CreateBanner(BannerUnit, BannerPosition::BottomCenter);
    MaxSdk::ShowMediationDebugger();
    EXPECT_TRUE(MaxSdk::IsMediationDebuggerShown());
    const auto lines = MaxSdk::MediationDebuggerLines();
    for (const std::string& expected : std::vector<std::string>{
             "SDK key: set", "SDK: initialized", "Consent dialog: applies", "Adapter: AppLovin",
             "Adapter: Stand-in Exchange", "Interstitial " + Interstitial + ": ready",
             "Rewarded " + Rewarded + ": loading",
             "Banner " + BannerUnit + ": not loaded, hidden"}) {
        // Each text must match a whole line; the order of the lines is left open.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    // The key may only be reported as set. The check looks for a piece of the key given above, so
    // that piece must not occur in any other line.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    MaxSdk::CloseMediationDebugger();
    EXPECT_FALSE(MaxSdk::IsMediationDebuggerShown());
}

TEST_F(MaxSdkTest, CrossPromoExistsOnlyAfterStartUpAndHidesItsMediumRectangle) {
    LogCapture log;
    // Both calls come before start-up, and each must log its own error and change nothing.
    MaxCrossPromo::Initialize();
    MaxCrossPromo::HideMRec();
    EXPECT_FALSE(MaxCrossPromo::IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAX: cross promo needs the SDK initialized"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MAX: cross promo is not initialized"));

    // Set before cross promotion is initialized, as that is when the rectangle is shown.
    MaxSdk::Config().CrossPromoShowsMRec = true;
    StartSdk();
    MaxCrossPromo::Initialize();
    EXPECT_TRUE(MaxCrossPromo::IsInitialized());
    EXPECT_TRUE(MaxCrossPromo::IsMRecVisible());
    MaxCrossPromo::HideMRec();
    EXPECT_FALSE(MaxCrossPromo::IsMRecVisible());
    EXPECT_TRUE(log.Contains("MAX: cross promo MREC hidden"));
}

TEST(MaxSettings, ReadsEveryKeyAndKeepsDefaultsForMistypedOnes) {
    // These two tests don't use the fixture, so they silence the log's echo themselves.
    Log::SetEcho(false);
    const Json section = Json::parse(R"({
        "initializationDelaySeconds": 2.5, "consentDialogState": "does_not_apply",
        "variables": {"ad_frequency": "3", "bad": 3}, "adapters": ["A", "B"],
        "crossPromoShowsMRec": true, "seed": 7,
        "interstitial": {"loadSeconds": 0.25, "fillRate": 0.5, "noFillErrorCode": 9,
                         "displayFailureRate": 0.1, "displayErrorCode": -7, "onScreenSeconds": 2},
        "rewarded": {"rewardLabel": "gems", "rewardAmount": 3, "fillRate": "lots"},
        "banner": {"loadSeconds": 1.5}
    })");
    LogCapture log;
    const MaxSettings s = MaxSettings::FromSection(section);
    EXPECT_EQ(s.InitializationDelaySeconds, 2.5f);
    EXPECT_EQ(s.ConsentDialogState, ConsentDialogState::DoesNotApply);
    // The variable "bad" is a number where a string is needed: it is left out, while its neighbour
    // is kept.
    EXPECT_EQ(s.Variables, (std::map<std::string, std::string>{{"ad_frequency", "3"}}));
    EXPECT_EQ(s.Adapters, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(s.CrossPromoShowsMRec);
    EXPECT_EQ(s.Seed, 7u);
    EXPECT_EQ(s.Interstitial.LoadSeconds, 0.25f);
    EXPECT_EQ(s.Interstitial.FillRate, 0.5f);
    EXPECT_EQ(s.Interstitial.NoFillErrorCode, 9);
    EXPECT_EQ(s.Interstitial.DisplayFailureRate, 0.1f);
    EXPECT_EQ(s.Interstitial.DisplayErrorCode, -7);
    EXPECT_EQ(s.Interstitial.OnScreenSeconds, 2.0f);
    EXPECT_EQ(s.Rewarded.RewardLabel, "gems");
    EXPECT_EQ(s.Rewarded.RewardAmount, 3);
    // The text "lots" is no rate, so the default of 1 stays, and the other keys of the same
    // section are still read.
    EXPECT_EQ(s.Rewarded.FillRate, 1.0f);
    EXPECT_EQ(s.Banner.LoadSeconds, 1.5f);
    EXPECT_EQ(log.Entries().size(), 2u) << "one line each for the bad variable and the bad rate";

    log.Clear();
    const MaxSettings bad = MaxSettings::FromSection(
        Json::parse(R"({"consentDialogState": "maybe", "seed": 1e20, "adapters": "A"})"));
    // An unknown word, a seed of 1e20, which is beyond even 64 bits (about 1.8e19), and a text in
    // place of a list: each keeps its default and logs one line.
    EXPECT_EQ(bad.ConsentDialogState, MaxSettings{}.ConsentDialogState);
    EXPECT_EQ(bad.Seed, MaxSettings{}.Seed);
    EXPECT_EQ(bad.Adapters, MaxSettings{}.Adapters);
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST(MaxSettings, ContentSectionLoadsCleanly) {
    Log::SetEcho(false);
    Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    MaxSdk::Reset();
    LogCapture log;
    // After a Reset the first call reads the content file's section, so the capture must already
    // be running. An empty log means that no key was refused.
    MaxSdk::Config();
    EXPECT_TRUE(log.Entries().empty()) << (log.Entries().empty() ? "" : log.Entries()[0].Message);
    // Drops the settings taken from the content file, so they don't carry over into other tests.
    MaxSdk::Reset();
}

}  // namespace
