// The SDK's log: every line carries the SDK's prefix, and information and error output can
// be switched off separately.
#pragma once

#include <string_view>

namespace corvel::Utils {

class Logger {
public:
    static inline bool EnableInfos = true;
    static inline bool EnableErrors = true;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace corvel::Utils
