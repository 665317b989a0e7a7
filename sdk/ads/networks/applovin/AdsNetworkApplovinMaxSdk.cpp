/*
 * Runs interstitial, rewarded and banner ads through the MAX SDK. Show admits one full-screen ad
 * at a time, keeps the host's callbacks and marks the unit as shown; SDK events arriving later
 * reach Finish, which clears that mark and runs the matching callback. The same events request the
 * next ad, and failed loads are retried by a delayed routine. Ids and key are shared by all
 * instances and must be in place before Initialize, while the shown unit, failure counts and
 * pending reloads belong to the instance.
 */
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Content.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/services/applovin/MaxSdkCallbacks.h"
#include "sdk/CorvelCoroutineRunner.h"
#include "sdk/utils/Logger.h"

namespace corvel::Ads::Networks::ApplovinMaxSdk {
namespace {

using Engine::Max::MaxSdk;
using Engine::Max::MaxSdkCallbacks;
using Utils::Logger;

// Shared by every instance and set before the SDK starts. The key has no value in code: it
// is an account setting that LoadSettings (or the host) supplies.
struct Identifiers {
    std::string interstitialAdUnitIdentifier = "_interstitial_unit_";
    std::string rewardedAdUnitIdentifier = "_rewarded_unit_";
    std::string bannerAdUnitIdentifier = "_banner_unit_";
    std::string sdkKey;
    bool fromSettings = false;  // LoadSettings succeeded
};

// Built on first use, so the host can set ids during static initialization without depending on
// the order of source files.
Identifiers& Ids() {
    static Identifiers ids;
    return ids;
}

// With the ids, the adapter's event goes back to a launch's; the settings are read again.
[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Process, "Sdk.AdsNetworkApplovinMaxSdk", [] {
        Ids() = Identifiers{};
        AdsNetworkApplovinMaxSdk::OnFinishedSdkInitialization.Reset();
    });

// The longest pause between reloads after failures in a row; the first pause is one second
// and each further failure doubles it up to this.
constexpr float MaxReloadDelaySeconds = 64.0f;

float ReloadDelaySeconds(int failuresInARow) {
    // Failures 1, 2, 3 and 4 give pauses of 1, 2, 4 and 8 seconds, and the seventh reaches 64. The
    // clamp holds the shift between 0 and 6, so a long series of failures, say 40, cannot shift
    // past the width of an int.
    const int doublings = std::clamp(failuresInARow - 1, 0, 6);
    return std::min(MaxReloadDelaySeconds, static_cast<float>(1 << doublings));
}

// Indexes the per-unit arrays of failure counts and reloads. Banner would share slot 0 with
// Interstitial, so callers pass just the two full-screen units.
std::size_t Slot(AdsUnits unit) {
    return unit == AdsUnits::Rewarded ? 1 : 0;
}

// Only starts the request; a failure comes back later as a load-failed event. The id is read at
// the moment of the call, so a changed id applies from the next load.
void Load(AdsUnits unit) {
    if (unit == AdsUnits::Rewarded) {
        MaxSdk::LoadRewardedAd(Ids().rewardedAdUnitIdentifier);
    } else {
        MaxSdk::LoadInterstitial(Ids().interstitialAdUnitIdentifier);
    }
}

// Both parameters are taken by value and so live in the coroutine's own frame across the wait. The
// routine holds no pointer to the adapter.
Engine::Routine LoadAfter(float seconds, AdsUnits unit) {
    co_await Engine::Seconds(seconds);
    Load(unit);
}

// The "applovin" section of settings.json: the account's unit ids and key, all required.
struct AccountSettings {
    std::string InterstitialUnitId;
    std::string RewardedUnitId;
    std::string BannerUnitId;
    std::string SdkKey;

    // These key names appear again in LoadSettings, which builds its error messages from them;
    // rename them in both places.
    void Fields(Engine::FieldVisitor& v) {
        v.Required("interstitialUnitId", InterstitialUnitId);
        v.Required("rewardedUnitId", RewardedUnitId);
        v.Required("bannerUnitId", BannerUnitId);
        v.Required("sdkKey", SdkKey);
    }
};

// Length and alphabet must both match: 0123456789abcdef passes, while the same id with capital
// letters, or with a space after it, is rejected.
bool IsUnitId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The length is exact, so a key pasted with a line break at its end has 87 characters and fails.
bool IsSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

}  // namespace

// Stores the id unchecked; the format tests belong to LoadSettings, and an id set by the host does
// not go through them.
void AdsNetworkApplovinMaxSdk::SetIdForAdUnit(AdsUnits unit, const std::string& id) {
    switch (unit) {
        case AdsUnits::Interstitial:
            Ids().interstitialAdUnitIdentifier = id;
            break;
        case AdsUnits::Rewarded:
            Ids().rewardedAdUnitIdentifier = id;
            break;
        case AdsUnits::Banner:
            Ids().bannerAdUnitIdentifier = id;
            break;
    }
}

// Initialize hands the key to the SDK once, so a key set after that call is not passed on.
void AdsNetworkApplovinMaxSdk::OverrideSdkKey(const std::string& sdkKey) {
    Ids().sdkKey = sdkKey;
}

const std::string& AdsNetworkApplovinMaxSdk::AdUnitIdentifier(AdsUnits unit) {
    // Static because the function returns a reference; it serves a value that matches none of the
    // enumerators.
    static const std::string none;
    switch (unit) {
        case AdsUnits::Interstitial:
            return Ids().interstitialAdUnitIdentifier;
        case AdsUnits::Rewarded:
            return Ids().rewardedAdUnitIdentifier;
        case AdsUnits::Banner:
            return Ids().bannerAdUnitIdentifier;
    }
    return none;
}

bool AdsNetworkApplovinMaxSdk::LoadSettings(std::string& error) {
    AccountSettings account;
    if (!Engine::Content::ReadSection("settings.json", "applovin", account, error)) {
        return false;
    }
    // Stops at the first bad id and names its key: a malformed rewarded id gives an error starting
    // with settings.json: applovin.rewardedUnitId.
    for (auto [key, id] : {std::pair{"interstitialUnitId", &account.InterstitialUnitId},
                           std::pair{"rewardedUnitId", &account.RewardedUnitId},
                           std::pair{"bannerUnitId", &account.BannerUnitId}}) {
        if (!IsUnitId(*id)) {
            error = std::string("settings.json: applovin.") + key +
                    ": expected 16 lowercase hexadecimal characters";
            return false;
        }
    }
    if (!IsSdkKey(account.SdkKey)) {
        // The message states the expected form without quoting the key, so the key does not end up
        // wherever the error is printed.
        error = "settings.json: applovin.sdkKey: expected 86 letters, digits, \"-\" or \"_\"";
        return false;
    }
    // Storing starts once all four values have passed, so a failed load leaves the earlier ids and
    // key as they were and never a mixture.
    SetIdForAdUnit(AdsUnits::Interstitial, account.InterstitialUnitId);
    SetIdForAdUnit(AdsUnits::Rewarded, account.RewardedUnitId);
    SetIdForAdUnit(AdsUnits::Banner, account.BannerUnitId);
    OverrideSdkKey(account.SdkKey);
    // Set here alone: ids or a key supplied directly by the host leave SettingsLoaded false.
    Ids().fromSettings = true;
    return true;
}

bool AdsNetworkApplovinMaxSdk::SettingsLoaded() {
    return Ids().fromSettings;
}

AdsNetworkApplovinMaxSdk::AdsNetworkApplovinMaxSdk() = default;

// A reload still waiting would otherwise call the SDK after the adapter is gone. Event handlers
// are not removed here; Bind makes them do nothing instead.
AdsNetworkApplovinMaxSdk::~AdsNetworkApplovinMaxSdk() {
    StopReload(AdsUnits::Interstitial);
    StopReload(AdsUnits::Rewarded);
}

// Wraps a member function as an SDK event handler that may outlive the adapter. The weak pointer
// expires together with _lifeline, and it is tested before this is touched. The return type is
// deduced, so the definition has to stay above its first use in Initialize.
template <typename... Args>
auto AdsNetworkApplovinMaxSdk::Bind(void (AdsNetworkApplovinMaxSdk::*handler)(Args...)) {
    return [this, handler, alive = std::weak_ptr<int>(_lifeline)](Args... args) {
        if (!alive.expired()) {
            (this->*handler)(args...);
        }
    };
}

void AdsNetworkApplovinMaxSdk::Initialize() {
    // Subscribing comes before InitializeSdk so that the event cannot be missed, however soon it
    // is raised.
    MaxSdkCallbacks::OnSdkInitialized.Add(Bind(&AdsNetworkApplovinMaxSdk::OnSdkInitialized));
    MaxSdk::SetSdkKey(Ids().sdkKey);
    MaxSdk::InitializeSdk();
}

void AdsNetworkApplovinMaxSdk::OnSdkInitialized(const Engine::Max::SdkConfiguration&) {
    Logger::Info("INITIALIZING MAX SDK");
    // Listeners run before the first loads, so unit ids they set are the ones those loads use.
    OnFinishedSdkInitialization.Invoke();
    Load(AdsUnits::Interstitial);
    Load(AdsUnits::Rewarded);
    auto& rewarded = MaxSdkCallbacks::Rewarded;
    auto& interstitial = MaxSdkCallbacks::Interstitial;
    rewarded.OnAdLoadFailed.Add(Bind(&AdsNetworkApplovinMaxSdk::OnRewardedAdLoadFailed));
    rewarded.OnAdDisplayFailed.Add(Bind(&AdsNetworkApplovinMaxSdk::OnRewardedAdDisplayFailed));
    rewarded.OnAdHidden.Add(Bind(&AdsNetworkApplovinMaxSdk::OnRewardedAdHidden));
    rewarded.OnAdReceivedReward.Add(Bind(&AdsNetworkApplovinMaxSdk::OnRewardedAdReceivedReward));
    interstitial.OnAdLoadFailed.Add(Bind(&AdsNetworkApplovinMaxSdk::OnInterstitialLoadFailed));
    interstitial.OnAdDisplayFailed.Add(
        Bind(&AdsNetworkApplovinMaxSdk::OnInterstitialDisplayFailed));
    interstitial.OnAdHidden.Add(Bind(&AdsNetworkApplovinMaxSdk::OnInterstitialHidden));
}

void AdsNetworkApplovinMaxSdk::OnRewardedAdLoadFailed(const std::string&, int errorCode) {
    Logger::Error("Couldn't load rewarded ad. Error Code: " + std::to_string(errorCode));
    // No Finish here: a failed load is not the outcome of a show, so the host's callbacks stay
    // untouched.
    ReloadAfterFailure(AdsUnits::Rewarded);
}

void AdsNetworkApplovinMaxSdk::OnRewardedAdDisplayFailed(const std::string&, int errorCode) {
    // Requested before Finish so that the next ad is already on its way when the host's callback
    // runs.
    Load(AdsUnits::Rewarded);
    Logger::Error("Couldn't display a rewarded ad. Error Code: " + std::to_string(errorCode));
    Finish(AdsUnits::Rewarded, false);
}

void AdsNetworkApplovinMaxSdk::OnRewardedAdHidden(const std::string&) {
    Load(AdsUnits::Rewarded);
    // Still showing means no reward came first: the ad was closed early. A reward reported
    // after this point finds nothing left to run.
    Finish(AdsUnits::Rewarded, false);
}

void AdsNetworkApplovinMaxSdk::OnRewardedAdReceivedReward(const std::string&,
                                                          const Engine::Max::Reward&) {
    // Settles the show as completed. The hidden event that comes afterwards finds no shown unit,
    // so it reloads without running onFailed.
    Finish(AdsUnits::Rewarded, true);
}

void AdsNetworkApplovinMaxSdk::OnInterstitialLoadFailed(const std::string&, int errorCode) {
    Logger::Error("Couldn't load interstitial ad. Error Code: " + std::to_string(errorCode));
    ReloadAfterFailure(AdsUnits::Interstitial);
}

void AdsNetworkApplovinMaxSdk::OnInterstitialDisplayFailed(const std::string&, int errorCode) {
    Load(AdsUnits::Interstitial);
    Logger::Error("Couldn't display an interstitial ad. Error Code: " + std::to_string(errorCode));
    Finish(AdsUnits::Interstitial, false);
}

void AdsNetworkApplovinMaxSdk::OnInterstitialHidden(const std::string&) {
    Load(AdsUnits::Interstitial);
    // Closing an interstitial counts as completion, however long it was watched, since there is no
    // reward to wait for.
    Finish(AdsUnits::Interstitial, true);
}

bool AdsNetworkApplovinMaxSdk::ShowInterstitial(const AdCallback& onCompleted,
                                                const AdCallback& onFailed) {
    return Show(AdsUnits::Interstitial, onCompleted, onFailed);
}

void AdsNetworkApplovinMaxSdk::PreloadInterstitial() {
    Load(AdsUnits::Interstitial);
}

bool AdsNetworkApplovinMaxSdk::HasInterstitial() {
    return MaxSdk::IsInterstitialReady(Ids().interstitialAdUnitIdentifier);
}

bool AdsNetworkApplovinMaxSdk::ShowRewardedVideo(const AdCallback& onComplete,
                                                 const AdCallback& onFailed) {
    Logger::Info("SHOW REWARDED MAX SDK");
    return Show(AdsUnits::Rewarded, onComplete, onFailed);
}

void AdsNetworkApplovinMaxSdk::PreloadRewardedVideos() {
    Load(AdsUnits::Rewarded);
}

bool AdsNetworkApplovinMaxSdk::HasRewardedVideo() {
    return MaxSdk::IsRewardedAdReady(Ids().rewardedAdUnitIdentifier);
}

void AdsNetworkApplovinMaxSdk::ShowBanner() {
    const std::string& unit = Ids().bannerAdUnitIdentifier;
    // Created on each show because HideBanner destroys it. Banners take no part in the shown-unit
    // check, so one can be up beside a full-screen ad.
    MaxSdk::CreateBanner(unit, Engine::Max::BannerPosition::BottomCenter);
    MaxSdk::SetBannerBackgroundColor(unit, Engine::Color::Black());
    MaxSdk::ShowBanner(unit);
}

void AdsNetworkApplovinMaxSdk::HideBanner() {
    const std::string& unit = Ids().bannerAdUnitIdentifier;
    MaxSdk::HideBanner(unit);
    MaxSdk::DestroyBanner(unit);
}

bool AdsNetworkApplovinMaxSdk::Show(AdsUnits unit, const AdCallback& onCompleted,
                                    const AdCallback& onFailed) {
    // Both units share one pair of callbacks, so a second show would overwrite those of the ad
    // still open. Neither early return stores or runs a callback, which keeps the interface's
    // promise for false.
    if (_shown) {
        return false;
    }
    const bool ready = unit == AdsUnits::Rewarded ? HasRewardedVideo() : HasInterstitial();
    if (!ready) {
        // A request that finds nothing ready starts a load, giving a later request a chance to
        // succeed.
        Load(unit);
        return false;
    }
    // Callbacks and unit are recorded before the SDK is asked to show, so an event raised during
    // that call already finds them.
    _onCompleted = onCompleted;
    _onFailed = onFailed;
    _shown = unit;
    // After pauses of 1, 2 and 4 seconds, a show makes the next failed load wait 1 second again.
    _loadFailures[Slot(unit)] = 0;
    if (unit == AdsUnits::Rewarded) {
        MaxSdk::ShowRewardedAd(Ids().rewardedAdUnitIdentifier);
    } else {
        MaxSdk::ShowInterstitial(Ids().interstitialAdUnitIdentifier);
    }
    return true;
}

void AdsNetworkApplovinMaxSdk::Finish(AdsUnits unit, bool completed) {
    // An empty _shown also differs from the unit, so an outcome that arrives twice, or with no
    // show open, ends here. This is what limits each show to one callback.
    if (_shown != unit) {
        return;
    }
    // The state is cleared and the callback moved to a local before it runs, because it may call
    // Show again. Clearing afterwards would wipe out the callbacks and unit of that new show.
    _shown.reset();
    AdCallback callback = std::exchange(completed ? _onCompleted : _onFailed, nullptr);
    _onCompleted = nullptr;
    _onFailed = nullptr;
    if (callback) {
        callback();
    }
}

void AdsNetworkApplovinMaxSdk::ReloadAfterFailure(AdsUnits unit) {
    // Reloading at once after a failure would ask the service again and again for as long as
    // it has nothing to fill with; the pause grows instead, and a show starts it over.
    const std::size_t slot = Slot(unit);
    // Counted before the delay is computed, so the first failure passes 1 and waits one second.
    const float delay = ReloadDelaySeconds(++_loadFailures[slot]);
    // Leaves at most one reload waiting per unit. It has to precede the assignment below, as it
    // would otherwise stop the routine just started.
    StopReload(unit);
    CorvelCoroutineRunner* runner = CorvelCoroutineRunner::Shared();
    // The runner is kept beside its routine so that StopReload turns to the same runner that
    // started it.
    _reloads[slot] = {runner, runner->StartRoutine(LoadAfter(delay, unit))};
}

// With nothing pending this only empties the slot, so the destructor can call it for both units
// without checking first.
void AdsNetworkApplovinMaxSdk::StopReload(AdsUnits unit) {
    PendingReload& pending = _reloads[Slot(unit)];
    if (pending.Runner && pending.Routine) {
        pending.Runner->StopRoutine(pending.Routine);
    }
    pending = {};
}

}  // namespace corvel::Ads::Networks::ApplovinMaxSdk
