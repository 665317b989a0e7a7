/*
 * Splits seconds into clock fields by integer division, clamping negatives first so that no field
 * gets a minus sign.
 */
#include "services/utils/TimeUtils.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/Log.h"

namespace Framework::Utils {

std::int64_t TimeUtils::NowSeconds() {
    using namespace std::chrono;
    // The system clock counts from the Unix epoch in UTC; the cast drops the fraction.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string TimeUtils::TransformSecondsToTimerString(int seconds, bool includeHours) {
    if (seconds < 0) {
        Engine::Log::Error("TransformSecondsToTimerString: negative seconds");
        seconds = 0;
    }
    // 3725 gives 1 hour, rest 125, so 2 minutes and 5 seconds: "01:02:05", or "02:05" without
    // hours.
    int hours = seconds / 3600;
    int rest = seconds % 3600;
    int minutes = rest / 60;
    int secs = rest % 60;
    // The largest int gives "596523:14:07", 12 characters plus the terminator, so it fits.
    char text[32];
    if (includeHours) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    }
    return text;
}

}  // namespace Framework::Utils
