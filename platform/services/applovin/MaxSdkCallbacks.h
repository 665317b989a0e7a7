// The notifications of the AppLovin MAX stand-in. Each carries the ad unit id it concerns and
// is raised on the main loop, on a later frame than the call that caused it.
#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "platform/services/applovin/MaxTypes.h"

namespace Engine::Max {

struct FullscreenAdEvents {
    Event<const std::string&> OnAdLoaded;
    Event<const std::string&, int> OnAdLoadFailed;  // unit id, error code
    Event<const std::string&> OnAdDisplayed;
    Event<const std::string&, int> OnAdDisplayFailed;  // unit id, error code
    Event<const std::string&> OnAdClicked;
    Event<const std::string&> OnAdHidden;
};

struct RewardedAdEvents : FullscreenAdEvents {
    Event<const std::string&, const Reward&> OnAdReceivedReward;
};

struct BannerAdEvents {
    Event<const std::string&> OnAdLoaded;
    Event<const std::string&, int> OnAdLoadFailed;  // unit id, error code
    Event<const std::string&> OnAdClicked;
};

class MaxSdkCallbacks {
public:
    // Raised once, when the start-up asked for by MaxSdk::InitializeSdk has finished.
    static inline Event<const SdkConfiguration&> OnSdkInitialized;
    static inline FullscreenAdEvents Interstitial;
    static inline RewardedAdEvents Rewarded;
    static inline BannerAdEvents Banner;

    // Every handler dropped (a new run, tests).
    static void Reset() {
        OnSdkInitialized.Reset();
        Interstitial = {};
        Rewarded = {};
        Banner = {};
    }
};

}  // namespace Engine::Max
