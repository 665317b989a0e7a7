#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace Engine {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    std::unique_ptr<std::ofstream> file;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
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
        std::fprintf(stderr, "%s %.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
    if (state.file) {
        *state.file << tag << ' ' << message << '\n';
        state.file->flush();
    }
    for (LogCapture* capture : state.captures) {
        capture->_entries.push_back({level, std::string(message)});
    }
}

void Log::SetFile(const std::string& path) {
    auto& state = State();
    state.file.reset();
    if (!path.empty()) {
        state.file = std::make_unique<std::ofstream>(path, std::ios::app);
        if (!*state.file) {
            state.file.reset();
        }
    }
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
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

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) {
        out.push_back(e.Message);
    }
    return out;
}

}  // namespace Engine
