// The lower layer of ad dispatch: one instance of every built-in ad network adapter, sorted
// by what it offers, and shows through whichever adapter has an ad. Class-wide state.
#pragma once

#include <vector>

#include "sdk/ads/IAdsNetwork.h"

namespace corvel::Ads {

// The manager's own lists (not copies); each is empty before the manager is initialized.
struct AdsManagerCachedComponentsBundle {
    const std::vector<IAdsNetwork*>* AdsNetworks = nullptr;
    const std::vector<IHasInterstitial*>* InterstitialsNetworks = nullptr;
    const std::vector<IHasRewardedVideo*>* RewardedVideos = nullptr;
};

class AdsManager {
public:
    static bool Initialized();
    // Once: creates the adapters in registry order, sorts them by capability and initializes
    // each in order. Later calls do nothing.
    static void Initialize();
    static AdsManagerCachedComponentsBundle GetCachedComponentsBundle();

    // Tries one interstitial adapter drawn at random, then every one in order; runs
    // `onFailed` when none shows. Before Initialize: false with an error line, no callback.
    static bool ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed);
    static bool HasInterstitial();
    static bool ShowRewardedVideo(const AdCallback& onComplete, const AdCallback& onFailed);
    static bool HasRewardedVideo();
    // Shows the banner of one banner adapter drawn at random; always true.
    static bool ShowBanner();
    static void HideBanner();

    // Destroys the adapters and empties the lists (tests, hosts that restart the SDK).
    static void ResetState();
};

}  // namespace corvel::Ads
