// One promotional asset kept on the device: the content entry's settings and, except for
// videos, the downloaded file.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/config/Configuration.h"
#include "sdk/utils/SharedBytes.h"

namespace corvel::Content {

struct ContentAsset {
    // The content entry's name.
    std::string Id;
    Config::ContentType Type = Config::ContentType::Unknown;
    // The file's path on the content host.
    std::string FilePath;
    // The downloaded file, shared by every copy of the asset; absent for videos, which are
    // never downloaded.
    Utils::SharedBytes Bytes;
    std::int64_t FileTimestamp = 0;
    std::int64_t MetaTimestamp = 0;
    // The address the asset leads to.
    std::string TargetUrl;
    std::int32_t ShowLimit = 0;
    // Unix seconds from which the asset is no longer offered; 0 for no end.
    std::int64_t ValidTo = 0;

    bool operator==(const ContentAsset&) const = default;
};

// The name of a content type as the log writes it.
const char* ContentTypeName(Config::ContentType type);

}  // namespace corvel::Content
