/*
 * Checks when UIExtensions::IsPointerOverUI counts a pointer as being over a control. Each test
 * queues pointer events at chosen screen points, lets one frame handle them and only then reads
 * the answer.
 */
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "tests/ui/UIFixture.h"
#include "ui/UIExtensions.h"

using Utils::UIExtensions;

namespace {

// A canvas with one 200 x 200 panel in the middle of the screen; the rest is board.
class PointerOverUI : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Load(Json::array({Master(
            "Screens",
            Json::array({Canvas("A", Json::array({Element("Panel", {{"type", "UIButton"}})}))}))}));
        MasterAt("Screens")->Show("A");
        Frames(2);
    }
    // The reference resolution equals the screen size, so canvas units are pixels here. The panel
    // covers x 440 to 640 and y 860 to 1060, and y 200 is well outside it.
    static constexpr Engine::Vector2 Board{540.0f, 200.0f};
};

}  // namespace

TEST_F(PointerOverUI, APressCountsOnlyInTheFrameItBeginsOverAControl) {
    struct Case {
        const char* What;
        Engine::Vector2 Down;
        Engine::Vector2 MoveTo;
        bool AtDown;
        bool WhileMoving;
    };
    const Case cases[] = {
        {"a press that starts on the control", ScreenCentre, ScreenCentre, true, false},
        {"a press on the board dragged over the control", Board, ScreenCentre, false, false},
        {"a press on the board", Board, Board, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Engine::Input::QueuePointerDown(c.Down);
        Frames(1);
        EXPECT_EQ(UIExtensions::IsPointerOverUI(), c.AtDown);
        // In the first row the move goes to the same point as the press, yet the answer must still
        // turn false.
        Engine::Input::QueuePointerMove(c.MoveTo);
        Frames(1);
        EXPECT_EQ(UIExtensions::IsPointerOverUI(), c.WhileMoving)
            << "a touch that is already moving does not count";
        // The release ends the row's touch, since all rows share one engine and the next one must
        // begin with a press.
        Engine::Input::QueuePointerUp(c.MoveTo);
        Frames(1);
    }
}

TEST_F(PointerOverUI, AHoveringPointerCountsOverAControlOnly) {
    Engine::Input::QueuePointerMove(ScreenCentre);
    Frames(1);
    EXPECT_TRUE(UIExtensions::IsPointerOverUI());
    Engine::Input::QueuePointerMove(Board);
    Frames(1);
    EXPECT_FALSE(UIExtensions::IsPointerOverUI());
}
