// What the configuration offers: ad types and networks by id and name.
#pragma once

#include <cstdint>
#include <string>

namespace corvel::AdsNetworks {

struct SupportedAdsType {
    std::int32_t TypeId = 0;
    std::string TypeName;

    bool operator==(const SupportedAdsType&) const = default;
};

struct SupportedAdsNetwork {
    std::int32_t NetworkId = 0;
    std::string NetworkName;

    // What the registry hands out when it cannot name a network: id -1, no name.
    static SupportedAdsNetwork Empty() { return {-1, ""}; }
    bool operator==(const SupportedAdsNetwork&) const = default;
};

}  // namespace corvel::AdsNetworks
