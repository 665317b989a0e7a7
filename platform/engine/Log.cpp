/*
 * Sends each entry to stderr, to an optional size-bounded file and to the live captures, in that
 * order. Log::Write is the common way in, and all settings sit in one shared LogState, where a
 * non-null stream means that file output is on. A line is measured before it is written, so that
 * rotation happens ahead of the write that would reach the limit. Captures enter and leave the
 * shared list with their own lifetime, which lets it hold bare pointers.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    std::unique_ptr<std::ofstream> file;
    std::string path;
    std::uintmax_t size = 0;  // bytes in the current file
    std::uintmax_t maxBytes = Log::DefaultMaxFileBytes;
    bool echo = true;
};

// Built on first call, so code running during static initialization in another source file finds
// it ready.
LogState& State() {
    static LogState state;
    return state;
}

// Captures belong to whoever made them and stay; the file and the echo go back to a launch's.
[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Log", [] {
        // The default argument also puts the size limit back to DefaultMaxFileBytes.
        Log::SetFile("");
        Log::SetEcho(true);
    });

void OpenFile(LogState& state) {
    state.file = std::make_unique<std::ofstream>(state.path, std::ios::app);
    // A stream that failed to open is dropped, so later checks of the pointer alone tell whether
    // file output works.
    if (!*state.file) {
        state.file.reset();
        return;
    }
    std::error_code ec;
    // Append mode keeps what is already there, so counting starts from the size on disk rather
    // than zero.
    state.size = std::filesystem::file_size(state.path, ec);
    if (ec) {
        state.size = 0;
    }
}

// The current file becomes the previous one (replacing it) and a fresh file starts.
void Rotate(LogState& state) {
    // Closed before the rename, because some platforms refuse to rename an open file and elsewhere
    // the stream would keep writing to the renamed one.
    state.file.reset();
    std::error_code ec;
    std::filesystem::rename(state.path, state.path + ".1", ec);
    if (ec) {
        std::filesystem::remove(state.path, ec);  // never let the log grow without end
    }
    OpenFile(state);
}

void WriteToFile(LogState& state, std::string_view tag, std::string_view message) {
    // A line longer than the whole file may be is cut, so that the file keeps its bound.
    const std::string_view cutMark = " [cut]";
    const std::uintmax_t overhead = tag.size() + 2;  // space and line end
    std::string_view text = message;
    bool cut = false;
    if (overhead + text.size() >= state.maxBytes) {
        // With a limit of 100 and the tag "error", overhead is 7 and the mark 6, leaving room for
        // 86; the line then takes 99 bytes, one below the limit. The comparison comes first
        // because the unsigned subtraction would wrap around for a tiny limit.
        const std::uintmax_t room = state.maxBytes > overhead + cutMark.size() + 1
                                        ? state.maxBytes - overhead - cutMark.size() - 1
                                        : 0;
        text = text.substr(0, static_cast<size_t>(room));
        cut = true;
    }
    const std::uintmax_t lineBytes = overhead + text.size() + (cut ? cutMark.size() : 0);
    // With 90 bytes written and a limit of 100, a 9-byte line still fits but a 10-byte line
    // rotates.
    if (state.size + lineBytes >= state.maxBytes) {
        Rotate(state);
        // Reopening can fail; the line then misses the file, but Write still passes it to the
        // captures.
        if (!state.file) {
            return;
        }
    }
    *state.file << tag << ' ' << text << (cut ? cutMark : std::string_view()) << '\n';
    state.file->flush();
    state.size += lineBytes;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    const char* tag = level == LogLevel::Info ? "info" : "error";
    if (state.echo) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "%s %.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
    if (state.file) {
        WriteToFile(state, tag, message);
    }
    for (LogCapture* capture : state.captures) {
        capture->_entries.push_back({level, std::string(message)});
    }
}

void Log::SetFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& state = State();
    state.file.reset();
    state.path = path;
    state.maxBytes = maxBytes;
    state.size = 0;
    if (!path.empty()) {
        OpenFile(state);
    }
}

const std::string& Log::File() {
    return State().path;
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removes this pointer wherever it stands, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view message) const {
    return Count(message) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.Level == level && e.Message == message; });
}

size_t LogCapture::Count(std::string_view message) const {
    return static_cast<size_t>(std::count_if(
        _entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.Message == message; }));
}

// Returns copies in the order written, which stay valid after Clear or the end of the capture.
std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) {
        out.push_back(e.Message);
    }
    return out;
}

}  // namespace Engine
