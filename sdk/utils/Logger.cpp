#include "sdk/utils/Logger.h"

#include <string>

#include "platform/engine/Log.h"
#include "sdk/CorvelSettings.h"

namespace corvel::Utils {
namespace {

std::string Line(std::string_view message) {
    std::string line = CorvelSettings::LoggerPrefix;
    line += ' ';
    line += message;
    return line;
}

}  // namespace

void Logger::Info(std::string_view message) {
    if (EnableInfos) {
        Engine::Log::Info(Line(message));
    }
}

void Logger::Error(std::string_view message) {
    if (EnableErrors) {
        Engine::Log::Error(Line(message));
    }
}

std::string Logger::Excerpt(std::string_view text) {
    if (text.size() <= MaxExcerptBytes) {
        return std::string(text);
    }
    std::size_t cut = MaxExcerptBytes;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "\n... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

}  // namespace corvel::Utils
