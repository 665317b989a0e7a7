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

}  // namespace corvel::Utils
