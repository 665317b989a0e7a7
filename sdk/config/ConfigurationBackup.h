// The last configuration document that decoded, kept in the preference store for launches
// whose download fails.
#pragma once

#include <string>

namespace corvel::Config {

class ConfigurationBackup {
public:
    static void SubmitConfig(const std::string& json);
    // Empty when nothing was stored yet.
    static std::string GetLastSavedConfig();
};

}  // namespace corvel::Config
