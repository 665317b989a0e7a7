// The order the priority behaviours serve networks in: heaviest first, networks of equal
// weight in configuration order.
#pragma once

#include <algorithm>
#include <vector>

#include "sdk/config/Configuration.h"

namespace corvel::AdsNetworks {

inline std::vector<Config::AdsNetworkInfo> SortedByWeight(
    std::vector<Config::AdsNetworkInfo> networks) {
    std::stable_sort(networks.begin(), networks.end(),
                     [](const auto& a, const auto& b) { return a.Weight > b.Weight; });
    return networks;
}

}  // namespace corvel::AdsNetworks
