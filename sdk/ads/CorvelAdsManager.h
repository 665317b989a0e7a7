// The ad layer the host uses: maps the configuration's network names to adapters, asks the
// network registry which network comes next (retrying up to ten times), reports every
// outcome back, and paces interstitials per placement with timers set from the metadata.
// Without a parsed configuration it falls back to AdsManager alone. Class-wide state.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/ads/AdsNetworkType.h"
#include "sdk/ads/AdsNetworksSystem.h"
#include "sdk/ads/IAdsNetwork.h"
#include "sdk/config/MetadataReader.h"

namespace corvel::Ads {

class CorvelAdsManager {
public:
    static bool Initialized();
    // Network names bound to adapter classes by SetIdForAd.
    static const std::map<std::string, AdsNetworkType>& IdMap();
    // Per placement, the game time from which its next interstitial may show; -1 is never.
    static const std::map<std::string, float>& NextInterstitialsTimesMap();

    // What this layer reads from the SDK: the configuration's metadata, and the slot that
    // holds the network registry once a configuration has parsed. Both are kept by the
    // facade, which connects them before its first start-up; unconnected, every metadata key
    // is absent and there is no registry.
    static void Connect(const Config::MetadataReader& metadata,
                        const std::unique_ptr<AdsNetworks::AdsNetworksSystem>& registry);
    // Called by the facade at the end of every start-up: initializes AdsManager, and this
    // layer too once the SDK has parsed a configuration.
    static void Initialize(bool sdkInitialized);
    // Binds a network name to an adapter class; a name already bound keeps its first class.
    static void SetIdForAd(const std::string& id, const AdsNetworkType& type);

    static bool ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed,
                                 const std::string& location);
    static bool HasInterstitial(const std::string& location);
    static bool CanShowInterstitial(const std::string& location);
    // Restarts the placement's delay from now.
    static void ResetInterstitialTimer(const std::string& location);
    // No pacing; `onCompleted` means the reward was earned.
    static bool ShowRewardedVideo(const AdCallback& onCompleted, const AdCallback& onFailed);
    static bool HasRewardedVideo();
    static bool ShowBanner();
    static void HideBanner();

    // Back to the state before the host's set-up: bindings, timers and adapters dropped
    // (tests, hosts that restart the SDK).
    static void ResetState();
};

}  // namespace corvel::Ads
