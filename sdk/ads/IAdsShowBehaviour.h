// Decides which of an ad type's networks serves the next ad, and how the outcome of a show
// changes that decision.
#pragma once

#include <optional>
#include <vector>

#include "sdk/config/Configuration.h"

namespace corvel::AdsNetworks {

using Config::AdsNetworkInfo;

class IAdsShowBehaviour {
public:
    virtual ~IAdsShowBehaviour() = default;

    // The type's networks in configuration order; called once, before anything else.
    virtual void Initialize(std::vector<AdsNetworkInfo> networks) = 0;
    virtual void ReportNetworkSuccess(const AdsNetworkInfo& network) = 0;
    virtual void ReportNetworkFail(const AdsNetworkInfo& network) = 0;
    // None when the behaviour cannot name a network.
    virtual std::optional<AdsNetworkInfo> Next() = 0;
};

}  // namespace corvel::AdsNetworks
