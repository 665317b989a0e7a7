#include "sdk/ads/AdsNetworkRegistry.h"

#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"

namespace corvel::Ads {
namespace {

template <typename T>
AdsNetworkRegistry::Entry EntryOf() {
    return {AdsNetworkType::Of<T>(), [] { return std::make_unique<T>(); }};
}

}  // namespace

const std::vector<AdsNetworkRegistry::Entry>& AdsNetworkRegistry::Entries() {
    // Listed here rather than registered from each adapter's own file, so that linking the SDK
    // as a static library can never drop an adapter nobody names.
    static const std::vector<Entry> entries = {
        EntryOf<Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk>(),
    };
    return entries;
}

}  // namespace corvel::Ads
