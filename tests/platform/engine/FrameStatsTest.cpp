/*
 * Checks frame-time summaries in two ways: on made-up lists of costs, where the answers can be
 * worked out by hand, and on real frames run through the loop, where they can't. Costs go in as
 * seconds and come out as milliseconds. The second test can therefore check only counts, ordering
 * and keys, and it relies on Start, Stop and Summary sharing one recording.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/FrameStats.h"

using namespace Engine;

namespace {

std::vector<double> Ms(std::initializer_list<double> values) {
    std::vector<double> seconds;
    for (double v : values) {
        seconds.push_back(v / 1000.0);
    }
    return seconds;
}

// n frames costing 1, 2, ..., n ms, in a shuffled order that puts the largest at `maxAt`.
std::vector<double> Ramp(size_t n, size_t maxAt) {
    std::vector<double> seconds;
    for (size_t i = 1; i < n; ++i) {
        // 7919 is prime and shares no factor with n - 1 for the sizes used, so each of 1 to n - 1
        // turns up once. For n = 100 the list opens 99, 98.
        seconds.push_back(static_cast<double>((i * 7919) % (n - 1) + 1) / 1000.0);
    }
    // maxAt counts from 1, like MaxFrame. With maxAt equal to n the insertion point is the end of
    // the list.
    seconds.insert(seconds.begin() + static_cast<long>(maxAt - 1), static_cast<double>(n) / 1000.0);
    return seconds;
}

}  // namespace

TEST(FrameStats, SummariesGiveMedianNearestRankP99AndTheFirstLargestFrame) {
    struct Case {
        const char* Name;
        std::vector<double> Seconds;
        double Median;
        // For the short lists the rank rounds up to the last frame, so P99 equals the maximum:
        // with 3 frames, ceil(2.97) is 3.
        double P99;
        double Max;
        std::uint64_t MaxFrame;
    };
    const Case cases[] = {
        {"one frame", Ms({5.0}), 5.0, 5.0, 5.0, 1},
        {"odd count: the middle one", Ms({3.0, 1.0, 2.0}), 2.0, 3.0, 3.0, 1},
        {"even count: between the middle two", Ms({1.0, 4.0, 2.0, 3.0}), 2.5, 4.0, 4.0, 2},
        {"ties: the first of the largest", Ms({1.0, 9.0, 9.0}), 9.0, 9.0, 9.0, 2},
        // Of 100 frames the 99th smallest; of 101 the 100th (ceil of 0.99 n).
        {"100 frames", Ramp(100, 40), 50.5, 99.0, 100.0, 40},
        {"101 frames", Ramp(101, 101), 51.0, 100.0, 101.0, 101},
        {"200 frames", Ramp(200, 1), 100.5, 198.0, 200.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FrameSummary summary = FrameStats::Summarize(c.Seconds);
        EXPECT_EQ(summary.Frames, c.Seconds.size());
        // Dividing by 1000 and scaling back can lose the last bits, hence a tolerance.
        EXPECT_NEAR(summary.MedianMs, c.Median, 1e-9);
        EXPECT_NEAR(summary.P99Ms, c.P99, 1e-9);
        EXPECT_NEAR(summary.MaxMs, c.Max, 1e-9);
        EXPECT_EQ(summary.MaxFrame, c.MaxFrame);
    }
    const FrameSummary none = FrameStats::Summarize({});
    EXPECT_EQ(none.Frames, 0u);
    // Frames count from 1, so 0 can stand for no frame at all.
    EXPECT_EQ(none.MaxFrame, 0u);
    EXPECT_EQ(none.MaxMs, 0.0);
}

TEST(FrameStats, TheFrameLoopReportsFramesOnlyWhileRecordingAndTheFirstFrameOnce) {
    FrameLoop::RunFrame();
    const std::optional<double> startup = FrameStats::Summary().StartupMs;
    ASSERT_TRUE(startup);
    EXPECT_GT(*startup, 0.0);
    // The first frame ended before this moment, so its time can't exceed the time since the
    // process started.
    EXPECT_LE(*startup, FrameStats::SinceProcessStartMs());

    FrameStats::Start();
    for (int i = 0; i < 5; ++i) {
        FrameLoop::RunFrame();
    }
    FrameStats::Stop();
    // One more frame after Stop, which would make the count 6 if it were recorded.
    FrameLoop::RunFrame();
    const FrameSummary summary = FrameStats::Summary();
    EXPECT_EQ(summary.Frames, 5u) << "only the frames recorded";
    EXPECT_EQ(summary.StartupMs, startup) << "the end of the first frame of the process";
    EXPECT_GE(summary.MaxFrame, 1u);
    EXPECT_LE(summary.MaxFrame, 5u);
    // Real durations differ from run to run, but this ordering holds for any of them.
    EXPECT_LE(summary.MedianMs, summary.P99Ms);
    EXPECT_LE(summary.P99Ms, summary.MaxMs);

    const Json json = summary.ToJson();
    for (const char* key : {"frames", "medianMs", "p99Ms", "maxMs", "maxFrame", "startupMs"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    FrameStats::Start();
    EXPECT_EQ(FrameStats::Summary().Frames, 0u) << "a new recording starts empty";
    FrameStats::Stop();
}
