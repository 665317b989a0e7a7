// The SDK's log: every line carries the SDK's prefix, and information and error output can
// be switched off separately.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvel::Utils {

class Logger {
public:
    static inline bool EnableInfos = true;
    static inline bool EnableErrors = true;

    // The most of a document that goes into one line.
    static constexpr std::size_t MaxExcerptBytes = 4096;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    // `text` as it goes into the log: whole when short, else its first MaxExcerptBytes (cut
    // before a split character) and how much was left out, so that a huge document can
    // neither flood the log nor stall the frame that writes it.
    static std::string Excerpt(std::string_view text);
};

}  // namespace corvel::Utils
