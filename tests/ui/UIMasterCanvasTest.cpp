/*
 * Exercises UIMasterCanvas on scenes built from JSON: which canvas is visible, in what order the
 * old and the new one animate, and what is logged for names and methods it doesn't know. A test
 * calls Show or HideAll, steps frames until a panel state or a visibility is reached, and compares
 * the visible names. The fixture loads a common scene under "Main". Tests that need other content
 * call Restart, load their own and look the master up again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SceneDump.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/media/audio/AudioSource.h"
#include "tests/ui/UIFixture.h"

using namespace Gameplay::UI;
using State = UIElement::State;

namespace {

class Screens : public Testing::UIFixture {
protected:
    // Canvases A, B, C and D of one element each, sliding out in 0.3 s and in in 0.2 s, and
    // an attached canvas Bar that goes with A.
    void SetUp() override {
        UIFixture::SetUp();
        Json set = {{"BaseAnimationSlide", Slide(0.2f, 0.0f, {0, 400})}};
        // Each canvas gets its own panel with different times for the two directions, 0.2 s in and
        // 0.3 s out; extra fields such as AttachedCanvases pass through to the canvas component.
        auto canvas = [&](const std::string& name, Json fields = Json::object()) {
            Json element =
                Element("Panel",
                        {{"EnableAnimationsIn", true},
                         {"AnimationsIn", set},
                         {"EnableAnimationsOut", true},
                         {"AnimationsOut", {{"BaseAnimationSlide", Slide(0.3f, 0.0f, {0, 400})}}}});
            return Canvas(name, Json::array({element}), std::move(fields));
        };
        Json bar = canvas("Bar");
        // Component 0 is the stretched RectTransform and component 1 the canvas itself, so only
        // the type changes; Bar keeps its name and its sliding panel.
        bar["components"][1]["type"] = "UIAttachedCanvas";
        Load(Json::array({Master(
            "Main",
            Json::array({canvas("A", {{"AttachedCanvases",
                                       Json::array({{{"ref", "Main/Bar"},
                                                     {"component", "UIAttachedCanvas"}}})}}),
                         canvas("B"), canvas("C"), canvas("D"), bar}))}));
        master = MasterAt("Main");
    }

    UICanvas* CanvasAt(const std::string& name) { return Find<UICanvas>("Main/" + name); }
    // ElementState tells the phases of an animation apart, which visibility can't: a canvas stays
    // visible while its panel slides out.
    State PanelState(const std::string& name) {
        return Find<UIElement>("Main/" + name + "/Panel")->ElementState;
    }
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> names;
        for (UICanvas* canvas : master->VisibleCanvases()) {
            names.push_back(canvas->CanvasName());
        }
        return names;
    }
    // Settled means that the panel of the canvas just shown is Idle. A failed ASSERT here leaves
    // only this helper, and the calling test runs on.
    void ShowAndSettle(const std::string& name) {
        master->Show(name);
        ASSERT_TRUE(FramesUntil([&] { return PanelState(name) == State::Idle; }));
    }

    // Belongs to the scene loaded by SetUp, so it must not be used after Restart has cleared that
    // scene.
    UIMasterCanvas* master = nullptr;
};

using Names = std::vector<std::string>;

// Counts how often its object is disabled. A canvas that is hidden and shown again within one step
// looks visible before and after, so only a callback can witness the moment between.
class DisableProbe : public Engine::Component {
public:
    int Disabled = 0;
    void OnDisable() override { ++Disabled; }
};

}  // namespace

TEST_F(Screens, DiscoveryHidesEveryCanvasAndAttachedOnesCannotBeShownByName) {
    EXPECT_FALSE(master->AnyCanvasVisible());
    for (const char* name : {"A", "B", "C", "D", "Bar"}) {
        EXPECT_FALSE(Visible(std::string("Main/") + name)) << name;
    }
    // Bar is a child of the master too, but attached canvases are left out of this list, hence
    // four and not five. That is also why Show can't find it by name.
    EXPECT_EQ(master->Canvases().size(), 4u);
    Engine::LogCapture log;
    master->Show("Bar");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Couldn't find canvas by name: Bar"));
    EXPECT_FALSE(Visible("Main/Bar"));
}

TEST_F(Screens, AnAttachedCanvasComesAndGoesWithItsOwner) {
    ShowAndSettle("A");
    EXPECT_TRUE(Visible("Main/Bar"));
    EXPECT_EQ(PanelState("Bar"), State::Idle);
    EXPECT_EQ(VisibleNames(), Names{"A"});  // attached canvases are not among the canvases

    ShowAndSettle("B");
    EXPECT_FALSE(Visible("Main/A"));
    EXPECT_FALSE(Visible("Main/Bar"));
    EXPECT_EQ(PanelState("Bar"), State::Hidden);
}

TEST_F(Screens, SceneDumpsListTheVisibleCanvases) {
    EXPECT_EQ(Engine::SceneDump::Build()["visibleCanvases"], Json::array());
    ShowAndSettle("A");
    EXPECT_EQ(Engine::SceneDump::Build()["visibleCanvases"], Json::array({"A"}));
}

TEST_F(Screens, ShowingTheVisibleCanvasAgainHidesItCompletelyAndShowsItFromTheHiddenPose) {
    ShowAndSettle("A");
    auto* probe = Engine::Scene::Active().Find("Main/A")->AddComponent<DisableProbe>();
    std::vector<State> statesWhenHidden;
    // Records the panel state at the moment the canvas reports its end. The single Hidden entry
    // expected below shows that the panel finished first and that the event fired once.
    CanvasAt("A")->OnOutAnimationEnd.AddListener(
        [&] { statesWhenHidden.push_back(PanelState("A")); });
    master->Show("A");
    EXPECT_EQ(PanelState("A"), State::AnimatingOut);
    ASSERT_TRUE(FramesUntil([&] { return probe->Disabled == 1; }));
    EXPECT_EQ(statesWhenHidden, std::vector<State>{State::Hidden});
    // Back in the same step, from the hidden pose.
    EXPECT_TRUE(Visible("Main/A"));
    EXPECT_EQ(PanelState("A"), State::AnimatingIn);
    // The panel's own position is 0 and its hidden offset 400, so y near 400 means that the slide
    // in has only just begun.
    EXPECT_NEAR(Find<UIElement>("Main/A/Panel")->Rect()->AnchoredPosition().y, 400.0f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return PanelState("A") == State::Idle; }));
    EXPECT_EQ(VisibleNames(), Names{"A"});
}

TEST_F(Screens, AnUnknownNameIsReportedAndTheRunningShowGoesOn) {
    master->Show("A");
    Frames(2);
    Engine::LogCapture log;
    master->Show("Settings");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Couldn't find canvas by name: Settings"));
    int ended = 0;
    // The listener is added after the failed call, so it can only hear the end of the animation
    // that was already running.
    CanvasAt("A")->OnInAnimationEnd.AddListener([&] { ++ended; });
    ASSERT_TRUE(FramesUntil([&] { return ended == 1; }));
    EXPECT_EQ(VisibleNames(), Names{"A"});
}

TEST_F(Screens, TheLatestShowWinsAndHidesWhatTheFirstOneLeftVisible) {
    // Two screens are up; showing C in turn hides A, then B.
    for (const char* name : {"A", "B"}) {
        // Activating the objects directly bypasses Show, so both canvases are up although no
        // animation has run and their panels are still in the Unknown state.
        Engine::Scene::Active().Find(std::string("Main/") + name)->SetActive(true);
    }
    Frames(1);
    master->Show("C");
    Frames(6);  // A is on its way out, B not touched yet
    EXPECT_EQ(PanelState("A"), State::AnimatingOut);
    // B is still untouched while A leaves, which shows that the default mode hides canvases one
    // after another.
    EXPECT_EQ(PanelState("B"), State::Unknown);

    master->Show("D");
    Frames(30);  // longer than the first request would have needed to hide A
    // Had the request for C gone on, it would have turned to B once A was gone.
    EXPECT_TRUE(Visible("Main/B"));
    ASSERT_TRUE(FramesUntil([&] { return PanelState("D") == State::Idle; }));
    EXPECT_EQ(VisibleNames(), Names{"D"});
    EXPECT_EQ(PanelState("C"), State::Unknown);  // never shown
}

// Both states are read without a frame in between, so Show itself must start both animations. The
// leaving canvas counts as visible until its slide is over.
TEST_F(Screens, SingleAsyncBringsTheNewCanvasInWhileTheOldOneLeaves) {
    ShowAndSettle("A");
    master->Show("B", ShowCanvasMode::SingleAsync);
    EXPECT_EQ(PanelState("B"), State::AnimatingIn);
    EXPECT_EQ(PanelState("A"), State::AnimatingOut);
    EXPECT_EQ(VisibleNames(), (Names{"A", "B"}));
    ASSERT_TRUE(FramesUntil([&] { return !Visible("Main/A"); }));
    EXPECT_EQ(VisibleNames(), Names{"B"});
}

TEST_F(Screens, HideAllTakesEveryCanvasOutSideBySide) {
    for (const char* name : {"A", "B"}) {
        Engine::Scene::Active().Find(std::string("Main/") + name)->SetActive(true);
    }
    Frames(1);
    master->HideAll();
    EXPECT_EQ(PanelState("A"), State::AnimatingOut);
    EXPECT_EQ(PanelState("B"), State::AnimatingOut);
    // The limit of 25 frames is the real check: two slides of 0.3 s in a row would take 0.6 s,
    // side by side they take 0.3 s.
    ASSERT_TRUE(FramesUntil([&] { return !master->AnyCanvasVisible(); }, 25));
}

TEST_F(Screens, AmongCanvasesOfTheSameNameTheFirstInHierarchyOrderIsShown) {
    Restart();
    Load(Json::array(
        {Master("Main", Json::array({Canvas("Twin"), Canvas("Other"), Canvas("Twin")}))}));
    MasterAt("Main")->Show("Twin");
    // The twins share a path, so they are told apart by their place among the children: 0 and 2,
    // with Other between them.
    auto children = Engine::Scene::Active().Find("Main")->GetTransform().Children();
    EXPECT_TRUE(children[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(children[2]->GetGameObject()->ActiveSelf());
}

TEST_F(Screens, AuthoredCallsShowCanvasesAndReportUnknownMethods) {
    Restart();
    auto call = [](const std::string& method, const std::string& argument) {
        return Json{{"Target", {{"ref", "Main"}, {"component", "UIMasterCanvas"}}},
                    {"Method", method},
                    {"Argument", argument}};
    };
    // The unknown method comes first on purpose: the click must report it and still carry out the
    // Show that follows. The button sits at the centre of its canvas, where the tap lands.
    Json go = Element("Go", {{"type", "UIButton"},
                             {"OnClick", Json::array({call("Jump", ""), call("Show", "B")})}});
    Load(Json::array({Master("Main", Json::array({Canvas("A", Json::array({go})), Canvas("B")}))}));
    MasterAt("Main")->Show("A");
    Frames(1);
    Engine::LogCapture log;
    Tap(ScreenCentre);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unknown UI method: UIMasterCanvas.Jump"));
    // These canvases have no animations, so ten frames are enough for the change.
    ASSERT_TRUE(FramesUntil([&] { return Visible("Main/B") && !Visible("Main/A"); }, 10));
}

TEST_F(Screens, OneUISoundPlaysAtATimeAndAMissingSourceIsReported) {
    const Engine::AudioClip click = Engine::AudioClip::Load("Sounds/ui_click.wav");
    const Engine::AudioClip whoosh = Engine::AudioClip::Load("Sounds/ui_whoosh.wav");
    master->PlayAudioClip(click);
    master->PlayAudioClip(whoosh);
    auto* source = Find<Engine::AudioSource>("Main");
    // The second clip replaces the first on the one source, so a single sound is playing, while
    // the count of played sounds still remembers the click.
    EXPECT_EQ(source->Clip, whoosh);
    EXPECT_EQ(Engine::AudioPlayback::Playing().size(), 1u);
    EXPECT_EQ(Engine::AudioPlayback::CountPlayed("Sounds/ui_click.wav"), 1u);

    Restart();
    // The false leaves out both the AudioSource component and the master's reference to it.
    Load(Json::array({Master("Silent", Json::array(), false)}));
    Engine::LogCapture log;
    MasterAt("Silent")->PlayAudioClip(click);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Audio Source component is not specified! Cannot play audio clip."));
}
