// Runs of a configured length: from the lightest network to the heaviest, each serves as
// many shows in a row as the metadata value under its own name says (one without the key,
// none when it is 0 or less), then hands over; a failure hands over at once.
#pragma once

#include <cstdint>

#include "sdk/ads/IAdsShowBehaviour.h"
#include "sdk/config/MetadataReader.h"

namespace corvel::AdsNetworks {

class AdsShowBehaviourWeightIsPriorityAndSpecified : public IAdsShowBehaviour {
public:
    // Reads the run lengths from `metadata`, which must outlive the behaviour.
    explicit AdsShowBehaviourWeightIsPriorityAndSpecified(const Config::MetadataReader& metadata)
        : _metadata(&metadata) {}

    void Initialize(std::vector<AdsNetworkInfo> networks) override;
    void ReportNetworkSuccess(const AdsNetworkInfo&) override {}
    // Hands over to the next network, whichever network the report names.
    void ReportNetworkFail(const AdsNetworkInfo& network) override;
    // None when a whole pass over the networks finds no run length above 0.
    std::optional<AdsNetworkInfo> Next() override;

private:
    // Sets the run length from the network on top of the stack.
    void StackUpdated();
    void GenerateStackIfNeed();
    void PopTop();

    const Config::MetadataReader* _metadata;
    std::vector<AdsNetworkInfo> _networks;
    std::int32_t _currentNetworkLeft = 0;
    // The back is the top: the sorted networks pushed from the heaviest to the lightest.
    std::vector<AdsNetworkInfo> _networksStacks;
};

}  // namespace corvel::AdsNetworks
