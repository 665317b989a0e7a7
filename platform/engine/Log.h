// The debug log: information and error lines to stderr and <data-dir>/log.txt,
// with an in-memory capture that tests read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Error };

struct LogEntry {
    LogLevel Level;
    std::string Message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // A log file stays below this size; the lines before go to one previous file.
    static constexpr std::uintmax_t DefaultMaxFileBytes = 1000 * 1000;

    // Also append every entry to this file ("info <message>" / "error <message>"); empty stops
    // it. Before a line would take the file to `maxBytes` or more, the file becomes "<path>.1"
    // (replacing the previous one) and a new file starts; a single longer line is cut.
    static void SetFile(const std::string& path, std::uintmax_t maxBytes = DefaultMaxFileBytes);
    // The file entries go to; empty when there is none.
    static const std::string& File();
    // Echo entries to stderr (on by default; the headless tests turn it off to stay quiet).
    static void SetEcho(bool echo);
};

// Records every entry written while it lives; captures nest, each sees everything.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when some entry has exactly this message (and level, when given).
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    size_t Count(std::string_view message) const;
    std::vector<std::string> Messages() const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
