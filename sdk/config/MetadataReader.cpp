/*
 * Scans the list anew for each lookup and keeps no index, so a configuration placed in the slot
 * later is seen.
 */
#include "sdk/config/MetadataReader.h"

namespace corvel::Config {

std::optional<std::string> MetadataReader::GetRaw(const std::string& key) const {
    if (!*_configuration || !(*_configuration)->Metadata) {
        return std::nullopt;
    }
    for (const auto& entry : *(*_configuration)->Metadata) {
        if (entry.Key == key) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

}  // namespace corvel::Config
