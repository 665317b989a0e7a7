#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

using namespace Engine;

TEST(Event, HandlersRunInOrderAndOneAddedWhileRaisingWaitsForTheNextRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Invoke(1);  // the do-nothing handler
    auto first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 2) {
            event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
        }
    });
    event += [&](int v) { calls.push_back("second " + std::to_string(v)); };
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2"}));
    calls.clear();
    event.Remove(first);
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 3", "late 3"}));
    event.Reset();
    calls.clear();
    event.Invoke(4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(Random, RangesKeepTheirBoundsAndTheSameSeedRepeats) {
    Random::InitState(1234);
    bool sawLow = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(2.0f, -1.0f);  // either end may be the larger
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        sawLow = sawLow || v == 0;
    }
    EXPECT_TRUE(sawLow);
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
        float diff = std::fabs(Mathf::DeltaAngle(z, expected[i]));
        EXPECT_LT(diff, 1e-3f) << angles[i];
        EXPECT_GE(z, 0.0f);
        EXPECT_LT(z, 360.0f);
    }
    Vector3 rotated = Quaternion::EulerZ(90.0f) * Vector3{1, 0, 0};
    EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
}
