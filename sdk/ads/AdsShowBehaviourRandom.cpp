#include "sdk/ads/AdsShowBehaviourRandom.h"

namespace corvel::AdsNetworks {

void AdsShowBehaviourRandom::Initialize(std::vector<AdsNetworkInfo> networks) {
    _networks = std::move(networks);
    _randomPicker.emplace(_networks);
}

std::optional<AdsNetworkInfo> AdsShowBehaviourRandom::Next() {
    return _randomPicker ? _randomPicker->Next() : std::nullopt;
}

}  // namespace corvel::AdsNetworks
