// The parsed configuration: ad networks, promotional content and the free key/value
// metadata that tunes the SDK and the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvel::Config {

enum class ContentType : std::int32_t { Unknown = 0, Image = 1, Gif = 2, Video = 3 };

// One pairing of an ad network with an ad type; its weight ranks or weighs the network
// within the type.
struct AdsNetworkInfo {
    std::int32_t Id = 0;
    std::int32_t TypeId = 0;
    std::string NetworkName;
    std::string TypeName;
    double Weight = 0.0;

    bool operator==(const AdsNetworkInfo&) const = default;
};

struct ContentEntry {
    std::string Name;
    ContentType Type = ContentType::Unknown;
    std::string FilePath;
    std::int64_t ValidTo = 0;
    std::int32_t Limit = 0;
    std::string Url;
    std::int64_t MetaTimestamp = 0;
    std::int64_t FileTimestamp = 0;

    bool operator==(const ContentEntry&) const = default;
};

struct MetadataEntry {
    std::string Key;
    std::string Value;

    bool operator==(const MetadataEntry&) const = default;
};

struct Configuration {
    std::string ApplicationKey;
    std::int64_t ConfigurationTimestamp = 0;
    std::int64_t AdsNetworksTimestamp = 0;
    std::int64_t ContentTimestamp = 0;
    std::int64_t MetadataTimestamp = 0;
    std::vector<AdsNetworkInfo> AdsNetworks;
    // Absent when the document has no content list.
    std::optional<std::vector<ContentEntry>> Content;
    // Absent until a parse gets as far as the metadata.
    std::optional<std::vector<MetadataEntry>> Metadata;
};

}  // namespace corvel::Config
