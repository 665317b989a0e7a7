/*
 * Converts the text fields in a fixed order: timestamps, networks, content, metadata. A bad number
 * in the first two groups ends the parse at once, while one in a content entry costs only numbers
 * of that entry. The order therefore decides what a failed parse leaves behind, and a present
 * metadata list shows that the parse reached its end.
 */
#include "sdk/config/ConfigurationParser.h"

#include <cstdint>

#include "sdk/utils/Invariant.h"
#include "sdk/utils/Logger.h"

namespace corvel::Config {
namespace {

using Utils::Invariant;
using Utils::Logger;

// Parses `text` into `value`, naming the key in the description when it does not parse.
template <typename T>
bool ParseField(const char* key, const std::string& text, T& value, std::string& error) {
    std::string reason;
    if (Invariant::TryParse(text, value, reason)) {
        return true;
    }
    error = std::string(key) + ": " + reason;
    return false;
}

}  // namespace

bool ConfigurationParser::Parse(const ConfigurationJson& json, Configuration& configuration) {
    configuration = Configuration{};
    configuration.ApplicationKey = json.app_id;
    std::string error;

    // The chain stops at the first failure, so `error` names that key and the timestamps after it
    // stay 0.
    if (!ParseField("config_ts", json.config_ts, configuration.ConfigurationTimestamp, error) ||
        !ParseField("adn_ts", json.adn_ts, configuration.AdsNetworksTimestamp, error) ||
        !ParseField("cdn_ts", json.cdn_ts, configuration.ContentTimestamp, error) ||
        !ParseField("meta_ts", json.meta_ts, configuration.MetadataTimestamp, error)) {
        Logger::Error("timestamps parser error: " + error);
        return false;
    }

    // Sized up front, so the length does not tell how many networks parsed: with three networks
    // and a bad weight in the second, the list still has three entries, the last two at their
    // defaults.
    configuration.AdsNetworks.resize(json.networks.size());
    for (size_t i = 0; i < json.networks.size(); ++i) {
        const NetworkJson& n = json.networks[i];
        std::int32_t id = 0;
        std::int32_t typeId = 0;
        double weight = 0.0;
        if (!ParseField("network_id", n.network_id, id, error) ||
            !ParseField("type_id", n.type_id, typeId, error) ||
            !ParseField("weight", n.weight, weight, error)) {
            Logger::Error("ads network parser error: " + error);
            return false;
        }
        configuration.AdsNetworks[i] = {id, typeId, n.network_iid, n.type_iid, weight};
    }

    if (json.content) {
        auto& content = configuration.Content.emplace();
        content.reserve(json.content->size());
        for (const ContentJson& c : *json.content) {
            // Added before its numbers are read, so an entry with a bad number stays in the list.
            // With validto "100" and limit "x", ValidTo is 100, Limit is 0 and the two timestamps
            // are not tried.
            ContentEntry& entry = content.emplace_back();
            entry.Name = c.name;
            entry.Type = ParseContentType(c.type);
            entry.FilePath = c.file;
            entry.Url = c.url;
            // Each number only when its text is present; the first failure leaves it and the
            // ones after it at 0.
            const bool parsed =
                (c.validto.empty() || ParseField("validto", c.validto, entry.ValidTo, error)) &&
                (c.limit.empty() || ParseField("limit", c.limit, entry.Limit, error)) &&
                (c.metats.empty() || ParseField("metats", c.metats, entry.MetaTimestamp, error)) &&
                (c.filets.empty() || ParseField("filets", c.filets, entry.FileTimestamp, error));
            if (!parsed) {
                Logger::Error("content parse error: " + error);
            }
        }
    }

    // Created even when the document has no entries; duplicate keys are kept in document order.
    auto& metadata = configuration.Metadata.emplace();
    metadata.reserve(json.meta.size());
    for (const MetaJson& m : json.meta) {
        metadata.push_back({m.key, m.value});
    }
    return true;
}

// The match is exact and case-sensitive, so "Image" or an empty text gives Unknown, without a log
// line or a failed parse.
ContentType ConfigurationParser::ParseContentType(const std::string& typeString) {
    if (typeString == "image") {
        return ContentType::Image;
    }
    if (typeString == "gif") {
        return ContentType::Gif;
    }
    if (typeString == "video") {
        return ContentType::Video;
    }
    return ContentType::Unknown;
}

}  // namespace corvel::Config
