/*
 * Checks that a number of seconds turns into timer text, that negative input falls back to zero
 * with an error in the log, and that the current time in seconds agrees with the system clock.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/engine/Log.h"
#include "services/utils/TimeUtils.h"

using Framework::Utils::TimeUtils;

TEST(TimeUtils, TimerTextPadsFieldsAndDropsHoursWhenAskedTo) {
    struct Case {
        int seconds;
        bool includeHours;
        const char* text;
    };
    // 3725 is 1 h 2 min 5 s. Without hours the hour part is dropped rather than added to the
    // minutes, so 3600 reads 00:00.
    const Case cases[] = {
        {3725, true, "01:02:05"},    {3725, false, "02:05"},      {59, false, "00:59"},
        {0, true, "00:00:00"},       {0, false, "00:00"},         {3600, false, "00:00"},
        {360000, true, "100:00:00"}, {443461, true, "123:11:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::TransformSecondsToTimerString(c.seconds, c.includeHours), c.text)
            << c.seconds << (c.includeHours ? " with hours" : "");
    }
}

TEST(TimeUtils, NegativeSecondsReadAsZeroWithAnError) {
    Engine::Log::SetEcho(false);
    Engine::LogCapture log;
    EXPECT_EQ(TimeUtils::TransformSecondsToTimerString(-5, true), "00:00:00");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "TransformSecondsToTimerString: negative seconds"));
}

TEST(TimeUtils, NowSecondsIsUnixTime) {
    // Clock readings on both sides bound the call, so a second ticking over in between cannot fail
    // the test.
    std::int64_t before = std::time(nullptr);
    std::int64_t now = TimeUtils::NowSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)));
}
