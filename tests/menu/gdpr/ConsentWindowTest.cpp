/*
 * Runs the launched game to check the consent window, its reminders and what they store. FirstRun
 * and ReturningPlayer bring the game to a known state, then the tests press the window's handlers
 * directly. Ads consent is read from MaxSdk and analytics consent from a pref, while a second pref
 * records that the window was answered. The switches only hold a pending choice until the window
 * is finished or closed, and a refusal then leads to a reminder on whichever screen is showing.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/gdpr/GDPRLink.h"
#include "menu/gdpr/GDPRMessage.h"
#include "menu/gdpr/GDPRPages.h"
#include "menu/gdpr/GDPRToggle.h"
#include "platform/engine/Scene.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "tests/support/LaunchFixture.h"
#include "ui/UIButton.h"
#include "ui/UIMasterCanvas.h"

using Engine::Max::MaxSdk;
using Main::GDPR::GDPRAdsToggle;
using Main::GDPR::GDPRAnalyticsToggle;
using Main::GDPR::GDPRLink;
using Main::GDPR::GDPRMessage;

namespace {

class ConsentWindow : public Testing::LaunchFixture {
protected:
    // A first run in a consent region: level 0 on screen, the window over it.
    void FirstRun() {
        LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
        ASSERT_TRUE(ViewOpen());
    }
    // A returning player on the home screen who answered before.
    void ReturningPlayer(bool adsConsent, int analytics) {
        SeedReturningPlayer();
        // The earlier answers are stored before the launch, so the game starts up with them in
        // place. Analytics consent is kept as 1 or 0.
        Engine::Prefs::SetInt("lugora_shown_gdpr", 1);
        Engine::Prefs::SetInt("lugora_analytics", analytics);
        MaxSdk::SetHasUserConsent(adsConsent);
        LaunchUntilAdServiceStarted(ConsentDialogState::Applies);
    }
    template <typename T>
    static T& OnlyInWindow() {
        // The result is dereferenced without a check, so a component of type T must exist
        // somewhere under the window.
        return *View().GetGameObject()->GetComponentInChildren<T>(true);
    }
    static GDPRMessage& HomeReminder() { return *View().GdprMessage(); }
    static GDPRMessage& GameplayReminder() { return *View().GdprMessageGameplay(); }
    static void ShowChoices() {
        View().SetPage(Main::GDPR::GDPRView::ChoicesPage);
        // A frame passes after the page change, before a test reads or flips the switches.
        Engine::FrameLoop::RunFrame();
    }
};

TEST_F(ConsentWindow, FinishingAFirstRunWithBothSwitchesOnClosesAtOnceWithoutReminder) {
    FirstRun();
    ShowChoices();
    EXPECT_TRUE(OnlyInWindow<GDPRAdsToggle>().IsOn());
    EXPECT_TRUE(OnlyInWindow<GDPRAnalyticsToggle>().IsOn());
    View().HandleLastAccept();
    EXPECT_FALSE(ViewOpen());
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_shown_gdpr"), 1);
    EXPECT_TRUE(MaxSdk::HasUserConsent());
    // With a fallback of 1 a missing entry counts as consent, so this holds whether accepting
    // stores a 1 or nothing at all.
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_analytics", 1), 1);
    EXPECT_FALSE(GameplayReminder().IsShown());
    EXPECT_FALSE(HomeReminder().IsShown());
}

TEST_F(ConsentWindow, FinishingWithAConsentDeclinedClosesAndKeepsTheChoiceAsGiven) {
    struct Case {
        const char* Declined;
        bool SwitchAds, SwitchAnalytics;
    };
    // The flags say which switches to flip, and both start on, so a flip is a refusal. For
    // "analytics" only the second is flipped: ads consent ends up true and the analytics pref 0.
    const Case cases[] = {{"analytics", false, true}, {"ads", true, false}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Declined);
        Relaunch();
        FirstRun();
        ShowChoices();
        if (c.SwitchAds) {
            OnlyInWindow<GDPRAdsToggle>().Toggle();
        }
        if (c.SwitchAnalytics) {
            OnlyInWindow<GDPRAnalyticsToggle>().Toggle();
        }
        // Switching stores nothing yet: only the answer does.
        EXPECT_FALSE(MaxSdk::HasUserConsent());
        EXPECT_FALSE(Engine::Prefs::HasKey("lugora_analytics"));
        View().HandleLastAccept();
        EXPECT_FALSE(ViewOpen()) << "declining never keeps the player in the window";
        EXPECT_EQ(Engine::Prefs::GetInt("lugora_shown_gdpr"), 1);
        EXPECT_EQ(MaxSdk::HasUserConsent(), !c.SwitchAds);
        EXPECT_EQ(Engine::Prefs::GetInt("lugora_analytics", 1), c.SwitchAnalytics ? 0 : 1);
        // Level 0 is on screen: the gameplay reminder shows, the home one is not on screen.
        EXPECT_TRUE(GameplayReminder().IsShown());
        EXPECT_FALSE(HomeReminder().IsShown());
    }
}

TEST_F(ConsentWindow, AcceptAllAfterDecliningBothGivesBothAndClosesWithoutReminder) {
    FirstRun();
    ShowChoices();
    OnlyInWindow<GDPRAdsToggle>().Toggle();
    OnlyInWindow<GDPRAnalyticsToggle>().Toggle();
    // Both switches are off at this point, so the accept-all button has to override them rather
    // than store what they show.
    View().SetPage(Main::GDPR::GDPRView::DeclinedPage);
    View().ISupportThatButton();
    EXPECT_FALSE(ViewOpen());
    EXPECT_TRUE(MaxSdk::HasUserConsent());
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_analytics", 1), 1);
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_shown_gdpr"), 1);
    EXPECT_FALSE(GameplayReminder().IsShown());
}

TEST_F(ConsentWindow,
       AReturningPlayerWhoDeclinedSeesTheReminderForItsDurationAndItsTapOpensTheChoices) {
    // Ads are allowed and analytics refused: one refusal is enough for the reminder to appear.
    ReturningPlayer(true, 0);
    ASSERT_TRUE(HomeReminder().IsShown());
    // Still visible after 24 seconds and gone after 25.5, which places the end of the message
    // between the two.
    RunSeconds(24.0);
    EXPECT_TRUE(HomeReminder().IsShown());
    RunSeconds(1.5);
    EXPECT_FALSE(HomeReminder().IsShown());

    // The first message has run out, so it is shown again to have something to tap.
    HomeReminder().ShowMessage();
    HomeReminder().HandleClick();
    EXPECT_FALSE(HomeReminder().IsShown());
    ASSERT_TRUE(ViewOpen());
    EXPECT_EQ(View().Pages()->Current(), 2);
    EXPECT_TRUE(View().CloseButtonVisible());
    Engine::FrameLoop::RunFrame();
    // The switches must open on the saved answers, here analytics 0 and ads true, not on the
    // both-on state of a first run.
    EXPECT_FALSE(OnlyInWindow<GDPRAnalyticsToggle>().IsOn());
    EXPECT_TRUE(OnlyInWindow<GDPRAdsToggle>().IsOn());

    // Switching analytics back on and leaving by the close control keeps the new choice.
    OnlyInWindow<GDPRAnalyticsToggle>().Toggle();
    View().HandleCloseButton();
    EXPECT_FALSE(ViewOpen());
    // The pref was seeded with 0, so reading 1 shows that the close control replaced the old
    // refusal, just as the accept button would.
    EXPECT_EQ(Engine::Prefs::GetInt("lugora_analytics", 1), 1);
    EXPECT_FALSE(HomeReminder().IsShown());
}

TEST_F(ConsentWindow, AReminderWhoseScreenIsNotShownStaysHidden) {
    // The opposite mix to the previous test: ads refused and analytics allowed also brings up the
    // reminder.
    ReturningPlayer(false, 1);
    // Home is on screen, gameplay is not.
    EXPECT_TRUE(HomeReminder().IsShown());
    // Asking for the message is not enough; it stays hidden while the screen it belongs to is not
    // the one showing.
    GameplayReminder().ShowMessage();
    EXPECT_FALSE(GameplayReminder().IsShown());
}

TEST_F(ConsentWindow, PagesOutsideTheWindowAreIgnoredAndTheFirstShowsWhenItOpens) {
    ReturningPlayer(true, 1);
    Root().ShowGdprWindow(false, 3);
    auto& pages = *View().Pages();
    ASSERT_EQ(pages.PageCount(), 4);
    EXPECT_EQ(pages.Current(), 3);
    // Valid pages run from 0 to 3, so these are one below the range, the first one past it and one
    // far outside. The current page must not move, nor be clamped to the nearest end.
    for (int page : {-1, 4, 100}) {
        pages.SetPage(page);
        EXPECT_EQ(pages.Current(), 3) << page;
    }
    View().HandleCloseButton();
    // The window was closed on page 3; opening it without naming a page must start at 0 instead of
    // resuming there.
    Root().ShowGdprWindow();
    EXPECT_EQ(pages.Current(), 0);
}

TEST_F(ConsentWindow, ThePolicyLinkOpensTheBuildsPrivacyAddress) {
    ReturningPlayer(true, 1);
    Root().ShowGdprWindow(false, 2);
    Engine::FrameLoop::RunFrame();
    OnlyInWindow<GDPRLink>().Open();
    const auto lines = DataLines("opened_urls.jsonl");
    // Each opened address is one line in the file, so a single line means that the link opened
    // exactly once.
    ASSERT_EQ(lines.size(), 1u);
    // The first check ties the link to the setting, the second ties the setting to the address
    // itself.
    EXPECT_EQ(lines[0]["url"], corvel::CorvelSettings::PrivacyPolicyURL());
    EXPECT_EQ(lines[0]["url"], "https://lugora.example.com/privacy-policy");
}

TEST_F(ConsentWindow, RemindersMoveForTallAndSquarerScreens) {
    struct Case {
        int Width, Height;
        float HomeY, GameplayY;
    };
    // Authored places on 9:16; tall and 3:4 screens have places of their own.
    const Case cases[] = {{1080, 1920, -285.0f, -210.0f},
                          {1080, 2160, GDPRMessage::TallScreenY, GDPRMessage::TallScreenY},
                          {1536, 2048, GDPRMessage::IPadScreenY, GDPRMessage::IPadScreenY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        Relaunch();
        // The size is set after the relaunch and before the launch, so the reminders are placed
        // for this screen from the start.
        Engine::Screen::SetSize(c.Width, c.Height);
        SeedReturningPlayer();
        LaunchUntilAdServiceStarted(ConsentDialogState::DoesNotApply);
        // Gameplay is brought up by hand because a returning player lands on the home screen, and
        // both reminders are measured.
        Main::Game::MasterCanvas()->Show("Gameplay");
        RunSeconds(1.0);
        auto y = [](const char* path) {
            return Engine::RectTransform::Of(Engine::Scene::Active().Find(path))
                ->AnchoredPosition()
                .y;
        };
        EXPECT_FLOAT_EQ(y("MasterCanvas/Home/GdprMessage/Message"), c.HomeY);
        EXPECT_FLOAT_EQ(y("MasterCanvas/Gameplay/GdprMessage/Message"), c.GameplayY);
    }
}

TEST_F(ConsentWindow, TheSettingsPrivacyControlOpensTheWindowWithItsCloseControl) {
    ReturningPlayer(true, 1);
    Main::Game::PopupsCanvas()->Show("Settings");
    RunSeconds(1.0);
    Engine::GameObject* privacy =
        Engine::Scene::Active().Find("PopupsCanvas/Settings/Panel/Privacy");
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->ActiveInHierarchy());
    // Pressing the real button from the scene also covers its wiring to the window, which calling
    // ShowGdprWindow directly would skip.
    privacy->GetComponent<Gameplay::UI::UIButton>()->HandleButtonClick();
    RunSeconds(0.5);
    ASSERT_TRUE(ViewOpen());
    EXPECT_EQ(View().Pages()->Current(), 0);
    EXPECT_TRUE(View().CloseButtonVisible());
    // Opened from the settings, the window sits on half-transparent black.
    EXPECT_EQ(View().Background()->Color, (Engine::Color{0, 0, 0, 0.5f}));
}

}  // namespace
