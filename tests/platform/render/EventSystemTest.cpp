/*
 * Drives the event system with queued pointer input and checks which graphic is hit and which
 * handlers, clicks, tints and scroll positions follow. Input only takes effect when a frame runs,
 * so the fixture's helpers queue one event and then run one frame; a test that needs two events in
 * the same frame queues them itself. Rectangles are given as lower left corner and size, relative
 * to the parent, and y grows upwards, so nested positions have to be added up to find a point on
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Button.h"
#include "platform/render/EventSystem.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/ScrollRect.h"
#include "platform/render/Text.h"
#include "tests/platform/render/RenderFixture.h"

using namespace Engine;

namespace {

// Writes down every pointer event that reaches its object.
class PointerProbe : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler {
public:
    // Borrowed from the test and written to without a check, so it has to be set before an event
    // can arrive. Probes that share one vector also record the order of events between objects.
    std::vector<std::string>* Calls = nullptr;
    void OnPointerEnter(PointerEventData&) override { Record("enter"); }
    void OnPointerExit(PointerEventData&) override { Record("exit"); }
    void OnPointerClick(PointerEventData&) override { Record("click"); }

private:
    void Record(const char* what) { Calls->push_back(GetGameObject()->Name() + " " + what); }
};

class EventSystemFixture : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas")->GetGameObject();
        // Runs the new objects through the loop once, before a test queries them or sends input.
        Frames(1);
    }

    static void Press(Vector2 at) {
        Input::QueuePointerDown(at);
        Frames(1);
    }
    static void Release(Vector2 at) {
        Input::QueuePointerUp(at);
        Frames(1);
    }
    static void MoveTo(Vector2 at) {
        Input::QueuePointerMove(at);
        Frames(1);
    }
    // Takes two frames, one for the press and one for the release.
    static void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(EventSystemFixture, TheTopTargetIsTheLastDrawnGraphicThatTakesRaycasts) {
    Image* back = MakeImage("Back", canvas, {100, 100}, {400, 400});
    Image* front = MakeImage("Front", canvas, {200, 200}, {400, 400});
    Text* label =
        front->GetGameObject()->AddComponent<Text>();  // a second graphic on the same object
    // With the text disabled the image is the one graphic of Front that can be hit, so the list of
    // hits below has exactly two entries.
    label->SetEnabled(false);
    // Back covers 100 to 500 on both axes and Front 200 to 600, so 300 lies in both, 150 in Back
    // alone and 50 in neither.
    const Vector2 overlap{300, 300};
    const Vector2 backOnly{150, 150};

    EXPECT_EQ(EventSystem::RaycastTop(overlap), front);
    EXPECT_EQ(EventSystem::RaycastTop(backOnly), back);
    EXPECT_EQ(EventSystem::RaycastTop({50, 50}), nullptr);
    // The hits are listed topmost first, the reverse of the order they are drawn in.
    EXPECT_EQ(EventSystem::RaycastAll(overlap), (std::vector<Graphic*>{front, back}));

    // One way to take Front out of the hit test and the way to undo it. The cases share the same
    // object, so Show has to restore it fully before the next case starts.
    struct Case {
        const char* What;
        std::function<void()> Hide;
        std::function<void()> Show;
    };
    const Case cases[] = {
        {"no raycast target", [&] { front->RaycastTarget = false; },
         [&] { front->RaycastTarget = true; }},
        {"disabled", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }},
        {"inactive", [&] { front->GetGameObject()->SetActive(false); },
         [&] { front->GetGameObject()->SetActive(true); }},
        {"collapsed to nothing",
         [&] {
             front->GetTransform().SetLocalScale({0, 0, 0});
         },
         [&] {
             front->GetTransform().SetLocalScale({1, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Hide();
        EXPECT_EQ(EventSystem::RaycastTop(overlap), back);
        c.Show();
        EXPECT_EQ(EventSystem::RaycastTop(overlap), front);
    }

    // A canvas that sorts lower lies beneath, wherever it is in the hierarchy.
    Canvas* under = MakeCanvas("Under");
    // The full-screen image below would cover everything if the later canvas won. At -1 it is
    // found only where nothing else is, as at (50, 50), which hit nothing before.
    under->SortingOrder = -1;
    MakeImage("UnderImage", under->GetGameObject(), {0, 0}, {1080, 1920});
    EXPECT_EQ(EventSystem::RaycastTop(overlap), front);
    EXPECT_EQ(EventSystem::RaycastTop({50, 50})->GetGameObject()->Name(), "UnderImage");

    // Masks clip hits as well as drawing.
    back->GetGameObject()->AddComponent<RectMask2D>();
    // Back starts at (100, 100), so Clipped spans x 400 to 800 and y 100 to 200, while the mask
    // ends at x 500. The point at x 450 is inside both; the one at 750 is inside Clipped but cut
    // off by the mask. Both have y 150, below Front.
    Image* clipped = MakeImage("Clipped", back->GetGameObject(), {300, 0}, {400, 100});
    EXPECT_EQ(EventSystem::RaycastTop({150 + 300, 150}), clipped) << "inside the mask";
    EXPECT_NE(EventSystem::RaycastTop({100 + 650, 150}), clipped) << "outside the mask";
}

TEST_F(EventSystemFixture, AButtonClicksOnDownAndUpOnItselfWhileInteractable) {
    Image* image = MakeImage("Play", canvas, {100, 100}, {400, 200});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    // A label over the button that takes raycasts but handles nothing passes the click on.
    MakeImage("Label", image->GetGameObject(), {50, 50}, {100, 50});

    Tap({300, 200});
    EXPECT_EQ(clicks, 1);
    // The label covers x 150 to 250 and y 150 to 200, so this tap lands on it, and the earlier one
    // at (300, 200) hit the button's own image.
    Tap({160, 170});  // on the label
    EXPECT_EQ(clicks, 2);
    Press({300, 200});
    Release({900, 900});
    EXPECT_EQ(clicks, 2) << "released elsewhere";
    Press({900, 900});
    Release({300, 200});
    EXPECT_EQ(clicks, 2) << "pressed elsewhere";

    // Queued directly, because Press and Release would each run a frame of their own.
    Input::QueuePointerDown({300, 200});
    Input::QueuePointerUp({300, 200});
    Frames(1);
    EXPECT_EQ(clicks, 3) << "down and up within one frame";

    button->Interactable = false;
    Tap({300, 200});
    EXPECT_EQ(clicks, 3);
    // Gives the tint time to arrive, as it is compared for exact equality.
    Frames(10);
    EXPECT_EQ(image->StateTint, button->DisabledColor);
}

TEST_F(EventSystemFixture, PressedButtonsDarkenAndHoveredOnesLighten) {
    Image* image = MakeImage("Play", canvas, {100, 100}, {400, 200});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    MoveTo({300, 200});
    Frames(10);
    EXPECT_EQ(image->StateTint, button->HighlightedColor);
    // The pointer is still over the button here, so the pressed colour has to win over the
    // highlighted one.
    Press({300, 200});
    Frames(10);
    EXPECT_EQ(image->StateTint, button->PressedColor);
    Release({300, 200});
    MoveTo({900, 900});
    Frames(10);
    EXPECT_EQ(image->StateTint, button->NormalColor);
}

TEST_F(EventSystemFixture, EnterAndExitFollowThePointerAcrossParentsAndChildren) {
    std::vector<std::string> calls;
    Image* panel = MakeImage("Panel", canvas, {100, 100}, {600, 600});
    panel->GetGameObject()->AddComponent<PointerProbe>()->Calls = &calls;
    Image* icon = MakeImage("Icon", panel->GetGameObject(), {100, 100}, {100, 100});
    icon->GetGameObject()->AddComponent<PointerProbe>()->Calls = &calls;

    // The panel covers 100 to 700 and the icon 200 to 300, so the moves go onto the panel, onto
    // the icon, back to the panel alone, and off both. The exact list also rules out a second
    // enter for the panel when the icon is left.
    MoveTo({150, 150});
    MoveTo({250, 250});  // onto the child: the panel is still under the pointer
    MoveTo({150, 150});
    MoveTo({900, 900});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Panel enter", "Icon enter", "Icon exit", "Panel exit"}));
}

TEST_F(EventSystemFixture, PointerOverUiHoldsForThePrimaryPointerAndForTouchesByFinger) {
    MakeImage("Panel", canvas, {100, 100}, {300, 300});
    MakeImage("Decoration", canvas, {600, 600}, {300, 300})->RaycastTarget = false;
    MoveTo({200, 200});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0)) << "no finger is down";
    Press({200, 200});
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    // The decoration covers 600 to 900, so the pointer ends on a visible graphic and still counts
    // as not over the UI.
    Release({700, 700});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "over a graphic that takes no raycasts";
}

TEST_F(EventSystemFixture, DraggingAScrollViewScrollsItsContentAndCancelsTheClick) {
    RectTransform* viewport = MakeRect("Viewport", canvas, {0, 400}, {1080, 1000});
    // Gives the viewport a graphic to hit, so a drag can start where no item of the content lies.
    viewport->GetGameObject()->AddComponent<Image>();
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
    // Clamped and without inertia, the content moves by exactly the pointer's travel and stops
    // with it, so positions can be compared as plain numbers.
    scroll->MovementType = MovementType::Clamped;
    scroll->Inertia = false;
    GameObject* content = GameObject::Create("Content", viewport->GetGameObject());
    auto* rect = content->AddComponent<RectTransform>();
    // Anchored to the viewport's top edge at y 1400 with its pivot at the top, the 3000 px content
    // reaches down to -1600. A level at 2700 in it is therefore at 1100 to 1300 on screen, with
    // its centre at (250, 1200).
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 3000.0f});
    scroll->Content = rect;
    Image* level = MakeImage("Level", content, {100, 2700}, {300, 200});
    int clicks = 0;
    level->GetGameObject()->AddComponent<Button>()->OnClick += [&] { ++clicks; };

    Tap({250, 1200});
    EXPECT_EQ(clicks, 1);
    Press({250, 1200});
    for (int step = 1; step <= 5; ++step) {
        // Five steps of 40 px end at 1400. The level moves along, so the pointer is over it at the
        // release too, and it is the drag that cancels the click, not leaving the button.
        MoveTo({250.0f, 1200.0f + 40.0f * static_cast<float>(step)});
    }
    Release({250, 1400});
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_NEAR(rect->AnchoredPosition().y, 200.0f, 1e-3f)
        << "the content follows the pointer from the press";

    // Dragging down past the top stops at the top when clamped.
    Press({500, 900});
    // The drag goes 400 px down, but the content is only 200 px from its top position.
    MoveTo({500, 700});
    MoveTo({500, 500});
    Release({500, 500});
    EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 1e-3f);

    EventSystem::QueueScroll(-2.0f);  // two notches towards the user: further down the list
    // The move runs the frame in which the queued scroll is handled, with the pointer inside the
    // viewport.
    MoveTo({500, 900});
    EXPECT_NEAR(rect->AnchoredPosition().y, 2.0f * scroll->ScrollSensitivity, 1e-3f);
}
