/*
 * Checks how UI elements move between hidden, animating and idle, and how their canvas waits for
 * them. Tests describe elements as JSON, load them with LoadCanvas into canvas "A" under one
 * master canvas, then show and hide that canvas through the master while running frames.
 * LoadCanvas does not show the canvas, so a test can still add listeners or change a transform
 * first. The recurring rule is that an element returns to its resting position and scale, even
 * when an animation is cut short or reversed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "tests/ui/UIFixture.h"
#include "ui/UIConditionalInitialTransform.h"

using namespace Gameplay::UI;
using Engine::Vector2;
using Engine::Vector3;
using State = UIElement::State;

namespace {

class Elements : public Testing::UIFixture {
protected:
    // A master canvas "Screens" holding one canvas "A" with the given elements.
    void LoadCanvas(Json elements, Json canvasFields = Json::object()) {
        Load(Json::array({Master(
            "Screens", Json::array({Canvas("A", std::move(elements), std::move(canvasFields))}))}));
        master = MasterAt("Screens");
    }
    UIElement* ElementAt(const std::string& name) { return Find<UIElement>("Screens/A/" + name); }

    // Null until LoadCanvas has run. Tests that call Restart for each case load again afterwards,
    // which replaces this pointer.
    UIMasterCanvas* master = nullptr;
};

// The type of the first argument picks the overload, so expected values can be written as plain
// brace lists.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

// The slide takes 0.2 s of delay plus 0.5 s, the scale another 0.5 s. They play side by side and
// end by 0.7 s, but the element counts their sum, 1.2 s, before it reports idle.
TEST_F(Elements, SlideAndScaleReportIdleOnlyAfterTheirSummedTime) {
    LoadCanvas(Json::array(
        {Element("Title", Animated(Slide(0.5f, 0.2f, {0, 600}), Scale(0.5f, 0.0f)), {0, 300})}));
    master->Show("A");
    UIElement* title = ElementAt("Title");
    const double shown = Engine::Time::GameTimeDouble();

    // The hidden pose is set at once and held through the slide's delay.
    EXPECT_EQ(title->ElementState, State::AnimatingIn);
    // The slide's offset is added to the resting place: 300 + 600 = 900.
    ExpectNear(title->Rect()->AnchoredPosition(), {0, 900});
    ExpectNear(title->GetTransform().LocalScale(), {0, 0, 0});
    // Five frames are about 0.08 s, still within the 0.2 s delay.
    Frames(5);
    ExpectNear(title->Rect()->AnchoredPosition(), {0, 900});

    // Both tweens are over by 0.7 s; the element still animates until 1.2 s.
    ASSERT_TRUE(FramesUntil([&] { return Engine::Time::GameTimeDouble() - shown >= 0.75; }));
    ExpectNear(title->Rect()->AnchoredPosition(), {0, 300});
    ExpectNear(title->GetTransform().LocalScale(), {1, 1, 1});
    EXPECT_EQ(title->ElementState, State::AnimatingIn);

    ASSERT_TRUE(FramesUntil([&] { return title->ElementState == State::Idle; }));
    // The state is only seen at frame boundaries, so the end may be noticed up to one frame late.
    // The extra 1e-6 absorbs rounding.
    EXPECT_NEAR(Engine::Time::GameTimeDouble() - shown, 1.2, 1.0 / 60.0 + 1e-6);
}

TEST_F(Elements, WithoutAnimationsAnElementRestsAtOnceAndItsCanvasCompletesOneFrameLater) {
    struct Case {
        const char* What;
        Json Elements;
    };
    // The empty canvas is a case of its own because it has no element whose end could complete it,
    // and it must still report its animations as ended.
    const Case cases[] = {
        {"elements without animations",
         Json::array({Element("Still", {}, {100, 50}), Element("Other")})},
        {"no elements", Json::array()},
    };
    for (const auto& c : cases) {
        Restart();
        LoadCanvas(c.Elements);
        auto* canvas = Find<UICanvas>("Screens/A");
        int inEnded = 0;
        int outEnded = 0;
        canvas->OnInAnimationEnd.AddListener([&] { ++inEnded; });
        canvas->OnOutAnimationEnd.AddListener([&] { ++outEnded; });

        master->Show("A");
        for (const auto& element : canvas->Elements()) {
            EXPECT_EQ(element->ElementState, State::Idle) << c.What;
        }
        // The lookup of "Still" is only valid in the case that has elements.
        if (!canvas->Elements().empty()) {
            ExpectNear(ElementAt("Still")->Rect()->AnchoredPosition(), {100, 50});
        }
        // Show must not raise the end event itself: the elements already rest, yet the event comes
        // with the next frame. Code that adds its listener right after Show can therefore still
        // receive it.
        EXPECT_EQ(inEnded, 0) << c.What;
        Frames(1);
        EXPECT_EQ(inEnded, 1) << c.What;

        master->HideAll();
        Frames(1);
        EXPECT_EQ(outEnded, 1) << c.What;
        EXPECT_FALSE(Visible("Screens/A")) << c.What;
    }
}

TEST_F(Elements, AConditionalRestingPlaceAppliesOnlyOnItsAspectRatioAndTheFirstMatchWins) {
    struct Case {
        const char* What;
        Json Conditionals;
        Vector2 Position;
        Vector3 Scale;
        // The size expected when no conditional resizes the element.
        Vector2 Size = {200, 200};
    };
    auto conditional = [](Vector2 resolution, Vector2 position, float scale) {
        return Json{{"type", "UIConditionalInitialTransform"},
                    {"Resolution", {resolution.x, resolution.y}},
                    {"InitialAnchoredPosition", {position.x, position.y}},
                    {"InitialScale", {scale, scale, 1}}};
    };
    // Builds on the plain conditional with scale 1 and adds the two fields that make it set the
    // rectangle's size as well.
    auto resizing = [&](Vector2 resolution, Vector2 position, Vector2 size) {
        Json json = conditional(resolution, position, 1);
        json["ResizesRect"] = true;
        json["InitialSizeDelta"] = {size.x, size.y};
        return json;
    };
    // The screen is 1024 by 768, a ratio of 1.333. 4:3 and 8:6 both give that ratio, while 16:9
    // gives 1.778, which is 0.444 away. In the third case 16:9 is passed over and 4:3 is taken, so
    // 8:6 is not used although it would match too.
    const Case cases[] = {
        {"4:3 matches a 4:3 screen",
         Json::array({conditional({4, 3}, {10, 20}, 0.5f)}),
         {10, 20},
         {0.5f, 0.5f, 1}},
        {"16:9 is 0.44 away",
         Json::array({conditional({16, 9}, {10, 20}, 0.5f)}),
         {7, 8},
         {1, 1, 1}},
        {"the first match wins",
         Json::array({conditional({16, 9}, {1, 1}, 2), conditional({4, 3}, {30, 40}, 0.7f),
                      conditional({8, 6}, {50, 60}, 0.9f)}),
         {30, 40},
         {0.7f, 0.7f, 1}},
        {"a matching conditional may resize the rectangle",
         Json::array({resizing({4, 3}, {5, 6}, {300, 40})}),
         {5, 6},
         {1, 1, 1},
         {300, 40}},
        {"one that does not match leaves its size",
         Json::array({resizing({16, 9}, {5, 6}, {300, 40})}),
         {7, 8},
         {1, 1, 1}},
    };
    for (const auto& c : cases) {
        Restart();
        // Set after the restart and before the load, so that the screen is already 4:3 when the
        // element picks its resting place.
        Engine::Screen::SetSize(1024, 768);
        Json element = Element("Panel", {}, {7, 8});
        // The order of pushing matters, as the first matching component wins.
        for (const auto& conditionalJson : c.Conditionals) {
            element["components"].push_back(conditionalJson);
        }
        LoadCanvas(Json::array({element}));
        master->Show("A");
        UIElement* panel = ElementAt("Panel");
        // Both the stored resting values and the live transform are compared. The element has no
        // animations, so it stands at its resting place as soon as it is shown.
        ExpectNear(panel->InitialAnchoredPosition, c.Position);
        ExpectNear(panel->InitialScale, c.Scale);
        ExpectNear(panel->Rect()->AnchoredPosition(), c.Position);
        ExpectNear(panel->GetTransform().LocalScale(), c.Scale);
        ExpectNear(panel->Rect()->SizeDelta(), c.Size);
    }
}

TEST_F(Elements, PulsingFollowsTheGameClockAndStopsBackAtTheRestingScale) {
    LoadCanvas(Json::array({Element("Play", {{"EnableIdleAnimation", true},
                                             {"IdleAnimation", "Pulsing"},
                                             {"IdlePulsing",
                                              {{"MinScale", 0.8},
                                               {"MaxScale", 1.2},
                                               {"TimeOffset", 0.5},
                                               {"SpeedComponent", 2.0}}}})}));
    // This must come before Show: the scale set here is the resting scale that the pulse
    // multiplies and that hiding brings back.
    Find<Engine::RectTransform>("Screens/A/Play")->GetTransform().SetLocalScale({2, 2, 1});
    master->Show("A");
    UIElement* play = ElementAt("Play");
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The sine is mapped from -1..1 to a blend of 0..1 between the two scales. A sine of 0
        // gives a blend of 0.5 and a factor of 1.0, so x is 2; over a full pulse x runs from 1.6
        // to 2.4.
        const float a = std::sin(Engine::Time::GameTime() * 2.0f + 0.5f);
        const float blend = (a + 1.0f) * 0.5f;
        const float expected = 2.0f * (0.8f + (1.2f - 0.8f) * blend);
        ASSERT_NEAR(play->GetTransform().LocalScale().x, expected, 1e-4f) << "frame " << i;
        // The pulse covers z as well, where the resting scale is 1 and the factor shows
        // unmultiplied.
        ASSERT_NEAR(play->GetTransform().LocalScale().z, 0.8f + 0.4f * blend, 1e-4f)
            << "frame " << i;
    }
    master->HideAll();
    // Without an out-animation the resting scale is back and the element hidden when HideAll
    // returns, before another frame runs.
    ExpectNear(play->GetTransform().LocalScale(), {2, 2, 1});
    EXPECT_EQ(play->ElementState, State::Hidden);
}

TEST_F(Elements, PunchScaleLoopsUntilTheElementLeavesAndRestartsWhenItIsShownAgain) {
    LoadCanvas(
        Json::array({Element("Badge", {{"EnableIdleAnimation", true},
                                       {"IdleAnimation", "PunchScale"},
                                       {"IdlePunchScale", {{"Duration", 0.2}, {"Power", 0.3}}}})}));
    master->Show("A");
    UIElement* badge = ElementAt("Badge");
    float largest = 0.0f;
    for (int i = 0; i < 40; ++i) {  // two loops of the punch
        Frames(1);
        largest = std::max(largest, badge->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f);
    // Forty frames are about 0.67 s, far longer than one punch of 0.2 s, so a tween that is still
    // alive must be looping.
    EXPECT_TRUE(Engine::Tweens::IsTweening(badge->Rect()));

    master->HideAll();
    // Hiding has to end the tween at once, because a loop has no end of its own and would go on
    // changing the scale of a hidden element.
    EXPECT_FALSE(Engine::Tweens::IsTweening(badge->Rect()));
    ExpectNear(badge->GetTransform().LocalScale(), {1, 1, 1});
    Frames(2);
    master->Show("A");
    EXPECT_TRUE(Engine::Tweens::IsTweening(badge->Rect()));
}

TEST_F(Elements, AnElementHiddenWhileItComesInRestsHiddenAndItsCanvasCompletes) {
    // The title's in-animation is long and its out-animation short; the card's the other
    // way round. The canvas must still see both hidden together.
    Json title = Element(
        "Title", {{"EnableAnimationsIn", true},
                  {"AnimationsIn", {{"BaseAnimationSlide", Slide(1.0f, 0.0f, {0, 500})}}},
                  {"EnableAnimationsOut", true},
                  {"AnimationsOut", {{"BaseAnimationSlide", Slide(0.1f, 0.0f, {0, 500})}}}});
    Json card = Element("Card", {{"EnableAnimationsIn", true},
                                 {"AnimationsIn", {{"BaseAnimationScale", Scale(0.1f, 0.0f)}}},
                                 {"EnableAnimationsOut", true},
                                 {"AnimationsOut", {{"BaseAnimationScale", Scale(1.5f, 0.0f)}}}});
    LoadCanvas(Json::array({title, card}));
    master->Show("A");
    // After about 0.17 s the card has come in, while the title is still in its 1 s slide.
    Frames(10);
    master->HideAll();
    // The title is hidden after 0.1 s, and its interrupted slide would have ended before the
    // card's 1.5 s are over. If that old end still took effect, it would turn the title idle
    // again, and the canvas would never find both hidden. The limit of 200 frames turns such a
    // hang into a failure.
    ASSERT_TRUE(FramesUntil([&] { return !Visible("Screens/A"); }, 200));
    EXPECT_EQ(ElementAt("Title")->ElementState, State::Hidden);
    EXPECT_EQ(ElementAt("Card")->ElementState, State::Hidden);

    // Shown again, both come in from their hidden poses and rest.
    master->Show("A");
    ExpectNear(ElementAt("Title")->Rect()->AnchoredPosition(), {0, 500});
    ASSERT_TRUE(FramesUntil([&] { return ElementAt("Title")->ElementState == State::Idle; }, 200));
    ExpectNear(ElementAt("Title")->Rect()->AnchoredPosition(), {0, 0});
}

TEST_F(Elements, AnElementShownAgainWhileItLeavesEndsAtItsRestingPlace) {
    Json panel = Element("Panel",
                         {{"EnableAnimationsIn", true},
                          {"AnimationsIn", {{"BaseAnimationSlide", Slide(0.2f, 0.0f, {0, 500})}}},
                          {"EnableAnimationsOut", true},
                          {"AnimationsOut", {{"BaseAnimationSlide", Slide(1.0f, 0.0f, {0, 500})}}}},
                         {0, 100});
    LoadCanvas(Json::array({panel}));
    master->Show("A");
    ASSERT_TRUE(FramesUntil([&] { return ElementAt("Panel")->ElementState == State::Idle; }));
    // Async: the hide starts and the canvas comes straight back in.
    master->Show("A", ShowCanvasMode::SingleAsync);
    ASSERT_TRUE(FramesUntil([&] { return ElementAt("Panel")->ElementState == State::Idle; }));
    // The cancelled out-animation would have taken 1 s. Ninety frames are 1.5 s, so a leftover of
    // it would have moved or hidden the panel by the time of the checks.
    Frames(90);
    EXPECT_EQ(ElementAt("Panel")->ElementState, State::Idle);
    ExpectNear(ElementAt("Panel")->Rect()->AnchoredPosition(), {0, 100});
}

TEST_F(Elements, AnIdleAnimationCutOffByItsObjectGoingAwayStartsAgainWhenShown) {
    LoadCanvas(Json::array(
        {Element("Play", {{"EnableIdleAnimation", true}, {"IdleAnimation", "Pulsing"}})}));
    master->Show("A");
    // Lets the pulse move the scale away from 1 before it is cut off.
    Frames(10);
    // Enabling the master canvas again hides every canvas at once, without out-animations.
    master->GetGameObject()->SetActive(false);
    master->GetGameObject()->SetActive(true);
    EXPECT_FALSE(Visible("Screens/A"));
    // No frame has run since the object was switched off, so the resting scale must have been
    // restored by the switching itself.
    EXPECT_NEAR(ElementAt("Play")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    master->Show("A");
    Frames(1);
    // The pulse follows the clock again with its default range. At a game time of 0.4 s the sine
    // of 0.5 is about 0.479, which gives a scale of about 1.048.
    const float a = std::sin(Engine::Time::GameTime() * 1.25f);
    EXPECT_NEAR(ElementAt("Play")->GetTransform().LocalScale().x, 0.9f + 0.2f * (a + 1.0f) * 0.5f,
                1e-4f);
}
