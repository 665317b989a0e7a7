/*
 * Checks how routines, written as coroutines, are started, resumed and stopped by the component
 * that hosts them. Routine bodies write to a shared trace, mostly with the frame number, so a test
 * can tell both the order of steps and the frame they ran in. Several bodies hold a local whose
 * destructor also writes to the trace, which shows when a coroutine frame is really freed. The
 * fixture makes a fresh host and an empty trace for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class Host : public Component {};

std::vector<std::string> trace;

// Notes its destruction, to see that a stopped routine's locals die.
struct Witness {
    std::string name;
    ~Witness() { trace.push_back(name + " destroyed"); }
};

// With 0 frames it finishes without ever waiting. The label is taken by value, so the coroutine
// frame owns it across the waits.
Routine WaitFrames(int frames, std::string label) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    trace.push_back(label + "@" + std::to_string(Time::FrameCount()));
}

class Routines : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        trace.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

}  // namespace

TEST_F(Routines, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    FrameLoop::RunFrame();  // frame 1
    // The lambda captures nothing: captures would live in the closure, a temporary that is gone
    // before the first resume. What a body needs is passed as a parameter, which the coroutine
    // frame keeps.
    host->StartRoutine([]() -> Routine {
        trace.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        trace.push_back("after-next@" + std::to_string(Time::FrameCount()));
        co_await FixedStep();
        trace.push_back("after-fixed@" + std::to_string(Time::FrameCount()));
    }());
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@1"}));
    Frames(3);
    // Started in frame 1, it moves on one wait per frame, and the last of the three frames finds
    // nothing left to run.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin@1", "after-next@2", "after-fixed@3"}));
}

TEST_F(Routines, SecondsWaitForGameTime) {
    FrameLoop::RunFrame();
    host->StartRoutine([]() -> Routine {
        co_await Seconds(0.5f);
        trace.push_back("half@" + std::to_string(Time::GameTime()));
        co_await Seconds(0.0f);
        trace.push_back("zero waits a frame@" + std::to_string(Time::FrameCount()));
    }());
    // The routine starts at time 0 in frame 1, so half a second is 30 steps later, frame 31. A
    // wait of zero seconds still costs a frame, giving 32.
    FrameLoop::RunFor(1.0);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "half@" + std::to_string(0.5f));  // frame 31 on the 1/60 s clock
    EXPECT_EQ(trace[1], "zero waits a frame@32");
}

TEST_F(Routines, NestedRoutineResumesTheParentTheFrameItEnds) {
    host->StartRoutine([]() -> Routine {
        trace.push_back("parent begins");
        // Started before frame 1, the child's two waits end in frames 1 and 2, and the parent goes
        // on within frame 2.
        co_await Engine::Run(WaitFrames(2, "child done"));
        trace.push_back("parent resumes@" + std::to_string(Time::FrameCount()));
        // A routine can also be awaited directly. This one never waits, so the parent isn't held
        // up and ends in the same frame.
        co_await WaitFrames(0, "empty child");
        trace.push_back("parent ends@" + std::to_string(Time::FrameCount()));
    }());
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begins", "child done@2", "parent resumes@2",
                                               "empty child@2", "parent ends@2"}));
}

TEST_F(Routines, StoppingDestroysTheFramesAndTheirLocalsIncludingNestedOnes) {
    auto handle = host->StartRoutine([]() -> Routine {
        Witness outer{"outer"};
        co_await Engine::Run([]() -> Routine {
            Witness inner{"inner"};
            co_await Seconds(10.0f);
            trace.push_back("never");
        }());
    }());
    Frames(2);
    host->StopRoutine(handle);
    // The locals die within StopRoutine, with no frame in between, and the nested routine goes
    // before the one awaiting it.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner destroyed", "outer destroyed"}));
    Frames(2);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    host->StartRoutine([](Host* self) -> Routine {
        Witness local{"local"};
        co_await NextFrame();
        // The routine is running when it asks to stop, so its frame can't be freed yet; it goes on
        // to the next co_await and is destroyed there.
        self->StopAllRoutines();
        trace.push_back("runs on until the wait");
        co_await NextFrame();
        trace.push_back("never");
    }(host));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"runs on until the wait", "local destroyed"}));
}

TEST_F(Routines, DeactivatingTheHostObjectStopsItsRoutines) {
    host->StartRoutine([]() -> Routine {
        Witness local{"local"};
        while (true) {
            co_await NextFrame();
            trace.push_back("tick");
        }
    }());
    Frames(2);
    host->GetGameObject()->SetActive(false);
    // Deactivation itself ends the routine, before another frame is run.
    EXPECT_EQ(trace.back(), "local destroyed");
    host->GetGameObject()->SetActive(true);
    size_t count = trace.size();
    Frames(2);
    // Switching the object back on doesn't bring the old routine back.
    EXPECT_EQ(trace.size(), count);
}

TEST_F(Routines, ARoutineStartedOnAnInactiveObjectIsRefusedAndNeverRuns) {
    GameObject* parent = GameObject::Create("parent");
    host->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);  // inactive through its parent
    LogCapture log;
    RoutineHandle handle = host->StartRoutine([]() -> Routine {
        Witness local{"local"};
        trace.push_back("ran");
        co_await NextFrame();
        trace.push_back("ran again");
    }());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine not started: parent/host is inactive"));
    parent->SetActive(true);
    Frames(3);
    // Not even "local destroyed" is there: the body was never entered, so its local was never
    // made.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(host->StartRoutine(WaitFrames(1, "active")));
}

TEST_F(Routines, DestroyingTheHostStopsItsRoutines) {
    host->StartRoutine([]() -> Routine {
        Witness local{"local"};
        co_await Seconds(5.0f);
    }());
    Destroy(host->GetGameObject());
    // Destroy is deferred, so it takes a frame for the routine to go with its host.
    FrameLoop::RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"local destroyed"}));
}
