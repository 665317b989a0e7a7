// Sections of the JSON setting files in content/ (services.json for the stand-ins,
// settings.json for the build's keys), read without ever throwing: a missing or mistyped
// value is an error line and the default.
#pragma once

#include <string>

#include "platform/engine/Fields.h"

namespace Engine::Services {

class ConfigFile {
public:
    // The object under `section` of the content file; an empty object when the file, or the
    // section, is missing or malformed (an error line says which).
    static Json Section(const std::string& contentFile, const std::string& section);

    static double Number(const Json& section, const std::string& key, double defaultValue);
    static std::string Text(const Json& section, const std::string& key,
                            const std::string& defaultValue);
};

}  // namespace Engine::Services
