// The ad network adapter classes built into the program, in the order the ad dispatch
// creates them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "sdk/ads/AdsNetworkType.h"
#include "sdk/ads/IAdsNetwork.h"

namespace corvel::Ads {

class AdsNetworkRegistry {
public:
    struct Entry {
        AdsNetworkType Type;
        // A new adapter, made with its parameterless constructor.
        std::function<std::unique_ptr<IAdsNetwork>()> Create;
    };

    static const std::vector<Entry>& Entries();
};

}  // namespace corvel::Ads
