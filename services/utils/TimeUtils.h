// Differs on purpose from sdk/utils/TimeUtils.h: 64-bit seconds and timer text for the game.
// Wall-clock seconds and the "mm:ss" / "hh:mm:ss" timer text.
#pragma once

#include <cstdint>
#include <string>

namespace Framework::Utils {

class TimeUtils {
public:
    TimeUtils() = delete;

    // Whole seconds since 1970-01-01 00:00 UTC. 64 bits, so that it stays right after 2038.
    static std::int64_t NowSeconds();
    // Every field has at least two digits; without hours, whole hours are dropped rather than
    // folded into the minutes. Negative seconds are an error and read as zero.
    static std::string TransformSecondsToTimerString(int seconds, bool includeHours);
};

}  // namespace Framework::Utils
