// The SDK's log: every line carries the SDK's prefix, and information and error output can
// be switched off separately.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

    // A line kept to be written later.
    struct Line {
        bool IsError = false;
        std::string Message;
    };
    // While one lives, what the SDK logs on this thread is kept in it instead of written:
    // work done away from the main loop keeps its lines, and the main loop writes them, in
    // order, once the result is in.
    class Deferred {
    public:
        Deferred();
        ~Deferred();
        Deferred(const Deferred&) = delete;
        Deferred& operator=(const Deferred&) = delete;

        std::vector<Line> Take() { return std::move(_lines); }

    private:
        friend class Logger;
        std::vector<Line> _lines;
        Deferred* _outer;
    };
    // Writes kept lines as Info and Error do, under the switches as they are now.
    static void Write(const std::vector<Line>& lines);
};

}  // namespace corvel::Utils
