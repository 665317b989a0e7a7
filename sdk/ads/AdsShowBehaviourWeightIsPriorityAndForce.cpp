/*
 * Keeps the sorted list untouched as a template and consumes a copy of it from the back, one entry
 * per failure. Picking only looks at the back, so repeated picks agree until an outcome is
 * reported.
 */
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndForce.h"

#include "sdk/ads/WeightOrder.h"

namespace corvel::AdsNetworks {

void AdsShowBehaviourWeightIsPriorityAndForce::Initialize(std::vector<AdsNetworkInfo> networks) {
    _networks = SortedByWeight(std::move(networks));
    GenerateStackIfNeed();
}

void AdsShowBehaviourWeightIsPriorityAndForce::ReportNetworkSuccess(const AdsNetworkInfo&) {
    _networksStacks = _networks;
}

void AdsShowBehaviourWeightIsPriorityAndForce::ReportNetworkFail(const AdsNetworkInfo&) {
    if (!_networksStacks.empty()) {
        _networksStacks.pop_back();
    }
    // Refills after the last entry is popped; with no networks at all the stack stays empty.
    GenerateStackIfNeed();
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriorityAndForce::Next() {
    GenerateStackIfNeed();
    if (_networksStacks.empty()) {
        return std::nullopt;
    }
    return _networksStacks.back();
}

void AdsShowBehaviourWeightIsPriorityAndForce::GenerateStackIfNeed() {
    if (_networksStacks.empty()) {
        _networksStacks = _networks;
    }
}

}  // namespace corvel::AdsNetworks
