// Chooses the show behaviour that the metadata "show_type" names: 1 a fixed priority cycle,
// 2 runs of configured lengths, 3 stay until failure, anything else a weighted draw.
#pragma once

#include <memory>

#include "sdk/ads/IAdsShowBehaviour.h"
#include "sdk/config/MetadataReader.h"

namespace corvel::AdsNetworks {

class AdsShowBehaviourFactory {
public:
    // `metadata` must outlive the behaviour, which may read it on every pick.
    static std::unique_ptr<IAdsShowBehaviour> Create(const Config::MetadataReader& metadata);
};

}  // namespace corvel::AdsNetworks
