// Reads the remote tuning values of a configuration's metadata list. A view of a
// configuration slot owned by someone else: without a configuration, or one whose parse
// stopped before the metadata, every key is absent.
#pragma once

#include <optional>
#include <string>

#include "sdk/config/Configuration.h"
#include "sdk/utils/Invariant.h"
#include "sdk/utils/Logger.h"

namespace corvel::Config {

class MetadataReader {
public:
    explicit MetadataReader(const std::optional<Configuration>& configuration)
        : _configuration(&configuration) {}

    bool HasKey(const std::string& key) const { return GetRaw(key).has_value(); }
    // The first entry's value; absent without a metadata list or such an entry.
    std::optional<std::string> GetRaw(const std::string& key) const;
    // The value converted to the default's type (integers: optional white space, optional
    // sign, decimal digits); the default when the key is absent or the text does not convert,
    // the latter with an error line.
    template <typename T>
    T Get(const std::string& key, T defaultValue) const {
        const auto raw = GetRaw(key);
        if (!raw) {
            return defaultValue;
        }
        T value{};
        std::string error;
        if (!Utils::Invariant::TryParse(*raw, value, error)) {
            Utils::Logger::Error("GetMetadataValue converting error: " + error);
            return defaultValue;
        }
        return value;
    }
    std::string Get(const std::string& key, const char* defaultValue) const {
        return Get<std::string>(key, defaultValue);
    }

private:
    const std::optional<Configuration>* _configuration;
};

}  // namespace corvel::Config
