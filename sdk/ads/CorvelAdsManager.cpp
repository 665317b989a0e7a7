#include "sdk/ads/CorvelAdsManager.h"

#include <cstdio>
#include <vector>

#include "platform/engine/Time.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/utils/Logger.h"

namespace corvel::Ads {
namespace {

using Utils::Logger;

constexpr int MaxAttempts = 10;
// Game time of a placement's first interstitial when the metadata does not say.
constexpr int DefaultFirstBoot = 60;
// What a placement's entry holds when it must never show.
constexpr float Never = -1.0f;
// After a failed start-up every request is paced as this placement.
constexpr const char* DefaultLocation = "gameover";

struct State {
    AdsManagerCachedComponentsBundle cachedComponents;
    std::map<std::string, AdsNetworkType> idMap;
    bool initialized = false;
    std::map<std::string, float> nextInterstitialsTimes;
};

State& Current() {
    static State state;
    return state;
}

float GetInterstitialDelay(const std::string& location) {
    const std::string placementKey =
        CorvelSettings::Format(CorvelSettings::InterstitialDelayKeyLocationTemplate, location);
    if (Corvel::HasMetadataKey(placementKey)) {
        return static_cast<float>(Corvel::GetMetadataValue(placementKey, 0));
    }
    if (Corvel::HasMetadataKey(CorvelSettings::InterstitialDelayKey)) {
        return static_cast<float>(
            Corvel::GetMetadataValue(CorvelSettings::InterstitialDelayKey, 0));
    }
    return CorvelSettings::DefaultInterstitialDelay;
}

float CalculateNextInterstitialTimeForLocation(const std::string& location) {
    const float delay = GetInterstitialDelay(location);
    return delay < 0.0f ? Never : Engine::Time::GameTime() + delay;
}

// Up to seven significant digits, as the not-ready line gives the seconds left.
std::string SecondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
    return text;
}

void LogNotReady(const std::string& location) {
    const float left = Current().nextInterstitialsTimes[location] - Engine::Time::GameTime();
    Logger::Info("Interstitial " + location + " is not ready! " + SecondsText(left) +
                 "s to display ad");
}

void LogNotEnabled(const std::string& adType) {
    Logger::Error(adType + " is not enabled for this application!");
}

void RunIfGiven(const AdCallback& callback) {
    if (callback) {
        callback();
    }
}

// The adapter for a network name: the first of the class bound to the name, or without a
// binding the first whose full class name is the name.
template <typename Network>
Network* GetNetworkByName(const std::vector<Network*>* networks, const std::string& name) {
    if (!networks) {
        return nullptr;
    }
    const auto& idMap = Current().idMap;
    const auto bound = idMap.find(name);
    for (Network* network : *networks) {
        const AdsNetworkType type = AdsNetworkType::OfInstance(*network);
        if (bound != idMap.end() ? type == bound->second : type.FullName() == name) {
            return network;
        }
    }
    return nullptr;
}

// Up to ten networks as the registry names them, each outcome reported back; true at the
// first that shows.
template <typename Network, typename Show>
bool ShowThroughRegistry(const std::string& adType, const std::vector<Network*>* networks,
                         Show show) {
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::string name = Corvel::NextAdNetworkForType(adType).NetworkName;
        Network* network = GetNetworkByName(networks, name);
        if (network && show(*network)) {
            Corvel::ReportAdNetworkSuccess(adType, name);
            return true;
        }
        Corvel::ReportAdNetworkFail(adType, name);
        Logger::Error("Cant show " + name);
    }
    return false;
}

// True when an adapter of one of the type's configured networks has an ad ready.
template <typename Network, typename Has>
bool AnyConfiguredNetworkHas(const std::string& adType, const std::vector<Network*>* networks,
                             Has has) {
    const auto configured = Corvel::GetSupportedAdsNetworksForType(adType);
    if (!configured) {
        return false;
    }
    for (const auto& supported : *configured) {
        Network* network = GetNetworkByName(networks, supported.NetworkName);
        if (network && has(*network)) {
            return true;
        }
    }
    return false;
}

bool ShowDefaultInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed,
                             const std::string& location) {
    if (!CorvelAdsManager::CanShowInterstitial(location)) {
        RunIfGiven(onFailed);
        return false;
    }
    // The timer restarts on the attempt, whether or not an ad shows.
    Current().nextInterstitialsTimes[location] = CalculateNextInterstitialTimeForLocation(location);
    return AdsManager::ShowInterstitial(onCompleted, onFailed);
}

}  // namespace

bool CorvelAdsManager::Initialized() {
    return Current().initialized;
}

const std::map<std::string, AdsNetworkType>& CorvelAdsManager::IdMap() {
    return Current().idMap;
}

const std::map<std::string, float>& CorvelAdsManager::NextInterstitialsTimesMap() {
    return Current().nextInterstitialsTimes;
}

void CorvelAdsManager::Initialize() {
    AdsManager::Initialize();
    State& state = Current();
    if (state.initialized) {
        return;
    }
    if (!Corvel::Initialized()) {
        Logger::Error("corvel plugin is not initialized! Call Corvel.Initialize first.");
        return;
    }
    state.cachedComponents = AdsManager::GetCachedComponentsBundle();
    state.initialized = true;
    Logger::Info("CorvelAdsManagers successfully initialized");
}

void CorvelAdsManager::SetIdForAd(const std::string& id, const AdsNetworkType& type) {
    if (!Current().idMap.emplace(id, type).second) {
        Logger::Error(id + " is already set!");
    }
}

bool CorvelAdsManager::ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed,
                                        const std::string& location) {
    State& state = Current();
    if (!state.initialized) {
        Logger::Info("CorvelAdsManager is not initialized!");
        return ShowDefaultInterstitial(onCompleted, onFailed, DefaultLocation);
    }
    if (!Corvel::IsAdTypeSupported(CorvelSettings::InterstitialAdTypeString)) {
        LogNotEnabled(CorvelSettings::InterstitialAdTypeString);
        RunIfGiven(onFailed);
        return false;
    }
    if (!CanShowInterstitial(location)) {
        LogNotReady(location);
        RunIfGiven(onFailed);
        return false;
    }
    const bool shown = ShowThroughRegistry(
        CorvelSettings::InterstitialAdTypeString, state.cachedComponents.InterstitialsNetworks,
        [&](IHasInterstitial& n) { return n.ShowInterstitial(onCompleted, onFailed); });
    if (shown) {
        ResetInterstitialTimer(location);
        return true;
    }
    RunIfGiven(onFailed);
    return false;
}

bool CorvelAdsManager::HasInterstitial(const std::string& location) {
    const State& state = Current();
    if (!state.initialized) {
        return AdsManager::HasInterstitial();
    }
    if (!CanShowInterstitial(location)) {
        LogNotReady(location);
        return false;
    }
    return AnyConfiguredNetworkHas(CorvelSettings::InterstitialAdTypeString,
                                   state.cachedComponents.InterstitialsNetworks,
                                   [](IHasInterstitial& n) { return n.HasInterstitial(); });
}

bool CorvelAdsManager::CanShowInterstitial(const std::string& location) {
    auto& times = Current().nextInterstitialsTimes;
    auto entry = times.find(location);
    if (entry == times.end()) {
        // The first-boot value is a game time, counted from the application's start.
        const float first = GetInterstitialDelay(location) < 0.0f
                                ? Never
                                : static_cast<float>(Corvel::GetMetadataValue(
                                      CorvelSettings::InterstitialFirstBootKey, DefaultFirstBoot));
        entry = times.emplace(location, first).first;
    }
    return Engine::Time::GameTime() >= entry->second && entry->second >= 0.0f;
}

void CorvelAdsManager::ResetInterstitialTimer(const std::string& location) {
    Current().nextInterstitialsTimes[location] = CalculateNextInterstitialTimeForLocation(location);
}

bool CorvelAdsManager::ShowRewardedVideo(const AdCallback& onCompleted,
                                         const AdCallback& onFailed) {
    const State& state = Current();
    if (!state.initialized) {
        Logger::Info("CorvelManager is not initialized!");
        return AdsManager::ShowRewardedVideo(onCompleted, onFailed);
    }
    if (!Corvel::IsAdTypeSupported(CorvelSettings::RewardedAdTypeString)) {
        LogNotEnabled(CorvelSettings::RewardedAdTypeString);
        return false;
    }
    if (ShowThroughRegistry(
            CorvelSettings::RewardedAdTypeString, state.cachedComponents.RewardedVideos,
            [&](IHasRewardedVideo& n) { return n.ShowRewardedVideo(onCompleted, onFailed); })) {
        return true;
    }
    RunIfGiven(onFailed);
    return false;
}

bool CorvelAdsManager::HasRewardedVideo() {
    const State& state = Current();
    if (!state.initialized) {
        return AdsManager::HasRewardedVideo();
    }
    return AnyConfiguredNetworkHas(CorvelSettings::RewardedAdTypeString,
                                   state.cachedComponents.RewardedVideos,
                                   [](IHasRewardedVideo& n) { return n.HasRewardedVideo(); });
}

bool CorvelAdsManager::ShowBanner() {
    return AdsManager::ShowBanner();
}

void CorvelAdsManager::HideBanner() {
    AdsManager::HideBanner();
}

void CorvelAdsManager::ResetState() {
    Current() = State{};
    AdsManager::ResetState();
}

}  // namespace corvel::Ads
