#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndSpecified.h"

#include "sdk/ads/WeightOrder.h"

namespace corvel::AdsNetworks {

void AdsShowBehaviourWeightIsPriorityAndSpecified::Initialize(
    std::vector<AdsNetworkInfo> networks) {
    _networks = SortedByWeight(std::move(networks));
    GenerateStackIfNeed();
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::ReportNetworkFail(const AdsNetworkInfo&) {
    PopTop();
    GenerateStackIfNeed();
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriorityAndSpecified::Next() {
    // Each handover looks at one more network; after as many handovers as there are
    // networks every one of them has been looked at, so none has a run to serve.
    for (size_t handovers = 0;; ++handovers) {
        GenerateStackIfNeed();
        if (_networksStacks.empty()) {
            return std::nullopt;
        }
        if (_currentNetworkLeft > 0) {
            --_currentNetworkLeft;
            return _networksStacks.back();
        }
        if (handovers == _networks.size()) {
            return std::nullopt;
        }
        PopTop();
    }
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::StackUpdated() {
    if (_networksStacks.empty()) {
        return;
    }
    const std::string& name = _networksStacks.back().NetworkName;
    _currentNetworkLeft = _metadata->HasKey(name) ? _metadata->Get(name, 0) : 1;
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::GenerateStackIfNeed() {
    if (_networksStacks.empty()) {
        _networksStacks = _networks;
        StackUpdated();
    }
}

void AdsShowBehaviourWeightIsPriorityAndSpecified::PopTop() {
    if (!_networksStacks.empty()) {
        _networksStacks.pop_back();
    }
    StackUpdated();
}

}  // namespace corvel::AdsNetworks
