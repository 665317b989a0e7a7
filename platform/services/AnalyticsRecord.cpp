/*
 * Turns typed event parameters into text or JSON and appends events to a file, one JSON object per
 * line. The JSON form of a float is built from its text form, so both show the same digits. Append
 * opens the file anew on each call, so nothing is held between events.
 */
#include "platform/services/AnalyticsRecord.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/storage/DataDir.h"

namespace Engine::Services {

std::string ToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            // The shortest form of a float takes at most about 15 characters, so it fits; to_chars
            // writes no terminator, so the string ends at result.ptr.
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

Json ToJson(const AnalyticsValue& value) {
    struct Visitor {
        Json operator()(int v) const { return v; }
        // Through the shortest text, so that 0.1f is written as 0.1 and not 0.100000001.
        Json operator()(float v) const {
            // JSON has no number for infinity or NaN, so these become null.
            if (!std::isfinite(v)) {
                return nullptr;
            }
            std::string text = ToText(v);
            double shortest = v;
            std::from_chars(text.data(), text.data() + text.size(), shortest);
            return shortest;
        }
        Json operator()(bool v) const { return v; }
        Json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

Json ToJson(const AnalyticsParams& params) {
    Json out = Json::object();
    for (const auto& [key, value] : params) {
        // A key listed twice ends up with its last value.
        out[key] = ToJson(value);
    }
    return out;
}

std::string AnalyticsRecord::File() {
    return DataDir::File("analytics.jsonl");
}

void AnalyticsRecord::Append(const std::string& service, const std::string& event,
                             const Json& params, const Json& extra) {
    // The ordered type writes keys as inserted, so the service comes first; an extra key with one
    // of these three names replaces the value in its place.
    nlohmann::ordered_json line;
    line["service"] = service;
    line["event"] = event;
    line["params"] = params;
    for (const auto& [key, value] : extra.items()) {
        line[key] = value;
    }
    std::ofstream out(File(), std::ios::app);
    // Line breaks inside strings are escaped, so a record stays on one line; invalid UTF-8 is
    // replaced instead of making dump throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out) {
        Log::Error("analytics record not written: " + File());
    }
}

}  // namespace Engine::Services
