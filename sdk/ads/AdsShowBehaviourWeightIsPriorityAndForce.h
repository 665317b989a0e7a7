// Stays with a network until a show fails, starting from the lightest: each failure moves on
// to the next heavier network, after the heaviest the order starts again, and any success
// starts it again at once.
#pragma once

#include "sdk/ads/IAdsShowBehaviour.h"

namespace corvel::AdsNetworks {

class AdsShowBehaviourWeightIsPriorityAndForce : public IAdsShowBehaviour {
public:
    void Initialize(std::vector<AdsNetworkInfo> networks) override;
    // Starts again from the lightest, whichever network the report names.
    void ReportNetworkSuccess(const AdsNetworkInfo& network) override;
    // Moves on from the current network, whichever network the report names.
    void ReportNetworkFail(const AdsNetworkInfo& network) override;
    std::optional<AdsNetworkInfo> Next() override;

private:
    void GenerateStackIfNeed();

    std::vector<AdsNetworkInfo> _networks;
    // The back is the top: the sorted networks pushed from the heaviest to the lightest.
    std::vector<AdsNetworkInfo> _networksStacks;
};

}  // namespace corvel::AdsNetworks
