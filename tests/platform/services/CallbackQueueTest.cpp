/*
 * Checks the queue that hands callbacks to later frames, and the pause event of the application. A
 * callback is posted with an owner and a delay, runs from the frame loop and never inside Post,
 * and can be dropped through its owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/Application.h"
#include "platform/services/CallbackQueue.h"
#include "tests/platform/services/ServicesFixture.h"

using Engine::Services::CallbackQueue;

namespace {

class Callbacks : public Testing::ServicesFixture {
protected:
    void TearDown() override {
        // The callbacks hold references to locals of the test body, so one left waiting must not
        // run after the test has ended.
        CallbackQueue::Cancel(this);
        ServicesFixture::TearDown();
    }
};

}  // namespace

TEST_F(Callbacks, ArriveOnALaterFrameOnceTheirDelayHasPassed) {
    std::vector<int> arrived;
    CallbackQueue::Post(this, 0.0f, [&] { arrived.push_back(1); });
    CallbackQueue::Post(this, 0.25f, [&] { arrived.push_back(2); });
    EXPECT_TRUE(arrived.empty()) << "never inside the call that posted";
    Frames(1);
    EXPECT_EQ(arrived, std::vector<int>({1}));
    Frames(14);  // game time 0.233
    EXPECT_EQ(arrived, std::vector<int>({1}));
    // The 16th frame is at 15/60 = 0.25 s: a delay counts as passed when the time equals it.
    Frames(1);  // 0.25
    EXPECT_EQ(arrived, std::vector<int>({1, 2}));
}

TEST_F(Callbacks, ACallbackPostingAgainWaitsForTheNextFrameAndCancelDropsAnOwnersCallbacks) {
    int outer = 0;
    int inner = 0;
    int other = 0;
    CallbackQueue::Post(this, 0.0f, [&] {
        ++outer;
        CallbackQueue::Post(this, 0.0f, [&] { ++inner; });
    });
    // The address of a local serves as a second owner, apart from the fixture.
    CallbackQueue::Post(&other, 0.0f, [&] { ++other; });
    Frames(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    CallbackQueue::Post(&other, 0.0f, [&] { ++other; });
    // Only this owner's callback goes: the inner one, posted by the fixture, still arrives on the
    // next frame, and the count of the other stays at 1.
    CallbackQueue::Cancel(&other);
    Frames(1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(CallbackQueue::Pending(), 0u);
}

TEST_F(Callbacks, ApplicationPauseIsRaisedOnlyWhenTheStateChanges) {
    std::vector<bool> raised;
    Engine::Application::OnPause += [&](bool paused) { raised.push_back(paused); };
    // The application starts unpaused, so this call raises nothing; of the four calls only the
    // second and the last change the state.
    Engine::Application::SetPaused(false);
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(raised, std::vector<bool>({true, false}));
}
