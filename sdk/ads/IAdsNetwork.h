// The interfaces an ad network adapter implements: start-up, and each kind of ad it offers.
// The dispatch finds an adapter's capabilities by which of these it implements.
#pragma once

#include <functional>

namespace corvel::Ads {

// A parameterless outcome callback; an empty one is absent and skipped.
using AdCallback = std::function<void()>;

class IAdsNetwork {
public:
    virtual ~IAdsNetwork() = default;
    // Starts the network; called once, right after the adapter is created.
    virtual void Initialize() = 0;
};

class IHasInterstitial {
public:
    virtual ~IHasInterstitial() = default;
    // True when an ad is being shown; exactly one of the callbacks then runs later. On false
    // neither runs.
    virtual bool ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed) = 0;
    virtual void PreloadInterstitial() = 0;
    // An ad is ready.
    virtual bool HasInterstitial() = 0;
};

class IHasRewardedVideo {
public:
    virtual ~IHasRewardedVideo() = default;
    // As ShowInterstitial; `onComplete` means the reward was earned.
    virtual bool ShowRewardedVideo(const AdCallback& onComplete, const AdCallback& onFailed) = 0;
    virtual void PreloadRewardedVideos() = 0;
    virtual bool HasRewardedVideo() = 0;
};

class IHasBanner {
public:
    virtual ~IHasBanner() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace corvel::Ads
