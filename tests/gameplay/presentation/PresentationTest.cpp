// The gameplay screen's small pieces: the popup message, the continue button, the time bar,
// the help popup's view, the last-minute banner, and the board's guidance (hint button pulse,
// finger, dust bin).
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/board/DustBin.h"
#include "gameplay/board/FingerController.h"
#include "gameplay/board/HintButton.h"
#include "gameplay/presentation/ContinueButton.h"
#include "gameplay/presentation/LastMinuteItemsAnimation.h"
#include "gameplay/presentation/LevelPlay.h"
#include "gameplay/presentation/NeedHelpView.h"
#include "gameplay/presentation/PopupMessage.h"
#include "gameplay/presentation/TimeBar.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FrameLoop.h"
#include "platform/tween/Tweens.h"
#include "tests/ui/UIFixture.h"

using namespace Gameplay;
using Engine::Json;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// A stand-in for the gameplay controller: a level whose free hint a test sets.
class FakeLevelPlay : public LevelPlay {
public:
    // Hands out the field itself, so a change a test makes to Level is seen at the next call
    // without any notice to the caller.
    const Levels::Level& CurrentLevel() const override { return Level; }
    Levels::Level Level;
};
// The loader builds components from the type name in the JSON, so the fake has to be registered
// before a scene can contain it.
LUGORA_REGISTER_COMPONENT(FakeLevelPlay);

// Each test describes its own small scene as JSON, loads it, finds the component under test and
// steps the frame loop. Expected positions are the authored ones from that JSON plus an offset
// that belongs to the component.
class Presentation : public Testing::UIFixture {
protected:
    template <typename T>
    static T* Find() {
        // The argument takes in inactive objects too; the help view and the bin are loaded
        // inactive and would not be found without it.
        return Engine::Scene::Active().FindObjectOfType<T>(true);
    }
    // Builds the JSON of a RectTransform, so the position given here is the authored place a
    // component must come back to.
    static Json At(Vector2 position, Vector2 size = {200, 100}) {
        return {{"type", "RectTransform"},
                {"AnchoredPosition", {position.x, position.y}},
                {"SizeDelta", {size.x, size.y}}};
    }
    static Engine::RectTransform* RectOf(const Engine::Component* c) {
        return Engine::RectTransform::Of(c->GetGameObject());
    }
    // The end is now plus the given seconds, so calls in a row add up: 0.35 and then 1.9 lead to
    // 2.25 seconds after the start.
    void RunSeconds(double seconds) {
        Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + seconds);
    }
};

}  // namespace

// Follows one message through its life: it starts 1500 above its authored place, slides down,
// rests, slides off and is hidden. The second half shows that a new message cuts off the old one's
// exit.
TEST_F(Presentation, APopupMessageRestsForItsDurationBetweenSlidingInAndOut) {
    Load({{{"name", "Popup"},
           {"components",
            {{{"type", "PopupMessage"},
              {"_window", {{"ref", "Popup/Window"}, {"component", "RectTransform"}}},
              {"_messageText", {{"ref", "Popup/Window"}, {"component", "Text"}}}}}},
           {"children",
            {{{"name", "Window"}, {"components", {At({0, -300}), {{"type", "Text"}}}}}}}}});
    auto* popup = Find<UI::PopupMessage>();
    auto* window = Engine::RectTransform::Of(
        popup->GetGameObject()->GetTransform().Children()[0]->GetGameObject());
    EXPECT_FALSE(popup->Visible());  // hidden once enabled
    // A duration of zero has no rest to observe, so that pass checks only that the popup appears
    // and is gone again 0.65 seconds later.
    for (float duration : {2.0f, 0.0f}) {
        popup->Show("Hello", duration);
        EXPECT_TRUE(popup->Visible());
        // No frame has run yet, so Show itself must have put the window at 1200, above its place
        // at -300.
        EXPECT_FLOAT_EQ(window->AnchoredPosition().y, -300 + 1500);
        if (duration > 0) {
            RunSeconds(0.35);
            EXPECT_NEAR(window->AnchoredPosition().y, -300, 1e-3f);
            // For a duration of 2 this looks at 0.35 + 1.9 = 2.25 seconds, when the window must
            // still rest. The next look comes at 2.4 seconds, when it must have begun to leave.
            RunSeconds(duration - 0.1);  // it leaves `duration` seconds after it arrived
            EXPECT_NEAR(window->AnchoredPosition().y, -300, 1e-3f) << duration;
            RunSeconds(0.15);
            EXPECT_GT(window->AnchoredPosition().y, -300);
        } else {
            RunSeconds(0.25);
        }
        RunSeconds(0.4);
        EXPECT_FALSE(popup->Visible()) << duration;
    }
    // A newer message replaces the one on screen, and its leaving never completes.
    popup->Show("First", 1);
    // With a duration of one second the first message is on its way out by now, which is the
    // moment when replacing it is hardest.
    RunSeconds(1.5);
    popup->Show("Second", 1);
    // Long enough for the first message's exit to have finished; if its end still fired, it would
    // hide the second one.
    RunSeconds(0.5);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(popup->GetGameObject()->GetComponentInChildren<Engine::Text>(true)->GetText(),
              "Second");
}

// Checks the slide up, the pulse at rest, a hide that is interrupted by a show, and the instant
// hide, all against the authored y of 300 and the hidden y of -700.
TEST_F(Presentation, TheContinueButtonRestsBelowItsPlaceSlidesUpAndPulsesUntilHidden) {
    Load({{{"name", "Continue"}, {"components", {At({0, 300}), {{"type", "ContinueButton"}}}}}});
    auto* button = Find<UI::ContinueButton>();
    Engine::RectTransform* rect = RectOf(button);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 300 - 1000);  // hidden at once when enabled
    button->Show();
    RunSeconds(0.32);
    EXPECT_NEAR(rect->AnchoredPosition().y, 300, 1e-3f);
    // Both start at the resting scale, so either moves only if the button really shrinks or grows.
    float lowest = 1, highest = 1;
    for (int frame = 0; frame < 120; ++frame) {  // two seconds: four punches of 0.5 s
        Frames(1);
        lowest = std::min(lowest, button->GetTransform().LocalScale().x);
        highest = std::max(highest, button->GetTransform().LocalScale().x);
    }
    // Both limits are needed: a punch has to swing above the resting size and also below it.
    EXPECT_GT(highest, 1.03f);
    EXPECT_LT(lowest, 0.99f);
    EXPECT_TRUE(Engine::Tweens::IsTweening(button->GetGameObject()));
    // Hiding with its animation, then showing again before it is down: it comes back up from
    // where it was, and the place it returns to is still the authored one.
    button->Hide(false);
    RunSeconds(0.1);
    // A value strictly between 300 and -700 proves that this hide is animated and not a jump.
    const float midway = rect->AnchoredPosition().y;
    EXPECT_LT(midway, 300);
    EXPECT_GT(midway, -700);
    button->Show();
    // The hide may have caught a punch half way, so Show must put the scale back in the same call;
    // otherwise the next punches would start from a wrong size.
    EXPECT_EQ(button->GetTransform().LocalScale(), Vector3::One());
    RunSeconds(0.32);
    EXPECT_NEAR(rect->AnchoredPosition().y, 300, 1e-3f);
    button->Hide(true);
    // Checked without running a frame: the instant hide must place the button within the call, and
    // the check after it makes sure no tween is left to move it again.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -700);
    EXPECT_FALSE(Engine::Tweens::IsTweening(button->GetGameObject()));
}

TEST_F(Presentation, TheTimeBarClampsItsFill) {
    Load({{{"name", "Bar"},
           {"components",
            {{{"type", "TimeBar"},
              {"_zeroPositionX", -400},
              {"_fillImage", {{"ref", "Bar/Fill"}, {"component", "RectTransform"}}}}}},
           {"children", {{{"name", "Fill"}, {"components", {At({0, 12})}}}}}}});
    auto* bar = Find<UI::TimeBar>();
    auto* fill = Engine::RectTransform::Of(
        bar->GetGameObject()->GetTransform().Children()[0]->GetGameObject());
    // The fill slides from _zeroPositionX at empty to 0 at full, so half gives -400 * (1 - 0.5) =
    // -200. Amounts are held to 0..1 first: 1.7 ends at 0 like 1, and -0.2 at -400 like 0.
    const std::pair<float, float> cases[] = {
        {1.7f, 0}, {1, 0}, {0.5f, -200}, {0, -400}, {-0.2f, -400}};
    for (const auto& [amount, x] : cases) {
        bar->SetBarFill(amount);
        EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, x) << amount;
        // Only x may move; the authored y of 12 has to survive every call.
        EXPECT_FLOAT_EQ(fill->AnchoredPosition().y, 12);
    }
}

TEST_F(Presentation, TheHelpViewLetsTheBackgroundBeTappedOnlyForAFreeHint) {
    // Help is loaded inactive, so the view is not enabled until the test has set the level's hint.
    Load({{{"name", "Play"}, {"components", {{{"type", "FakeLevelPlay"}}}}},
          {{"name", "Help"},
           {"active", false},
           {"components",
            {{{"type", "NeedHelpView"},
              {"_icon", {{"ref", "Help/Icon"}, {"component", "Image"}}},
              {"_freeSprite", "Sprites/UI/bulb.svg"},
              {"_backgroundButton", {{"ref", "Help/Dim"}, {"component", "Button"}}},
              {"_gameplayController", {{"ref", "Play"}, {"component", "FakeLevelPlay"}}}}}},
           {"children",
            {{{"name", "Icon"}, {"components", {At({0, 0}, {10, 10}), {{"type", "Image"}}}}},
             {{"name", "Dim"},
              {"components", {At({0, 0}), {{"type", "Image"}}, {{"type", "Button"}}}}}}}}});
    auto* play = Find<FakeLevelPlay>();
    auto* view = Find<UI::NeedHelpView>();
    auto* dim = view->GetGameObject()->GetComponentInChildren<Engine::Button>(true);
    auto* icon = view->GetGameObject()->GetComponentInChildren<Engine::Image>(true);
    // The third pass goes back to true to show that a button disabled for a paid hint is enabled
    // again.
    for (bool freeHint : {true, false, true}) {
        // Set before the view is activated, because the view brings its button up to date when it
        // is enabled, with no frame run in between.
        play->Level.FreeHint = freeHint;
        view->GetGameObject()->SetActive(true);
        EXPECT_EQ(dim->Enabled(), freeHint);
        EXPECT_EQ(icon->Sprite.Path(), "Sprites/UI/bulb.svg");
        // The icon is authored 10 by 10, so equality here means the view has resized it to the
        // sprite's own size.
        EXPECT_EQ(icon->Rect().SizeDelta(), icon->Sprite.NativeSize());
        view->GetGameObject()->SetActive(false);
    }
}

// Covers the ways a showing can end: running to its end, with items or without, calls the
// completion once; Cancel, and disabling and enabling the object, hide the banner and never call
// it.
TEST_F(Presentation, TheBannerFadesToTheAuthoredAlphaPresentsEachItemAndCompletesOnce) {
    Load({{{"name", "Banner"},
           {"components",
            {{{"type", "LastMinuteItemsAnimation"},
              {"_root", {{"ref", "Banner/Root"}}},
              {"_itemImage", {{"ref", "Banner/Root/Item"}, {"component", "Image"}}}}}},
           {"children",
            {{{"name", "Root"},
              {"components", {At({0, 0})}},
              {"children",
               {{{"name", "Panel"},
                 {"components", {At({0, 0}), {{"type", "Image"}, {"Color", "#FFFFFF80"}}}}},
                {{"name", "Item"}, {"components", {At({0, 0}), {{"type", "Image"}}}}}}}}}}}});
    auto* banner = Find<Animations::LastMinuteItemsAnimation>();
    // The search meets Panel before Item, so this is the half-transparent image (hex 80 is
    // 128/255, about 0.5) and not the item's picture.
    auto* panel = banner->GetGameObject()->GetComponentInChildren<Engine::Image>(true);
    EXPECT_FALSE(banner->Visible());
    int completed = 0;
    // The sprite of an item comes from its template without building it.
    Levels::Level::ItemInfo shirt;
    std::string error;
    // The record is loaded by hand because this item is made in code, not read from a level.
    // Without it there would be no item to take a sprite from, hence the assert.
    shirt.Item.Path = "Items/Shirt.json";
    shirt.Item.Record = Engine::Records::Load<Levels::ItemData>(shirt.Item.Path, error);
    ASSERT_TRUE(shirt.Item) << error;
    banner->Show([&] { ++completed; }, {shirt, shirt});
    EXPECT_TRUE(banner->Visible());
    RunSeconds(0.22);
    EXPECT_NEAR(panel->Color.a, 0.5f, 0.01f);  // back to its own alpha, not to 1
    // Item is the last image in the hierarchy, so it comes last in the list; adding another image
    // after it in the JSON would break this lookup.
    auto* item = Engine::Scene::Active().FindObjectsOfType<Engine::Image>(true).back();
    EXPECT_EQ(item->Sprite.Path(), "Sprites/Items/shirt.svg");
    // Adds up to 3.5 seconds since Show, just before two items are done. The next 0.2 seconds
    // carry it to 3.7, so the completion must fall between the two.
    RunSeconds(3.6 - 0.22 - 0.1);
    EXPECT_EQ(completed, 0);
    RunSeconds(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(banner->Visible());
    banner->Hide();  // a hide without a pending action only hides
    EXPECT_EQ(completed, 1);

    // An empty list still has to complete, or whoever waits for the banner would wait forever.
    banner->Show([&] { ++completed; }, {});  // nothing to present: fades in and out
    RunSeconds(0.45);
    EXPECT_EQ(completed, 2);

    banner->Show([&] { ++completed; }, {shirt});
    // Stops in the middle of the showing, so a completion is still pending when Cancel is called.
    // The 3 seconds after it outlast what was left of a single item.
    RunSeconds(0.5);
    banner->Cancel();  // the play it belonged to is over
    RunSeconds(3);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(banner->Visible());
    banner->Show([&] { ++completed; }, {shirt});
    // The disabling happens before any frame has run, so the completion is pending here as well.
    banner->GetGameObject()->SetActive(false);
    banner->GetGameObject()->SetActive(true);  // enabling hides without completing
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(banner->Visible());
}

TEST_F(Presentation, TheHintButtonPulsesWhileAskedToAndStaysWhereItIsAfterwards) {
    Load({{{"name", "Hint"}, {"components", {At({0, 0}), {{"type", "HintButton"}}}}}});
    auto* hint = Find<HintButton>();
    hint->Pulsing = true;
    // Both start outside the allowed range of 0.6 to 1.4, so the first frame replaces them with
    // real scales.
    float lowest = 2, highest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        lowest = std::min(lowest, hint->GetTransform().LocalScale().x);
        highest = std::max(highest, hint->GetTransform().LocalScale().x);
    }
    // The first two limits prove that the button moves at all, the next two that it never leaves
    // its range.
    EXPECT_LT(lowest, 0.99f);
    EXPECT_GT(highest, 1.0f);
    EXPECT_GE(lowest, 0.6f);
    EXPECT_LE(highest, 1.4f);
    hint->Pulsing = false;
    // Read right after the flag is cleared: the pulse stops where it is and does not ease back to
    // a scale of one.
    const Vector3 frozen = hint->GetTransform().LocalScale();
    Frames(10);
    EXPECT_EQ(hint->GetTransform().LocalScale(), frozen);
}

// Guiding moves the hand between two points, offset by -1.5 on each axis; pointing holds it above
// a target that may move.
TEST_F(Presentation, TheFingerPointsFromBelowLeftWhileGuidingAndBobsAboveWhilePointing) {
    Load({{{"name", "Guide"},
           {"components", {{{"type", "FingerController"}, {"_finger", {{"ref", "Guide/Hand"}}}}}},
           {"children", {{{"name", "Hand"}}}}},
          {{"name", "Target"}, {"transform", {{"position", {1, 2, 0}}}}}});
    auto* finger = Find<FingerController>();
    const auto* hand = finger->GetGameObject()->GetTransform().Children()[0];
    EXPECT_FALSE(finger->Visible());  // hidden when created
    finger->SetPositionsToMoveGuide({0, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(finger->Visible());
    EXPECT_EQ(finger->AnimationType(), FingerController::AnimationTypes::GuideToMove);
    EXPECT_NEAR(hand->Position().x, -1.5f, 1e-4f);  // the guide starts at the first point
    EXPECT_NEAR(hand->Position().y, -1.5f, 1e-4f);
    EXPECT_NEAR(hand->Position().z, -1.5f, 1e-4f);
    EXPECT_NEAR(hand->EulerZ(), 45, 1e-3f);
    RunSeconds(1.0);  // half of the 2 s cycle: in-out easing puts it half way
    // Asks for the same guide again in the middle of a cycle, as a caller repeating its request
    // would. The motion must carry on: half way from 0 to 4 is 2, less the offset gives 0.5,
    // whereas a restart would put the hand back at -1.5.
    finger->SetPositionsToMoveGuide({0, 0, 0}, {4, 0, 0});
    EXPECT_NEAR(hand->Position().x, 2 - 1.5f, 0.1f);

    Engine::GameObject* target = nullptr;
    for (Engine::GameObject* root : Engine::Scene::Active().Roots()) {
        target = root->Name() == "Target" ? root : target;
    }
    ASSERT_NE(target, nullptr);
    finger->SetTargetToPointAt(target);
    EXPECT_EQ(finger->AnimationType(), FingerController::AnimationTypes::Pointing);
    // Moved after it was handed over, so the checks below pass only if the finger reads the
    // target's position again each frame.
    target->GetTransform().SetPosition({-1, 0, 0});
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        EXPECT_NEAR(hand->Position().x, -1, 1e-4f);  // it follows, straight above
        // The target now stands at y = 0, so the hand's height is the bob itself, between 2 and 3
        // units.
        const float above = hand->Position().y;
        EXPECT_GE(above, 2.0f - 1e-4f);
        EXPECT_LE(above, 3.0f + 1e-4f);
        EXPECT_NEAR(hand->EulerZ(), 270, 1e-3f);  // pointing down
    }
    finger->SetVisibility(false);
    // Hiding also ends the pointing; the type must not keep its old value while nothing is shown.
    EXPECT_EQ(finger->AnimationType(), FingerController::AnimationTypes::None);
}

TEST_F(Presentation, TheBinGrowsInPulsesHarderWhenHoveredAndShrinksAway) {
    Load({{{"name", "Bin"},
           {"active", false},
           {"components",
            {At({0, 0}),
             {{"type", "Image"}},
             {{"type", "DustBin"},
              {"_image", {{"ref", "Bin"}, {"component", "Image"}}},
              {"_iconSprite", "Sprites/UI/icon_dustbin.svg"},
              {"_redIconSprite", "Sprites/UI/icon_dustbin_red.svg"},
              {"_tutorial", {{"ref", "Bin/Tutorial"}}}}}},
           {"children", {{{"name", "Tutorial"}}}}}});
    auto* bin = Find<DustBin>();
    auto* tutorial = bin->GetGameObject()->GetTransform().Children()[0]->GetGameObject();
    auto* image = bin->GetGameObject()->GetComponent<Engine::Image>();
    bin->Hide();  // hidden already: nothing happens
    EXPECT_FALSE(bin->GetGameObject()->ActiveSelf());
    bin->Show();
    // The bin is active now but starts from nothing, so it grows in instead of popping up at full
    // size.
    EXPECT_EQ(bin->GetTransform().LocalScale(), Vector3(0, 0, 0));
    RunSeconds(0.32);
    // The tolerance is wider than for the slides because the pulse may already have begun to move
    // the scale.
    EXPECT_NEAR(bin->GetTransform().LocalScale().x, 1, 0.05f);
    RunSeconds(2);
    EXPECT_GT(bin->GetTransform().LocalScale().x, 0.8f - 0.01f);
    EXPECT_LT(bin->GetTransform().LocalScale().x, 1.6f + 0.01f);
    bin->Highlight = true;
    // The flag is a plain field, so the sprite changes only when the next frame reads it.
    Frames(1);
    EXPECT_EQ(image->Sprite.Path(), "Sprites/UI/icon_dustbin_red.svg");
    // Asked for 5.5 seconds, far longer than the 0.32 seconds run after Hide, so the tutorial
    // could not have ended by itself.
    bin->ShowTutorial(5.5f);
    EXPECT_TRUE(tutorial->ActiveSelf());
    bin->Hide();
    RunSeconds(0.32);
    EXPECT_FALSE(bin->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(tutorial->ActiveSelf());  // hiding the bin cuts the tutorial short
    EXPECT_FALSE(bin->Hovered);
}
