/*
 * Routes the host's ad requests to network adapters. A show request passes the start-up check, the
 * ad-type check and, for interstitials, the placement's timer; then the registry names a network,
 * the name is resolved to an adapter, and the outcome is reported so that the next name can
 * differ. Readiness queries walk the configured networks instead and use up none of the registry's
 * turns. One static State holds adapters, bindings and timers, while the connected sources live
 * apart from it. The registry path needs both Connect and a successful Initialize; until then
 * requests go to AdsManager.
 */
#include "sdk/ads/CorvelAdsManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/utils/Logger.h"

namespace corvel::Ads {
namespace {

using Utils::Logger;

// A bound is needed because a show behaviour may start its list again once it runs out, so the
// registry can go on naming networks that have already failed.
constexpr int MaxAttempts = 10;
// Game time of a placement's first interstitial when the metadata does not say.
constexpr int DefaultFirstBoot = 60;
// What a placement's entry holds when it must never show.
constexpr float Never = -1.0f;
// After a failed start-up every request is paced as this placement.
constexpr const char* DefaultLocation = "gameover";

struct State {
    // Filled by the Initialize call that succeeds; the lookups accept a null list, which then
    // yields no adapter.
    AdsManagerCachedComponentsBundle cachedComponents;
    std::map<std::string, AdsNetworkType> idMap;
    bool initialized = false;
    std::map<std::string, float> nextInterstitialsTimes;
};

// A function-local static is built on first use, so code that runs during static initialization in
// another source file can already call in here.
State& Current() {
    static State state;
    return state;
}

// The facade's parts this layer reads; wiring, not state, so a reset keeps it.
struct Sources {
    const Config::MetadataReader* Metadata = nullptr;
    // Points at the owner's slot, not at the registry inside it, so a registry created or replaced
    // after Connect is seen on the next call.
    const std::unique_ptr<AdsNetworks::AdsNetworksSystem>* Registry = nullptr;
};

Sources& Connected() {
    static Sources sources;
    return sources;
}

bool HasMetadataKey(const std::string& key) {
    const Config::MetadataReader* metadata = Connected().Metadata;
    return metadata && metadata->HasKey(key);
}

int GetMetadataValue(const std::string& key, int defaultValue) {
    const Config::MetadataReader* metadata = Connected().Metadata;
    return metadata ? metadata->Get(key, defaultValue) : defaultValue;
}

// Null in two cases: nothing is connected yet, or the connected slot is still empty.
AdsNetworks::AdsNetworksSystem* Registry() {
    const auto* registry = Connected().Registry;
    return registry ? registry->get() : nullptr;
}

// Without a registry the answers are those of an empty one, without its error lines.
std::string NextAdNetworkName(const std::string& adType) {
    AdsNetworks::AdsNetworksSystem* registry = Registry();
    return registry ? registry->NextAdNetworkForType(adType).NetworkName
                    : AdsNetworks::SupportedAdsNetwork::Empty().NetworkName;
}

void ReportAdNetworkSuccess(const std::string& adType, const std::string& name) {
    if (AdsNetworks::AdsNetworksSystem* registry = Registry()) {
        registry->ReportAdNetworkSuccess(adType, name);
    }
}

void ReportAdNetworkFail(const std::string& adType, const std::string& name) {
    if (AdsNetworks::AdsNetworksSystem* registry = Registry()) {
        registry->ReportAdNetworkFail(adType, name);
    }
}

bool IsAdTypeSupported(const std::string& adType) {
    const AdsNetworks::AdsNetworksSystem* registry = Registry();
    if (!registry) {
        return false;
    }
    const auto& types = registry->SupportedAdsTypes();
    return std::any_of(types.begin(), types.end(),
                       [&](const auto& type) { return type.TypeName == adType; });
}

// The placement's own key wins over the general key, and the built-in default comes last. Presence
// is tested apart from the value so that a configured 0 counts: with 0 for the placement and 90 in
// general, the delay is 0. A negative result turns the placement off.
float GetInterstitialDelay(const std::string& location) {
    const std::string placementKey =
        CorvelSettings::Format(CorvelSettings::InterstitialDelayKeyLocationTemplate, location);
    if (HasMetadataKey(placementKey)) {
        return static_cast<float>(GetMetadataValue(placementKey, 0));
    }
    if (HasMetadataKey(CorvelSettings::InterstitialDelayKey)) {
        return static_cast<float>(GetMetadataValue(CorvelSettings::InterstitialDelayKey, 0));
    }
    return CorvelSettings::DefaultInterstitialDelay;
}

// At game time 100 a delay of 30 gives 130, and a delay of 0 gives 100, which is ready at once. A
// negative delay such as -5 becomes Never, since adding it to the clock would give a time already
// past.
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
    // Callers run CanShowInterstitial first, which creates the entry; without it the subscript
    // would add a time of 0 and make the placement ready.
    const float left = Current().nextInterstitialsTimes[location] - Engine::Time::GameTime();
    Logger::Info("Interstitial " + location + " is not ready! " + SecondsText(left) +
                 "s to display ad");
}

void LogNotEnabled(const std::string& adType) {
    Logger::Error(adType + " is not enabled for this application!");
}

// Calling an empty std::function throws, so absent callbacks are filtered here.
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
        // A binding replaces the comparison by class name, it does not add to it: if no listed
        // adapter has the bound class the result is null, even when another adapter's full class
        // name equals the name.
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
        // Asked again on each pass, because the failure reported below is what lets the registry
        // move on to another network.
        const std::string name = NextAdNetworkName(adType);
        Network* network = GetNetworkByName(networks, name);
        // A name with no adapter counts as a failed show, so a network that is configured but not
        // built in gets passed over like one without an ad.
        if (network && show(*network)) {
            // Success here means that the adapter accepted the show; whether the ad then completes
            // reaches the host through its callbacks, not the registry.
            ReportAdNetworkSuccess(adType, name);
            return true;
        }
        ReportAdNetworkFail(adType, name);
        Logger::Error("Cant show " + name);
    }
    return false;
}

// True when an adapter of one of the type's configured networks has an ad ready.
template <typename Network, typename Has>
bool AnyConfiguredNetworkHas(const std::string& adType, const std::vector<Network*>* networks,
                             Has has) {
    // Reads the configured list and does not ask for the next network, because naming one can use
    // up a turn: the run-length behaviour lowers its remaining count on each Next.
    const AdsNetworks::AdsNetworksSystem* registry = Registry();
    const auto configured =
        registry ? registry->GetSupportedAdsNetworksForType(adType) : std::nullopt;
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
    // A refusal by the timer is answered here with onFailed; past this point both callbacks are
    // handed to AdsManager, and its result is returned as it is.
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

// The reference follows the live map: later bindings appear in it, and ResetState empties it.
const std::map<std::string, AdsNetworkType>& CorvelAdsManager::IdMap() {
    return Current().idMap;
}

const std::map<std::string, float>& CorvelAdsManager::NextInterstitialsTimesMap() {
    return Current().nextInterstitialsTimes;
}

void CorvelAdsManager::Connect(const Config::MetadataReader& metadata,
                               const std::unique_ptr<AdsNetworks::AdsNetworksSystem>& registry) {
    // Only addresses are kept, so both objects must outlive their use here. A later call replaces
    // both.
    Connected() = {&metadata, &registry};
}

void CorvelAdsManager::Initialize(bool sdkInitialized) {
    // Runs even when the SDK has no configuration, because the fallback paths depend on
    // AdsManager, and it has to precede the fetch of the component bundle below.
    AdsManager::Initialize();
    State& state = Current();
    // Later start-ups keep the bundle already taken. A start-up that failed leaves the flag false,
    // so a following one can still complete.
    if (state.initialized) {
        return;
    }
    if (!sdkInitialized) {
        Logger::Error("corvel plugin is not initialized! Call Corvel.Initialize first.");
        return;
    }
    state.cachedComponents = AdsManager::GetCachedComponentsBundle();
    state.initialized = true;
    Logger::Info("CorvelAdsManagers successfully initialized");
}

void CorvelAdsManager::SetIdForAd(const std::string& id, const AdsNetworkType& type) {
    // emplace leaves an existing entry untouched and returns false in second, which is how a
    // duplicate is noticed.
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
    // Checked before the timer, so a request for a type that is not configured creates no timer
    // entry for the placement.
    if (!IsAdTypeSupported(CorvelSettings::InterstitialAdTypeString)) {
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
        // Restarted only after an accepted show. When all attempts fail the old time stays, and
        // the placement may try again at once.
        ResetInterstitialTimer(location);
        return true;
    }
    // An adapter that returns false has run neither callback, so this is the single failure notice
    // for all the attempts together.
    RunIfGiven(onFailed);
    return false;
}

bool CorvelAdsManager::HasInterstitial(const std::string& location) {
    const State& state = Current();
    if (!state.initialized) {
        return AdsManager::HasInterstitial();
    }
    // A placement still waiting is reported as having no ad, whatever the adapters hold. The
    // AdsManager fallback above applies no such pacing.
    if (!CanShowInterstitial(location)) {
        LogNotReady(location);
        return false;
    }
    return AnyConfiguredNetworkHas(CorvelSettings::InterstitialAdTypeString,
                                   state.cachedComponents.InterstitialsNetworks,
                                   [](IHasInterstitial& n) { return n.HasInterstitial(); });
}

// The first query for a placement stores its starting time, and later ones compare against what is
// stored. With the default of 60, a query at game time 45 is refused and one at 60 passes; a
// placement first asked about at 200 is ready immediately.
bool CorvelAdsManager::CanShowInterstitial(const std::string& location) {
    auto& times = Current().nextInterstitialsTimes;
    auto entry = times.find(location);
    if (entry == times.end()) {
        // The first-boot value is a game time, counted from the application's start.
        const float first = GetInterstitialDelay(location) < 0.0f
                                ? Never
                                : static_cast<float>(GetMetadataValue(
                                      CorvelSettings::InterstitialFirstBootKey, DefaultFirstBoot));
        entry = times.emplace(location, first).first;
    }
    // The second test is what blocks Never: game time is at or beyond -1, so the first comparison
    // alone would let a disabled placement through.
    return Engine::Time::GameTime() >= entry->second && entry->second >= 0.0f;
}

void CorvelAdsManager::ResetInterstitialTimer(const std::string& location) {
    // Creates the entry if there is none, so a call made before the first query puts the normal
    // delay in place of the first-boot time.
    Current().nextInterstitialsTimes[location] = CalculateNextInterstitialTimeForLocation(location);
}

bool CorvelAdsManager::ShowRewardedVideo(const AdCallback& onCompleted,
                                         const AdCallback& onFailed) {
    const State& state = Current();
    if (!state.initialized) {
        Logger::Info("CorvelManager is not initialized!");
        return AdsManager::ShowRewardedVideo(onCompleted, onFailed);
    }
    if (!IsAdTypeSupported(CorvelSettings::RewardedAdTypeString)) {
        LogNotEnabled(CorvelSettings::RewardedAdTypeString);
        return false;
    }
    if (ShowThroughRegistry(
            CorvelSettings::RewardedAdTypeString, state.cachedComponents.RewardedVideos,
            [&](IHasRewardedVideo& n) { return n.ShowRewardedVideo(onCompleted, onFailed); })) {
        return true;
    }
    // As with interstitials, adapters that declined ran no callback, so the failure is delivered
    // once, after the last attempt.
    RunIfGiven(onFailed);
    return false;
}

bool CorvelAdsManager::HasRewardedVideo() {
    const State& state = Current();
    if (!state.initialized) {
        return AdsManager::HasRewardedVideo();
    }
    // True means that some configured adapter is ready, not that it is next in turn;
    // ShowRewardedVideo still follows the registry's order and may try others before it.
    return AnyConfiguredNetworkHas(CorvelSettings::RewardedAdTypeString,
                                   state.cachedComponents.RewardedVideos,
                                   [](IHasRewardedVideo& n) { return n.HasRewardedVideo(); });
}

// Banners bypass the registry and the initialized flag and go straight to AdsManager.
bool CorvelAdsManager::ShowBanner() {
    return AdsManager::ShowBanner();
}

void CorvelAdsManager::HideBanner() {
    AdsManager::HideBanner();
}

namespace {

// The initializer registers the reset while static objects are being set up; the bool exists only
// to give that call a place to run.
[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Sdk, "Sdk.CorvelAdsManager", [] { CorvelAdsManager::ResetState(); });

}  // namespace

void CorvelAdsManager::ResetState() {
    // The cached bundle goes before AdsManager resets, so this layer no longer holds its adapter
    // lists by then. The cleared flag makes the next Initialize take its full path again.
    Current() = State{};
    AdsManager::ResetState();
}

}  // namespace corvel::Ads
