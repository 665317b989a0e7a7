// A fixed cycle from the heaviest network to the lightest, one network per pick, whatever
// the outcomes.
#pragma once

#include <cstdint>

#include "sdk/ads/IAdsShowBehaviour.h"

namespace corvel::AdsNetworks {

class AdsShowBehaviourWeightIsPriority : public IAdsShowBehaviour {
public:
    void Initialize(std::vector<AdsNetworkInfo> networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    void ReportNetworkFail(const AdsNetworkInfo&) override {}
    std::optional<AdsNetworkInfo> Next() override;

private:
    std::vector<AdsNetworkInfo> _networks;
    std::int32_t _currentIndex = 0;
};

}  // namespace corvel::AdsNetworks
