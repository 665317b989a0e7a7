/*
 * Taps a UIButton through simulated input and checks what follows: the sound, the vibration, the
 * press animation and, last, the listeners. LoadButton builds the scene from JSON, shows it and
 * adds a counting listener, so the tests read clicks and clickTime instead of wiring up their own.
 * Time moves only as the fixture runs frames, so a test can look at the state between a tap and
 * the end of its press. The later tests let the press collide with a pulse, a slide-in and a
 * canvas on its way out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/media/audio/AudioSource.h"
#include "tests/ui/UIFixture.h"

using namespace Gameplay::UI;
using Engine::HapticKind;
using Engine::Haptics;
using Engine::Vector3;

namespace {

constexpr const char* Click = "Sounds/ui_click.wav";

class Buttons : public Testing::UIFixture {
protected:
    // A master canvas "Screens" with canvas "A" holding the button "Play" in the middle of the
    // screen.
    void LoadButton(Json fields, bool underMaster = true) {
        fields["type"] = "UIButton";
        Json canvas = Canvas("A", Json::array({Element("Play", std::move(fields))}));
        if (underMaster) {
            Load(Json::array({Master("Screens", Json::array({canvas}))}));
            MasterAt("Screens")->Show("A");
            button = Find<UIButton>("Screens/A/Play");
        } else {
            // A canvas on its own still draws and clicks, but has no master canvas.
            canvas["components"].push_back({{"type", "Canvas"}});
            Load(Json::array({canvas}));
            button = Find<UIButton>("A/Play");
        }
        // Added before a test can add its own, so this listener comes first in the list. It keeps
        // counting until a test clears the list, and clickTime holds the game time of the latest
        // click.
        button->OnClick.AddListener([this] {
            ++clicks;
            clickTime = Engine::Time::GameTimeDouble();
        });
        Frames(1);
    }
    Vector3 ScaleNow() const { return button->GetTransform().LocalScale(); }

    UIButton* button = nullptr;
    int clicks = 0;
    double clickTime = -1.0;
};

}  // namespace

TEST_F(Buttons, ATapClicksVibratesPressesAndOnlyThenRunsTheListeners) {
    LoadButton({{"OnClickAudioClip", Click}, {"OnClickAnimation", "Scale"}});
    Tap(ScreenCentre);
    const double tapped = Engine::Time::GameTimeDouble();
    // Checked straight after the tap: sound and vibration are immediate, while the listeners still
    // wait for the press animation.
    EXPECT_EQ(Engine::AudioPlayback::CountPlayed(Click), 1u);
    EXPECT_EQ(Haptics::Count(HapticKind::LightImpact), 1);
    EXPECT_EQ(clicks, 0);

    // Down to 0.8 of the resting scale in 0.15 s, back in 0.15 s, then the listeners.
    float smallest = 1.0f;
    // The scale is sampled once a frame, so the lowest sample can miss the exact turning point.
    // That is why 0.8 gets a tolerance of 0.02, and the 0.3 s duration one of two and a half
    // frames, about 0.042 s.
    ASSERT_TRUE(FramesUntil([&] {
        smallest = std::min(smallest, ScaleNow().x);
        return clicks > 0;
    }));
    EXPECT_NEAR(smallest, 0.8f, 0.02f);
    EXPECT_NEAR(clickTime - tapped, 0.3, 2.5 / 60.0);
    EXPECT_NEAR(ScaleNow().x, 1.0f, 1e-4f);
    EXPECT_EQ(button->ElementState, UIElement::State::Idle);
    // A further second of frames would expose a second run of the listeners.
    Frames(60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ASecondTapRestartsThePressAndTheListenersRunOnceAfterIt) {
    LoadButton({{"OnClickAudioClip", Click}, {"OnClickAnimation", "Scale"}});
    Tap(ScreenCentre);
    // Four frames are about 0.07 s, well inside the 0.3 s press, so the second tap lands while the
    // first press is still running.
    Frames(4);
    Tap(ScreenCentre);
    const double secondTap = Engine::Time::GameTimeDouble();
    ASSERT_TRUE(FramesUntil([&] { return clicks > 0; }));
    // Measured from the second tap: had the first press simply run on, the listeners would have
    // come too early for this tolerance.
    EXPECT_NEAR(clickTime - secondTap, 0.3, 2.5 / 60.0);
    Frames(60);
    EXPECT_EQ(clicks, 1);
    // Vibration and sound count taps, while the listeners count finished presses: two against one.
    EXPECT_EQ(Haptics::Count(HapticKind::LightImpact), 2);
    // One UI sound at a time: the second click cut the first off.
    EXPECT_EQ(Engine::AudioPlayback::CountPlayed(Click), 2u);
    // The click sound plays through the AudioSource found on the master canvas, not through one on
    // the button.
    auto* source = Find<Engine::AudioSource>("Screens");
    EXPECT_EQ(source->Clip.Path(), Click);
    EXPECT_FALSE(source->Loop);
}

TEST_F(Buttons, WithoutAPressAnimationTheListenersRunInTheSameFrameAndThePulseGoesOn) {
    LoadButton({{"EnableIdleAnimation", true}, {"IdleAnimation", "Pulsing"}});
    // Down and up are queued by hand, one frame apart, so that the exact frame of the release is
    // known.
    Engine::Input::QueuePointerDown(ScreenCentre);
    Frames(1);
    Engine::Input::QueuePointerUp(ScreenCentre);
    // Queued input is handled in the next frame, hence the current count plus one.
    const std::uint64_t upFrame = Engine::Time::FrameCount() + 1;
    std::uint64_t clickFrame = 0;
    button->OnClick.AddListener([&] { clickFrame = Engine::Time::FrameCount(); });
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickFrame, upFrame);
    Frames(1);
    // No pulse settings were given, so these are the defaults: a scale from 0.9 to 1.1 at speed
    // 1.25. A sine of 0 gives 0.9 + 0.2 * 0.5 = 1.0, and a sine of 1 gives 1.1.
    const float a = std::sin(Engine::Time::GameTime() * 1.25f);
    EXPECT_NEAR(ScaleNow().x, 0.9f + 0.2f * (a + 1.0f) * 0.5f, 1e-4f);
}

TEST_F(Buttons, AListenerThatRemovesEveryListenerWhileTheButtonIsClickedStopsTheRestSafely) {
    LoadButton({});
    int laterCalls = 0;
    // The fixture's counting listener runs first; this one clears the list, so the third one,
    // already gone, must not run.
    button->OnClick.AddListener([this] { button->OnClick.RemoveAllListeners(); });
    button->OnClick.AddListener([&] { ++laterCalls; });
    Tap(ScreenCentre);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(button->OnClick.HasListeners());
    // The list stays empty after the click that cleared it, so another tap leaves the count at 1.
    Tap(ScreenCentre);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, TappingAPulsingButtonPressesFromRestAndPulsesAgainBeforeItsListenersRun) {
    LoadButton({{"EnableIdleAnimation", true},
                {"IdleAnimation", "Pulsing"},
                {"OnClickAnimation", "Scale"}});
    Frames(30);
    Tap(ScreenCentre);
    // During the press the scale follows the press, not the pulse: between 0.8 and 1.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        ASSERT_LE(ScaleNow().x, 1.0f + 1e-4f);
        ASSERT_GE(ScaleNow().x, 0.8f - 1e-4f);
    }
    ASSERT_TRUE(FramesUntil([&] { return clicks > 0; }));
    Frames(1);
    // The expected scale comes from the game clock alone, so the pulse picks up where the clock is
    // and not where the press interrupted it.
    const float a = std::sin(Engine::Time::GameTime() * 1.25f);
    EXPECT_NEAR(ScaleNow().x, 0.9f + 0.2f * (a + 1.0f) * 0.5f, 1e-4f);
}

TEST_F(Buttons, WithoutAMasterCanvasTheClickIsReportedAndEverythingElseGoesOn) {
    // Capturing has to start before the load, because the first error is already logged there and
    // the second only on the tap.
    Engine::LogCapture log;
    LoadButton({{"OnClickAudioClip", Click}}, false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Master Canvas is not specified!"));
    Tap(ScreenCentre);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Master Canvas is not assigned on UI Element: Play"));
    EXPECT_EQ(Engine::AudioPlayback::CountPlayed(Click), 0u);
    EXPECT_EQ(Haptics::Count(HapticKind::LightImpact), 1);
    // With no press animation the listener has run by the time Tap returns.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, APressDuringTheSlideInPutsTheButtonAtItsRestingPlace) {
    LoadButton(Animated(Slide(0.6f, 0.0f, {0, -800}), nullptr, {{"OnClickAnimation", "Scale"}}));
    // Tap where the button passes by, mid-slide.
    Frames(10);
    // The button rests at the centre, so its current offset is also its distance from there: at y
    // = -500 the tap goes to 460. The assertion makes sure the slide is still far from done.
    const float y = button->Rect()->AnchoredPosition().y;
    ASSERT_LT(y, -100.0f);
    Tap({540.0f, 960.0f + y});
    EXPECT_NEAR(button->Rect()->AnchoredPosition().y, 0.0f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return clicks > 0; }));
    // Checked again after the press, since a slide that was still running would have moved the
    // button away from its resting place.
    EXPECT_NEAR(button->Rect()->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(Buttons, APressThatEndsWhileItsCanvasLeavesDoesNotHoldTheNextScreenBack) {
    Restart();
    // The button is out in 0.1 s, before its 0.3 s press is over; the panel takes 0.6 s.
    Json play = Element("Play", Animated(Slide(0.1f, 0.0f, {0, -800}), nullptr,
                                         {{"type", "UIButton"}, {"OnClickAnimation", "Scale"}}));
    Json panel = Element("Panel", Animated(nullptr, Scale(0.6f, 0.0f)), {0, 500});
    Load(Json::array(
        {Master("Screens", Json::array({Canvas("A", Json::array({play, panel})), Canvas("B")}))}));
    auto* master = MasterAt("Screens");
    master->Show("A");
    // Forty frames are about 0.67 s, enough for the panel's 0.6 s entrance to finish before the
    // tap.
    Frames(40);
    Tap(ScreenCentre);
    master->Show("B");
    // The press ends after the button is hidden but before the panel is. If that end put the
    // button back to idle, canvas A would not see its elements hidden together, and the 90 frames
    // would run out.
    ASSERT_TRUE(FramesUntil([&] { return Visible("Screens/B") && !Visible("Screens/A"); }, 90));
    EXPECT_EQ(Find<UIButton>("Screens/A/Play")->ElementState, UIElement::State::Hidden);
}
