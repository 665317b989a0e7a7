/*
 * Sorts the networks once by weight, then steps an index through them, wrapping at the end.
 */
#include "sdk/ads/AdsShowBehaviourWeightIsPriority.h"

#include <algorithm>

#include "sdk/ads/WeightOrder.h"

namespace corvel::AdsNetworks {

void AdsShowBehaviourWeightIsPriority::Initialize(std::vector<AdsNetworkInfo> networks) {
    _networks = SortedByWeight(std::move(networks));
}

std::optional<AdsNetworkInfo> AdsShowBehaviourWeightIsPriority::Next() {
    if (_networks.empty()) {
        return std::nullopt;
    }
    const auto count = static_cast<std::int32_t>(_networks.size());
    const AdsNetworkInfo& network = _networks[std::clamp(_currentIndex, 0, count - 1)];
    // The index moves after the pick: with three networks the picks use 0, 1, 2, then 0 again.
    if (++_currentIndex >= count) {
        _currentIndex = 0;
    }
    return network;
}

}  // namespace corvel::AdsNetworks
