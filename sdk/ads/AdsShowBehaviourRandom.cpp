/*
 * Hands each pick to a weighted picker built in Initialize; before that call there is nothing to
 * pick.
 */
#include "sdk/ads/AdsShowBehaviourRandom.h"

namespace corvel::AdsNetworks {

void AdsShowBehaviourRandom::Initialize(std::vector<AdsNetworkInfo> networks) {
    _randomPicker.emplace(std::move(networks));
}

std::optional<AdsNetworkInfo> AdsShowBehaviourRandom::Next() {
    return _randomPicker ? _randomPicker->Next() : std::nullopt;
}

}  // namespace corvel::AdsNetworks
