/*
 * Routes each line either to the engine log or, while a Deferred lives on the calling thread, into
 * that object's list. The switches and the prefix are applied only on the way to the engine log,
 * so a kept line is judged when it is written.
 */
#include "sdk/utils/Logger.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/CorvelSettings.h"

namespace corvel::Utils {
namespace {

thread_local Logger::Deferred* deferred = nullptr;

std::string Prefixed(std::string_view message) {
    std::string line = CorvelSettings::LoggerPrefix;
    line += ' ';
    line += message;
    return line;
}

}  // namespace

// Remembers the enclosing Deferred, so nested ones form a stack and must end in reverse order, on
// the thread that made them.
Logger::Deferred::Deferred() : _outer(deferred) {
    deferred = this;
}

Logger::Deferred::~Deferred() {
    deferred = _outer;
}

void Logger::Write(const std::vector<Line>& lines) {
    for (const auto& line : lines) {
        if (line.IsError) {
            Error(line.Message);
        } else {
            Info(line.Message);
        }
    }
}

void Logger::Info(std::string_view message) {
    if (deferred != nullptr) {
        deferred->_lines.push_back({false, std::string(message)});
    } else if (EnableInfos) {
        Engine::Log::Info(Prefixed(message));
    }
}

void Logger::Error(std::string_view message) {
    if (deferred != nullptr) {
        deferred->_lines.push_back({true, std::string(message)});
    } else if (EnableErrors) {
        Engine::Log::Error(Prefixed(message));
    }
}

std::string Logger::Excerpt(std::string_view text) {
    if (text.size() <= MaxExcerptBytes) {
        return std::string(text);
    }
    // The byte at the cut exists, since the text is longer. With 5000 bytes and a two-byte
    // character starting at 4095, the cut moves from 4096 to 4095 and 905 bytes are reported.
    std::size_t cut = MaxExcerptBytes;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "\n... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

}  // namespace corvel::Utils
