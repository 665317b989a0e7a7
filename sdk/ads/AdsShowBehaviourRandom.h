// Every pick an independent draw weighted by the networks' weights; outcomes change nothing.
#pragma once

#include <optional>

#include "sdk/ads/IAdsShowBehaviour.h"
#include "sdk/utils/RandomWeightedPicker.h"

namespace corvel::AdsNetworks {

class AdsShowBehaviourRandom : public IAdsShowBehaviour {
public:
    void Initialize(std::vector<AdsNetworkInfo> networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    void ReportNetworkFail(const AdsNetworkInfo&) override {}
    std::optional<AdsNetworkInfo> Next() override;

private:
    std::optional<Utils::RandomWeightedPicker<AdsNetworkInfo>> _randomPicker;
};

}  // namespace corvel::AdsNetworks
