#include "sdk/utils/TimeUtils.h"

#include <algorithm>
#include <limits>

namespace corvel::Utils {

std::int32_t TimeUtils::NowSeconds() {
    return ToUnixSeconds(std::chrono::system_clock::now());
}

std::int32_t TimeUtils::ToUnixSeconds(std::chrono::system_clock::time_point time) {
    // The system clock counts from the Unix epoch in UTC; the cast truncates toward zero.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return static_cast<std::int32_t>(
        std::clamp<long long>(seconds, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace corvel::Utils
