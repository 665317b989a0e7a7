// Differs on purpose from services/utils/TimeUtils.h: 32-bit stamps that clamp at their ends.
// Unix time in whole seconds, the unit of the configuration's validity stamps.
#pragma once

#include <chrono>
#include <cstdint>

namespace corvel::Utils {

class TimeUtils {
public:
    static std::int32_t NowSeconds();
    // Seconds since 1970-01-01 00:00:00 UTC with the fraction dropped; times past the 32-bit
    // range read as its end rather than wrapping round to a date long ago.
    static std::int32_t ToUnixSeconds(std::chrono::system_clock::time_point time);
};

}  // namespace corvel::Utils
