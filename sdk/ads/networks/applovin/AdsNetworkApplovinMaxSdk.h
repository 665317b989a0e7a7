// The ad network adapter for the AppLovin MAX mediation service: starts the service with the
// SDK key, keeps one interstitial and one rewarded ad loaded, reports each shown ad's outcome
// to the callbacks it was given, and shows the banner.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/applovin/MaxTypes.h"
#include "sdk/ads/IAdsNetwork.h"

namespace corvel {
class CorvelCoroutineRunner;
}

namespace corvel::Ads::Networks::ApplovinMaxSdk {

enum class AdsUnits : std::int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };

class AdsNetworkApplovinMaxSdk final : public IAdsNetwork,
                                       public IHasInterstitial,
                                       public IHasRewardedVideo,
                                       public IHasBanner {
public:
    // Raised when the ad service reports that it has started.
    static inline Engine::Event<> OnFinishedSdkInitialization;

    // The ad unit of `unit`; any value other than the three units is ignored.
    static void SetIdForAdUnit(AdsUnits unit, const std::string& id);
    static void OverrideSdkKey(const std::string& sdkKey);
    // Empty for a value other than the three units.
    static const std::string& AdUnitIdentifier(AdsUnits unit);
    // Reads the "applovin" section of settings.json in the content folder:
    // "interstitialUnitId", "rewardedUnitId", "bannerUnitId" (16 lowercase hexadecimal
    // characters each) and "sdkKey" (86 letters, digits, "-" or "_"), and hands them to the
    // adapter. False with `error` when the section is missing or malformed; nothing changes.
    static bool LoadSettings(std::string& error);
    // Whether LoadSettings has succeeded since the launch.
    static bool SettingsLoaded();

    AdsNetworkApplovinMaxSdk();
    ~AdsNetworkApplovinMaxSdk() override;
    AdsNetworkApplovinMaxSdk(const AdsNetworkApplovinMaxSdk&) = delete;
    AdsNetworkApplovinMaxSdk& operator=(const AdsNetworkApplovinMaxSdk&) = delete;

    // Passes the SDK key to the service and starts it; the ads load once it has started.
    void Initialize() override;

    // Without a ready ad: starts a load and returns false. While another ad of this adapter
    // is on screen: false, since the outcome callbacks are shared by both kinds.
    bool ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed) override;
    void PreloadInterstitial() override;
    bool HasInterstitial() override;

    // `onComplete` runs when the reward is earned; `onFailed` when the ad fails to display
    // or is closed without a reward.
    bool ShowRewardedVideo(const AdCallback& onComplete, const AdCallback& onFailed) override;
    void PreloadRewardedVideos() override;
    bool HasRewardedVideo() override;

    // Creates the banner at the bottom centre on a black background and shows it.
    void ShowBanner() override;
    // Hides and destroys the banner; the next ShowBanner creates it anew.
    void HideBanner() override;

private:
    struct PendingReload {
        Engine::Ref<CorvelCoroutineRunner> Runner;
        Engine::RoutineHandle Routine;
    };

    void OnSdkInitialized(const Engine::Max::SdkConfiguration& configuration);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedAdHidden(const std::string& adUnitId);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const Engine::Max::Reward& reward);
    void OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialHidden(const std::string& adUnitId);

    bool Show(AdsUnits unit, const AdCallback& onCompleted, const AdCallback& onFailed);
    // Ends the shown ad of `unit`, if that is what is on screen: runs one of the two
    // callbacks and forgets both, so that no later notification can run the other.
    void Finish(AdsUnits unit, bool completed);
    // Loads `unit` again after a back-off that grows with each failure in a row.
    void ReloadAfterFailure(AdsUnits unit);
    void StopReload(AdsUnits unit);
    // A notification handler that does nothing once this adapter is gone.
    template <typename... Args>
    auto Bind(void (AdsNetworkApplovinMaxSdk::*handler)(Args...));

    AdCallback _onCompleted;
    AdCallback _onFailed;
    // The kind of ad this adapter is showing, until its outcome.
    std::optional<AdsUnits> _shown;
    // Load failures in a row of interstitials and rewarded ads.
    int _loadFailures[2] = {0, 0};
    PendingReload _reloads[2];
    std::shared_ptr<int> _lifeline = std::make_shared<int>(0);
};

}  // namespace corvel::Ads::Networks::ApplovinMaxSdk
