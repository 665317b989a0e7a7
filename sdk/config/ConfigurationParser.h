// Turns the decoded document into the typed configuration, logging the first value that
// does not parse.
#pragma once

#include <string>

#include "sdk/config/Configuration.h"
#include "sdk/config/ConfigurationJson.h"

namespace corvel::Config {

class ConfigurationParser {
public:
    // `configuration` is always replaced, and keeps what was parsed before a failure: the
    // key, the timestamps and networks before the failing value, and no metadata list. A
    // content value that does not parse is logged and left at 0 without failing the parse.
    static bool Parse(const ConfigurationJson& json, Configuration& configuration);

private:
    static ContentType ParseContentType(const std::string& typeString);
};

}  // namespace corvel::Config
