/*
 * Checks events, log file rotation, random ranges, angle maths and the order of state resets
 * through their public calls. The event and reset tests have handlers append to a local vector, so
 * what ran, and in which order, is compared in one go. Log, Random and ProcessState are reached
 * through static calls whose effects last beyond a test, so the tests seed, redirect or replace
 * that state themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"

using namespace Engine;

TEST(Event, HandlersRunInOrderAndOneAddedWhileRaisingWaitsForTheNextRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Invoke(1);  // the do-nothing handler
    auto first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 2) {
            // Only the raise of 2 adds this handler. It joins the end of the list behind "second",
            // so the raise of 3 gives "second 3" and then "late 3".
            event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
        }
    });
    event += [&](int v) { calls.push_back("second " + std::to_string(v)); };
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2"}));
    calls.clear();
    // Removal needs the token that Add returned; the handler added with += above is kept without
    // one.
    event.Remove(first);
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 3", "late 3"}));
    event.Reset();
    calls.clear();
    event.Invoke(4);
    EXPECT_TRUE(calls.empty());
    // The count includes the do-nothing handler, so an event with nothing registered reports 1,
    // not 0.
    EXPECT_EQ(event.HandlerCount(), 1u);
}

// Three handlers A, B, C; the first one to run changes the list. What runs in that raise and
// in the next one shows whether the raise read handlers that were already gone.
TEST(Event, ChangesMadeByAHandlerDuringTheRaiseAreSafe) {
    struct Case {
        const char* change;
        std::vector<std::string> thisRaise;
        std::vector<std::string> nextRaise;
    };
    // Removal counts at once and adding waits: "remove later" drops B from the raise already
    // running, while "add" lets D run only in the next one. A handler that removes itself still
    // lets B and C run after it.
    const std::vector<Case> cases = {
        {"remove later", {"A", "C"}, {"A", "C"}},
        {"remove self", {"A", "B", "C"}, {"B", "C"}},
        {"remove every one", {"A"}, {}},
        {"reset", {"A"}, {}},
        {"reset and add", {"A"}, {"D"}},
        {"add", {"A", "B", "C"}, {"A", "B", "C", "D"}},
        {"add and remove it", {"A", "B", "C"}, {"B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Event<> event;
        std::vector<std::string> calls;
        const std::string change = c.change;
        // Declared before onA because it captures them by reference. They get their real values
        // from Add below, before the first raise reads them.
        Event<>::Token a = 0, b = 0, cToken = 0;
        // Limits the change to the first raise, so the second raise shows its result instead of
        // changing the list again.
        bool changed = false;
        auto onA = [&] {
            calls.push_back("A");
            if (changed) {
                return;
            }
            changed = true;
            // D can run after onA has returned, so it may refer only to things that outlive onA,
            // such as calls.
            auto d = [&] { calls.push_back("D"); };
            if (change == "remove later") {
                event.Remove(b);
            } else if (change == "remove self") {
                event.Remove(a);
            } else if (change == "remove every one") {
                event.Remove(a);
                event.Remove(b);
                event.Remove(cToken);
            } else if (change == "reset") {
                event.Reset();
            } else if (change == "reset and add") {
                event.Reset();
                event.Add(d);
            } else if (change == "add") {
                event.Add(d);
            } else if (change == "add and remove it") {
                // D is gone before any raise can reach it. A removes itself too, which leaves B
                // and C for the next raise.
                event.Remove(event.Add(d));
                event.Remove(a);
            }
        };
        a = event.Add(onA);
        b = event.Add([&] { calls.push_back("B"); });
        cToken = event.Add([&] { calls.push_back("C"); });
        event.Invoke();
        EXPECT_EQ(calls, c.thisRaise);
        calls.clear();
        event.Invoke();
        EXPECT_EQ(calls, c.nextRaise);
    }
}

TEST(Event, AHandlerThatResetsTheEventDuringANestedRaiseLeavesOnlyTheDoNothingHandler) {
    Event<int> event;
    std::vector<int> calls;
    event.Add([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            event.Invoke(1);
            event.Reset();
        }
    });
    event.Add([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    // The outer raise records 0, the nested one records 1 and 11, and then Reset drops the second
    // handler before the outer raise reaches it, so 10 is missing.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(event.HandlerCount(), 1u);
    calls.clear();
    event.Invoke(0);
    EXPECT_TRUE(calls.empty());
}

namespace {

// Binary mode keeps the bytes as they are on disk, so the size of the result can be held against
// the log's limit. A file that cannot be opened reads as an empty string.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(LogFile, StaysUnderItsLimitWithOnePreviousFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("log-rotation-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "log.txt";
    // A file left over from an earlier launch, already at the limit.
    std::ofstream(file) << std::string(90, 'x') << "\n";
    Log::SetEcho(false);
    Log::SetFile(file.string(), 100);
    for (int i = 0; i < 40; ++i) {
        Log::Info("line " + std::to_string(i));  // 12 or 13 bytes each
        ASSERT_LT(std::filesystem::file_size(file), 100u);
    }
    // One line longer than the whole limit has to be shortened and marked. "info after" then no
    // longer fits beside it, which moves the cut line into log.txt.1.
    Log::Error(std::string(500, 'y'));
    Log::Info("after");
    Log::SetFile("");
    Log::SetEcho(true);

    EXPECT_EQ(ReadWhole(file), "info after\n");
    const std::string previous = ReadWhole(dir / "log.txt.1");
    EXPECT_LT(previous.size(), 100u);
    // rfind with position 0 can match only at the start, so the cut line must be the first thing
    // in the previous file.
    EXPECT_EQ(previous.rfind("error yyyy", 0), 0u) << previous;
    EXPECT_NE(previous.find(" [cut]\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt.2"));
}

TEST(Random, RangesKeepTheirBoundsAndTheSameSeedRepeats) {
    Random::InitState(1234);
    bool sawLow = false;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is left out for integers, while the float version below may return
        // either end.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(2.0f, -1.0f);  // either end may be the larger
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        sawLow = sawLow || v == 0;
    }
    EXPECT_TRUE(sawLow);
    // With equal bounds the integer version returns that bound, although its upper end is
    // otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);

    Random::InitState(1003);
    std::vector<int> a;
    for (int i = 0; i < 8; ++i) {
        a.push_back(Random::Range(0, 1000));
    }
    Random::InitState(1003);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
    }
}

TEST(Math, EulerZRoundTripsInTheZeroTo360Range) {
    const float angles[] = {0.0f, 45.0f, 90.0f, 179.0f, 270.0f, -90.0f, 359.5f, 720.0f};
    const float expected[] = {0.0f, 45.0f, 90.0f, 179.0f, 270.0f, 270.0f, 359.5f, 0.0f};
    for (size_t i = 0; i < std::size(angles); ++i) {
        float z = Quaternion::EulerZ(angles[i]).EulerZ();
        // DeltaAngle compares around the circle, so a result of 359.9999 is close to an expected
        // 0. The range is therefore checked separately below.
        float diff = std::fabs(Mathf::DeltaAngle(z, expected[i]));
        EXPECT_LT(diff, 1e-3f) << angles[i];
        EXPECT_GE(z, 0.0f);
        EXPECT_LT(z, 360.0f);
    }
    Vector3 rotated = Quaternion::EulerZ(90.0f) * Vector3{1, 0, 0};
    EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
    // The short way from 350 to 10 leads through 0 and is 20 degrees, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
}

TEST(ProcessStateOrder, ObjectsResetFirstThenTheSdkThenTheRestEachByName) {
    std::vector<std::string> order;
    // The name is captured by value because the returned handler outlives this call; order is
    // captured by reference and must outlive every reset that runs the handler.
    auto note = [&order](std::string name) { return [&order, name] { order.push_back(name); }; };
    // Registered out of order on purpose; a second registration of a name replaces the first.
    ProcessState::Register(StateScope::Process, "Test.B", note("never"));
    ProcessState::Register(StateScope::Process, "Test.B", note("process B"));
    ProcessState::Register(StateScope::Process, "Test.A", note("process A"));
    ProcessState::Register(StateScope::Sdk, "Test.Sdk", note("sdk"));
    ProcessState::Register(StateScope::Objects, "Test.Objects", note("objects"));

    // Scope decides first and name second: A was registered after B in the same scope and still
    // runs before it.
    ProcessState::ResetAll();
    EXPECT_EQ(order, (std::vector<std::string>{"objects", "sdk", "process A", "process B"}));

    order.clear();
    ProcessState::Reset(StateScope::Sdk);
    EXPECT_EQ(order, (std::vector<std::string>{"sdk"}));

    // The test's owners go quiet again for the tests after this one.
    for (const char* name : {"Test.A", "Test.B"}) {
        // The handlers above refer to the local vector, which ends with this test. Empty ones take
        // their place so that a later reset does not write to it.
        ProcessState::Register(StateScope::Process, name, [] {});
    }
    ProcessState::Register(StateScope::Sdk, "Test.Sdk", [] {});
    ProcessState::Register(StateScope::Objects, "Test.Objects", [] {});
}
