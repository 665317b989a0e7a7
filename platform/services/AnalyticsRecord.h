// Event parameters as the analytics services take them, and the record of every event that
// reached one: <data-dir>/analytics.jsonl, one line {"service", "event", "params"} per event.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Fields.h"

namespace Engine::Services {

using AnalyticsValue = std::variant<int, float, bool, std::string>;
// In the order the caller listed them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Invariant text: "12", "12.5" (shortest form that reads back), "true", the string itself.
std::string ToText(const AnalyticsValue& value);
Json ToJson(const AnalyticsValue& value);
Json ToJson(const AnalyticsParams& params);

class AnalyticsRecord {
public:
    // Appends one line; `extra` (an object) adds service-specific keys after "params".
    static void Append(const std::string& service, const std::string& event, const Json& params,
                       const Json& extra = Json::object());
    static std::string File();
};

}  // namespace Engine::Services
