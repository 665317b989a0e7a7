// `--stats FILE`: what the frames of a run cost, written at exit.
#include <gtest/gtest.h>

#include "tests/e2e/ProgramFixture.h"

namespace E2e {
namespace {

// Runs the program with --stats and checks the JSON it writes at exit, once for a normal run and
// once for a run without frames. The second test also covers a path that cannot be written and an
// option without its value.
class FrameStatsRun : public ProgramTest {};

TEST_F(FrameStatsRun, AHeadlessRunWritesItsFrameCountCostsAndStartUpTime) {
    const auto statsFile = Work() / "stats.json";
    const ProcessResult run = RunGame({"--seconds", "1", "--stats", statsFile.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json stats = ReadJson(statsFile);
    ASSERT_TRUE(stats.is_object()) << "no statistics written";
    // Frames at 0, 1/60, ..., 1 s of game time.
    EXPECT_EQ(stats["frames"], 61);
    const double median = stats["medianMs"].get<double>();
    const double p99 = stats["p99Ms"].get<double>();
    const double max = stats["maxMs"].get<double>();
    // Timings differ from machine to machine, so only their order is checked, not their size.
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
    // The slowest frame is numbered from 1, so with 61 frames both 1 and 61 are valid and 0 is
    // not.
    EXPECT_GE(stats["maxFrame"].get<int>(), 1);
    EXPECT_LE(stats["maxFrame"].get<int>(), 61);
    EXPECT_GT(stats["startupMs"].get<double>(), 0.0);
}

TEST_F(FrameStatsRun, ARunWithoutFramesHasNoStartUpTimeAndAnUnwritableFileFails) {
    const auto statsFile = Work() / "stats.json";
    // Zero seconds means no frame at all, not even the one at time 0 that a longer run counts.
    ASSERT_EQ(RunGame({"--seconds", "0", "--stats", statsFile.string()}).ExitCode, 0);
    const Json stats = ReadJson(statsFile);
    ASSERT_TRUE(stats.is_object());
    EXPECT_EQ(stats["frames"], 0);
    EXPECT_TRUE(stats["startupMs"].is_null()) << "no frame has ended";

    // The parent folder does not exist, so the file cannot be opened there.
    const auto unwritable = Work() / "no-such-folder" / "stats.json";
    const ProcessResult run = RunGame({"--seconds", "0", "--stats", unwritable.string()});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find("cannot write " + unwritable.string()), std::string::npos)
        << run.Stderr;
    EXPECT_NE(RunGame({"--stats"}).Stderr.find("--stats needs a value"), std::string::npos);
}

}  // namespace
}  // namespace E2e
