/*
 * Launches the game under different region answers, stored consents and ad_frequency values, and
 * checks the metadata, analytics lines, log and consent window that result. Stored choices go in
 * before the launch, because start-up acts on them; simulated time then runs until the ad service
 * has answered. A test that launches more than once calls Relaunch first and seeds again, so one
 * launch does not colour the next. Tests that look at the state before the answer load the scene
 * themselves instead of using LaunchUntilAdServiceStarted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "menu/gdpr/GDPRMessage.h"
#include "menu/gdpr/GDPRPages.h"
#include "platform/render/Image.h"
#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/services/applovin/MaxSdkCallbacks.h"
#include "sdk/Corvel.h"
#include "tests/support/LaunchFixture.h"
#include "ui/UIMasterCanvas.h"

using corvel::Corvel;
using Engine::Max::MaxSdk;

namespace {

class StartUp : public Testing::LaunchFixture {
protected:
    // The "ad_frequency" events that reached each analytics service.
    std::vector<std::string> AdFrequencyEvents() const {
        std::vector<std::string> events;
        for (const auto& line : DataLines("analytics.jsonl")) {
            if (line["event"] == "ad_frequency") {
                // One string holds both the service and its parameters, such as Facebook
                // {"value":2}. dump() without an indent writes no spaces, so expected strings must
                // have none either.
                events.push_back(line["service"].get<std::string>() + " " + line["params"].dump());
            }
        }
        return events;
    }
    // The optional keeps a key that was never written apart from one with a value; the pacing
    // cases rely on that for restart_ad.
    static std::optional<std::string> Meta(const std::string& key) {
        return Corvel::GetMetadataValueRaw(key);
    }
};

TEST_F(StartUp, AdFrequencyPicksThePacingPresetAndTellsFacebookAlone) {
    struct Case {
        // nullopt launches with no ad_frequency at all and appears as "(unset)" in the trace.
        std::optional<std::string> Frequency;
        // interstitial_first_boot, interstitial_delay, restart_ad, min_level_to_show_ad
        std::vector<std::optional<std::string>> Written;
        // The complete list expected, so an event at a second service or a repeated one fails the
        // case.
        std::vector<std::string> Events;
    };
    // The sample configuration has interstitial_first_boot 60, interstitial_delay 60 and
    // min_level_to_show_ad 3, and none of the preset keys.
    const Case cases[] = {
        {"2", {"60", "30", "1", "5"}, {R"(Facebook {"value":2})"}},
        {"3", {"0", "0", "1", "1"}, {R"(Facebook {"value":3})"}},
        {"1", {"60", "60", std::nullopt, "3"}, {R"(Facebook {"value":1})"}},
        {"4", {"60", "60", std::nullopt, "3"}, {}},
        {"", {"60", "60", std::nullopt, "3"}, {}},
        {std::nullopt, {"60", "60", std::nullopt, "3"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Frequency.value_or("(unset)"));
        Relaunch();
        SeedReturningPlayer();
        LaunchUntilAdServiceStarted(ConsentDialogState::DoesNotApply, c.Frequency);
        RunSeconds(1.0);  // the Facebook stand-in delivers once it has started
        // Same order as Case::Written, since the two vectors are compared position by position.
        const std::vector<std::optional<std::string>> written = {
            Meta("interstitial_first_boot"), Meta("interstitial_delay"), Meta("restart_ad"),
            Meta("min_level_to_show_ad")};
        // With "2" the delay goes from the configured 60 to 30, the minimum level from 3 to 5, and
        // restart_ad appears as 1. With "1" the configured values stay and restart_ad remains
        // absent, yet Facebook still gets its event; "4" changes nothing and sends nothing.
        EXPECT_EQ(written, c.Written);
        EXPECT_EQ(AdFrequencyEvents(), c.Events);
    }
}

TEST_F(StartUp, APresetKeyOfTheConfigurationIsCopiedAndAWrongOneFallsBackToItsDefault) {
    // Added before the launch so that the keys are in place when the preset is applied. Their
    // suffix _2 matches the frequency "2" passed below.
    Corvel::OnInitializationCompleted.Add([](bool) {
        Corvel::SetMetadataValue("interstitial_delay_2", "45");
        Corvel::SetMetadataValue("restart_ad_2", "often");
    });
    SeedReturningPlayer();
    LaunchUntilAdServiceStarted(ConsentDialogState::DoesNotApply, "2");
    EXPECT_EQ(Meta("interstitial_first_boot"), "60");
    // The preset key's 45 wins over the default 30. "often" is no number, so restart_ad gets its
    // default 1, and the two values without a preset key come out as in the "2" case above.
    EXPECT_EQ(Meta("interstitial_delay"), "45");
    EXPECT_EQ(Meta("restart_ad"), "1");
    EXPECT_EQ(Meta("min_level_to_show_ad"), "5");
}

TEST_F(StartUp, WithAnalyticsDeclinedNoEventGoesOutButThePresetIsWrittenAndTheReminderShows) {
    SeedReturningPlayer();
    Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
    Engine::Prefs::SetInt("lugora_analytics", 0);
    // Ad consent is given, so the declined analytics alone must bring up the reminder.
    MaxSdk::SetHasUserConsent(true);
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies, "2");
    // The same wait after which the pacing test finds its Facebook event; without it an empty list
    // would prove little.
    RunSeconds(1.0);
    EXPECT_TRUE(AdFrequencyEvents().empty());
    EXPECT_EQ(Meta("interstitial_delay"), "30");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "GDPR Country"));
    EXPECT_FALSE(ViewOpen());
    EXPECT_TRUE(View().GdprMessage()->IsShown());
}

TEST_F(StartUp, AReturningPlayerWhoGaveBothConsentsSeesNeitherWindowNorReminder) {
    SeedReturningPlayer();
    Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
    MaxSdk::SetHasUserConsent(true);
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    EXPECT_FALSE(ViewOpen());
    EXPECT_FALSE(View().GdprMessage()->IsShown());
    // Declined ads alone are reminded of too.
    Relaunch();
    // Ad consent is not granted again after Relaunch, which makes it the one difference from the
    // launch above.
    SeedReturningPlayer();
    Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    EXPECT_TRUE(View().GdprMessage()->IsShown());
}

TEST_F(StartUp, AFirstRunInAConsentRegionOpensTheWindowWithoutRecordingConsent) {
    // Nothing is seeded: the missing lugora_shown_gdpr mark is part of what makes this a first
    // run.
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "GDPR Country"));
    EXPECT_TRUE(Main::GameRoot::InGDPRCountry);
    ASSERT_TRUE(ViewOpen());
    EXPECT_EQ(View().Pages()->Current(), 0);
    EXPECT_FALSE(View().CloseButtonVisible());
    EXPECT_EQ(View().Background()->Color, (Engine::Color{0, 0, 0, 1}));
    // Personalised ads are offered switched on, but nothing counts as consent until the
    // player answers: a run that ends here leaves the flag and the first-run mark unset.
    EXPECT_TRUE(View().AdsConsentChoice());
    EXPECT_FALSE(MaxSdk::HasUserConsent());
    EXPECT_FALSE(Engine::Prefs::HasKey("lugora_shown_gdpr"));
    EXPECT_TRUE(Engine::Max::MaxCrossPromo::IsInitialized());
    // The game's answer comes before the ad adapter's own start-up handler.
    const auto messages = log.Messages();
    const auto region = std::find(messages.begin(), messages.end(), "GDPR Country");
    const auto adapter =
        std::find(messages.begin(), messages.end(),
                  std::string(corvel::CorvelSettings::LoggerPrefix) + " INITIALIZING MAX SDK");
    // A missing region message gives end(), which is less than nothing, so this check fails by
    // itself. A missing adapter message would let it pass, hence the second check.
    EXPECT_LT(region, adapter);
    EXPECT_NE(adapter, messages.end());
}

TEST_F(StartUp, OutsideConsentRegionsNoWindowOpensAndPrivacyControlsHideFromTheirNextEnable) {
    for (ConsentDialogState region :
         {ConsentDialogState::DoesNotApply, ConsentDialogState::NotDetermined}) {
        Relaunch();
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadScene("scenes/Game.json", error)) << error;
        Frames(2);
        // Before the ad service answers, the settings screen still shows its privacy control.
        auto* popups = Main::Game::PopupsCanvas();
        popups->Show("Settings");
        Frames(2);
        Engine::GameObject* privacy =
            Engine::Scene::Active().Find("PopupsCanvas/Settings/Panel/Privacy");
        ASSERT_NE(privacy, nullptr);
        EXPECT_TRUE(privacy->ActiveSelf());

        // Set after the scene has loaded but before the wait, so the service still answers with
        // this region.
        AdService().ConsentDialogState = region;
        AwaitRegionAnswer();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "No GDPR Country"));
        EXPECT_FALSE(Main::GameRoot::InGDPRCountry);
        EXPECT_FALSE(ViewOpen());
        EXPECT_TRUE(privacy->ActiveSelf()) << "decided at enable time only";
        popups->HideAll();
        // Gives the popup time to go away, so that the next Show enables the privacy control again
        // and it decides anew.
        RunSeconds(1.0);
        popups->Show("Settings");
        RunSeconds(1.0);
        EXPECT_FALSE(privacy->ActiveSelf());
    }
}

TEST_F(StartUp, TheWindowOpensInEachOfItsThreeForms) {
    SeedReturningPlayer();
    Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
    MaxSdk::SetHasUserConsent(true);
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    struct Case {
        const char* Form;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*Open)(Main::Game&);
        // Page 9 does not exist, so that form falls back to page 0.
        int Page;
        bool CloseButton;
        // The form without a close button has an opaque backdrop, as on a first run; the others
        // dim the game by half.
        float BackdropAlpha;
    };
    const Case cases[] = {
        {"()", [](Main::Game& g) { g.ShowGdprWindow(); }, 0, true, 0.5f},
        {"(true)", [](Main::Game& g) { g.ShowGdprWindow(true); }, 0, false, 1.0f},
        {"(false, 2)", [](Main::Game& g) { g.ShowGdprWindow(false, 2); }, 2, true, 0.5f},
        {"(false, 9)", [](Main::Game& g) { g.ShowGdprWindow(false, 9); }, 0, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Form);
        c.Open(Root());
        ASSERT_TRUE(ViewOpen());
        EXPECT_EQ(View().Pages()->Current(), c.Page);
        EXPECT_EQ(View().CloseButtonVisible(), c.CloseButton);
        EXPECT_EQ(View().Background()->Color, (Engine::Color{0, 0, 0, c.BackdropAlpha}));
        // Called directly, so it also closes the form whose button is hidden and the next case
        // starts with no window open.
        View().HandleCloseButton();
        EXPECT_FALSE(ViewOpen());
    }
}

TEST_F(StartUp, TheCrossPromotionRectangleStaysHiddenWhileTheWindowOpensAndAfterItCloses) {
    SeedReturningPlayer();
    Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
    MaxSdk::SetHasUserConsent(true);
    AdService().CrossPromoShowsMRec = true;
    LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    ASSERT_TRUE(Engine::Max::MaxCrossPromo::IsInitialized());
    // Visible at first, so the later checks show a real change.
    ASSERT_TRUE(Engine::Max::MaxCrossPromo::IsMRecVisible());
    Root().ShowGdprWindow();
    EXPECT_FALSE(Engine::Max::MaxCrossPromo::IsMRecVisible());
    View().HandleCloseButton();
    EXPECT_FALSE(Engine::Max::MaxCrossPromo::IsMRecVisible());
    Root().DelayedShowCrossPromo();
    // Lets the delayed call come due before the rectangle is checked again.
    RunSeconds(0.6);
    EXPECT_FALSE(Engine::Max::MaxCrossPromo::IsMRecVisible());
    // Counted over the whole test: a lost or extra hide would not show in the visibility checks.
    EXPECT_EQ(log.Count("MAX: cross promo MREC hidden"), 3u);
}

TEST_F(StartUp, BeforeTheAdServiceStartsNothingOfTheConsentFlowHappens) {
    // Far longer than the five seconds run below, so the answer cannot arrive during the test.
    AdService().InitializationDelaySeconds = 1000.0f;
    std::string error;
    ASSERT_TRUE(Engine::SceneLoader::LoadScene("scenes/Game.json", error)) << error;
    RunSeconds(5.0);
    EXPECT_FALSE(RegionAnswered());
    // The flag is already true before any answer and turns false only for a region without consent
    // rules, so true alone does not mean that the service has answered.
    EXPECT_TRUE(Main::GameRoot::InGDPRCountry);
    EXPECT_FALSE(ViewOpen());
    EXPECT_FALSE(Engine::Max::MaxCrossPromo::IsInitialized());
}

}  // namespace
