/*
 * Plays an ad service in memory: loads and shows take their time on a callback queue, their
 * outcomes come from scripts or seeded draws, and the game hears of them through MaxSdkCallbacks.
 * The methods share one State, reached through S(). A full-screen unit goes from loading to ready
 * to shown, one ad on screen at a time, until HideShownAd ends it; banners live in a map of their
 * own. Events are posted to the queue and not raised inside the game's request. InitializeSdk has
 * to finish before loads can succeed.
 */
#include "platform/services/applovin/MaxSdk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/ConfigFile.h"
#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/storage/Prefs.h"

namespace Engine::Max {
namespace {

using Services::CallbackQueue;

// Consent is kept in Prefs and not in State, so MaxSdk::Reset leaves it alone.
constexpr const char* ConsentKey = "applovin_max_has_user_consent";

// Owners in the callback queue: every notification, and the shown ad's closing on its own,
// which the close button cancels.
const char NotificationsOwner = 0;
// Both owners are used by address; their values play no part.
const char ShownAdTimerOwner = 0;

// A load's outcome: no value fills, a value is the error code of the failure.
using LoadResult = std::optional<int>;

// The error code matters only when the outcome is DisplayFailed.
struct ShowScript {
    ShowOutcome outcome;
    int errorCode;
};

struct ShownAdState {
    AdKind kind;
    std::string unitId;
    ShowOutcome outcome;
    // Game time at which the countdown reaches zero. It feeds ShownAd's display; the closing
    // itself is done by the queued timer.
    double endTime;
};

struct BannerState {
    BannerPosition position;
    Color background = Color::Clear();
    bool loaded = false;
    bool visible = false;
    std::uint64_t generation = 0;  // a load that finishes after the banner was replaced is dropped
};

struct State {
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    SdkConfiguration configuration;
    std::map<std::string, AdUnitStatus> units[2];  // interstitial, rewarded
    // Three slots, as banners have load scripts too; the arrays with two slots hold full-screen
    // kinds only.
    std::map<std::string, std::deque<LoadResult>> loadScripts[3];
    std::map<std::string, std::deque<ShowScript>> showScripts[2];
    std::optional<ShownAdState> shown;
    std::map<std::string, BannerState> banners;
    // Counts CreateBanner calls per unit and is kept when the banner is destroyed.
    std::map<std::string, int> bannerCreations;
    std::uint64_t bannerGenerations = 0;
    bool debuggerShown = false;
    std::optional<MaxSettings> settings;
    std::optional<std::mt19937> random;
};

// A function-local static is built at its first use, so static initializers elsewhere can call in
// too.
State& S() {
    static State state;
    return state;
}

// Banner has to stay the last kind: it has no slot in units and showScripts, so callers must turn
// it away before indexing those.
std::size_t Index(AdKind kind) {
    return static_cast<std::size_t>(kind);
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded ad";
        case AdKind::Banner:
            return "banner";
    }
    return "";
}

void Say(AdKind kind, const char* what) {
    Log::Info(std::string("MAX: ") + KindName(kind) + what);
}

FullscreenAdEvents& Events(AdKind kind) {
    if (kind == AdKind::Rewarded) {
        return MaxSdkCallbacks::Rewarded;
    }
    return MaxSdkCallbacks::Interstitial;
}

const MaxFullscreenSettings& FullscreenConfig(AdKind kind) {
    if (kind == AdKind::Rewarded) {
        return MaxSdk::Config().Rewarded;
    }
    return MaxSdk::Config().Interstitial;
}

const MaxLoadSettings& LoadConfig(AdKind kind) {
    if (kind == AdKind::Banner) {
        return MaxSdk::Config().Banner;
    }
    return FullscreenConfig(kind);
}

// Posted under the shared owner even without a delay, so that Reset can cancel whatever is still
// waiting.
void Notify(float delaySeconds, std::function<void()> notification) {
    CallbackQueue::Post(&NotificationsOwner, delaySeconds, std::move(notification));
}

// True with probability `rate`; the ends need no draw.
bool Draw(float rate) {
    if (rate >= 1.0f) {
        return true;
    }
    if (rate <= 0.0f) {
        return false;
    }
    auto& s = S();
    if (!s.random) {
        // Seeded at the first real draw: the same seed and the same order of draws repeat the same
        // outcomes. Rates at the ends use up no number and so do not shift the sequence.
        s.random.emplace(MaxSdk::Config().Seed);
    }
    // The number lies from 0 up to but not including 1. At a rate of 0.25, 0.10 passes and 0.25
    // does not.
    return std::uniform_real_distribution<double>(0.0, 1.0)(*s.random) < rate;
}

// Scripted results go first, oldest first, and each is used once. Only with none left does the
// fill rate decide: 1 always fills, 0 always gives the no-fill code.
LoadResult NextLoadResult(AdKind kind, const std::string& unitId) {
    auto& scripts = S().loadScripts[Index(kind)][unitId];
    if (!scripts.empty()) {
        LoadResult result = scripts.front();
        scripts.pop_front();
        return result;
    }
    const auto& config = LoadConfig(kind);
    return Draw(config.FillRate) ? LoadResult{} : LoadResult{config.NoFillErrorCode};
}

// Works like NextLoadResult, but the rate here is the chance of failure, so 0 means every
// unscripted show is Watched. HiddenBeforeReward can come only from a script.
ShowScript NextShow(AdKind kind, const std::string& unitId) {
    auto& scripts = S().showScripts[Index(kind)][unitId];
    if (!scripts.empty()) {
        ShowScript script = scripts.front();
        scripts.pop_front();
        return script;
    }
    const auto& config = FullscreenConfig(kind);
    if (Draw(config.DisplayFailureRate)) {
        return {ShowOutcome::DisplayFailed, config.DisplayErrorCode};
    }
    return {ShowOutcome::Watched, 0};
}

void LoadFullscreen(AdKind kind, const std::string& unitId) {
    auto& s = S();
    auto& unit = s.units[Index(kind)][unitId];
    ++unit.LoadRequests;
    // The request is counted above even when it is ignored here. A unit already loading or ready
    // raises no second event and uses up no script.
    if (unit.Loading || unit.Ready) {
        return;
    }
    // Loading stays false on this path, so the unit can be requested again once the SDK is up.
    if (!s.initialized) {
        Notify(0.0f, [kind, unitId] {
            Events(kind).OnAdLoadFailed(unitId, ErrorCode::SdkNotInitialized);
        });
        return;
    }
    unit.Loading = true;
    // Decided at the request and not when the load ends, so scripts are used up in the order of
    // requests even when load times differ.
    const LoadResult result = NextLoadResult(kind, unitId);
    Notify(LoadConfig(kind).LoadSeconds, [kind, unitId, result] {
        auto& loaded = S().units[Index(kind)][unitId];
        // Cleared before any handler runs: one that retries from OnAdLoadFailed would otherwise be
        // ignored as still loading.
        loaded.Loading = false;
        if (result) {
            Events(kind).OnAdLoadFailed(unitId, *result);
            return;
        }
        // Set before the event, so a handler of OnAdLoaded can show the ad at once.
        loaded.Ready = true;
        Events(kind).OnAdLoaded(unitId);
    });
}

void HideShownAd(bool closedByPlayer) {
    auto& s = S();
    if (!s.shown) {
        return;
    }
    // The ad is copied and the screen freed before any event, so a handler can show the next ad
    // without being told that one is already up.
    const ShownAdState ad = *s.shown;
    s.shown.reset();
    auto& events = Events(ad.kind);
    // Closing by hand overrides the planned outcome, so a rewarded ad closed early grants nothing.
    const ShowOutcome outcome = closedByPlayer ? ShowOutcome::ClosedEarly : ad.outcome;
    auto grantReward = [&] {
        Log::Info("MAX: reward granted");
        const auto& config = MaxSdk::Config().Rewarded;
        MaxSdkCallbacks::Rewarded.OnAdReceivedReward(
            ad.unitId, Reward{config.RewardLabel, config.RewardAmount});
    };
    const bool rewarded = ad.kind == AdKind::Rewarded;
    // The outcome sets the order of events: Watched gives the reward and then hidden,
    // HiddenBeforeReward gives hidden and then the reward, and ClosedEarly gives hidden alone.
    if (rewarded && outcome == ShowOutcome::Watched) {
        grantReward();
    }
    Say(ad.kind, " hidden");
    events.OnAdHidden(ad.unitId);
    if (rewarded && outcome == ShowOutcome::HiddenBeforeReward) {
        grantReward();
    }
}

void ShowFullscreen(AdKind kind, const std::string& unitId) {
    auto& s = S();
    auto& unit = s.units[Index(kind)][unitId];
    ++unit.ShowRequests;
    auto displayFailed = [kind, unitId](int errorCode) {
        Notify(0.0f,
               [kind, unitId, errorCode] { Events(kind).OnAdDisplayFailed(unitId, errorCode); });
    };
    // Tested before readiness is touched, so a loaded ad turned away here stays ready for a later
    // show.
    if (s.shown) {
        Say(kind, " not shown, another ad is on screen");
        displayFailed(ErrorCode::FullscreenAdAlreadyShowing);
        return;
    }
    if (!unit.Ready) {
        Say(kind, " not ready");
        displayFailed(ErrorCode::FullscreenAdNotReady);
        return;
    }
    // Showing uses the ad up, even when the display then fails; the unit must be loaded again.
    unit.Ready = false;
    const ShowScript show = NextShow(kind, unitId);
    if (show.outcome == ShowOutcome::DisplayFailed) {
        Say(kind, " display failed");
        displayFailed(show.errorCode);
        return;
    }
    const float onScreen = std::max(0.0f, FullscreenConfig(kind).OnScreenSeconds);
    // With the game time at 100 and 30 seconds on screen, endTime is 130, and at 112.5 ShownAd
    // reports 17.5 seconds left.
    s.shown = ShownAdState{kind, unitId, show.outcome, Time::GameTimeDouble() + onScreen};
    Say(kind, " shown");
    Notify(0.0f, [kind, unitId] { Events(kind).OnAdDisplayed(unitId); });
    // Posted under its own owner, so CloseShownAd can cancel the timer without losing waiting
    // notifications.
    CallbackQueue::Post(&ShownAdTimerOwner, onScreen, [] { HideShownAd(false); });
}

// The pointer holds until the banner is erased, since std::map does not move its entries. A
// missing banner is logged; MaxSdk::Banner is the lookup that stays silent.
BannerState* FindBanner(const std::string& unitId) {
    auto& banners = S().banners;
    auto it = banners.find(unitId);
    if (it == banners.end()) {
        Log::Error("MAX: no banner for this ad unit");
        return nullptr;
    }
    return &it->second;
}

BannerView ViewOf(const std::string& unitId, const BannerState& banner) {
    return {unitId, banner.position, banner.background, banner.loaded, banner.visible};
}

const char* ConsentName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "applies";
        case ConsentDialogState::DoesNotApply:
            return "does not apply";
        case ConsentDialogState::NotDetermined:
            return "not determined";
    }
    return "";
}

}  // namespace

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    S().sdkKey = sdkKey;
}

const std::string& MaxSdk::SdkKey() {
    return S().sdkKey;
}

// Needs SetSdkKey first. Calls made while the start is pending or done are ignored, so
// OnSdkInitialized is raised once per run.
void MaxSdk::InitializeSdk() {
    auto& s = S();
    if (s.initialized || s.initializing) {
        return;
    }
    if (s.sdkKey.empty()) {
        Log::Error("MAX: SDK key missing, initialization skipped");
        return;
    }
    s.initializing = true;
    Notify(Config().InitializationDelaySeconds, [] {
        auto& started = S();
        started.initializing = false;
        // The flags and the configuration are in place before the event, so its handlers can start
        // loading right away.
        started.initialized = true;
        started.configuration = SdkConfiguration{Config().ConsentDialogState};
        Log::Info("MAX: SDK initialized");
        MaxSdkCallbacks::OnSdkInitialized(started.configuration);
    });
}

bool MaxSdk::IsInitialized() {
    return S().initialized;
}

bool MaxSdk::HasUserConsent() {
    return Prefs::GetBool(ConsentKey, false);
}

void MaxSdk::SetHasUserConsent(bool hasUserConsent) {
    Prefs::SetBool(ConsentKey, hasUserConsent);
    Log::Info(hasUserConsent ? "MAX: user consent granted" : "MAX: user consent withdrawn");
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    LoadFullscreen(AdKind::Interstitial, adUnitId);
}

bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    return UnitStatus(AdKind::Interstitial, adUnitId).Ready;
}

void MaxSdk::ShowInterstitial(const std::string& adUnitId) {
    ShowFullscreen(AdKind::Interstitial, adUnitId);
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullscreen(AdKind::Rewarded, adUnitId);
}

bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return UnitStatus(AdKind::Rewarded, adUnitId).Ready;
}

void MaxSdk::ShowRewardedAd(const std::string& adUnitId) {
    ShowFullscreen(AdKind::Rewarded, adUnitId);
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    auto& s = S();
    ++s.bannerCreations[adUnitId];
    // The number is unique across all units. If a unit is created as 1 and again as 2 while the
    // first load runs, that load finds 2 when it ends and is dropped without an event.
    const std::uint64_t generation = ++s.bannerGenerations;
    // Replaces a banner of the same unit completely: its colour, visibility and loaded state start
    // over.
    s.banners[adUnitId] = BannerState{position, Color::Clear(), false, false, generation};
    Log::Info("MAX: banner created");
    // The banner stays in the map but unloaded, and has to be created again after the SDK has
    // started.
    if (!s.initialized) {
        Notify(0.0f, [adUnitId] {
            MaxSdkCallbacks::Banner.OnAdLoadFailed(adUnitId, ErrorCode::SdkNotInitialized);
        });
        return;
    }
    const LoadResult result = NextLoadResult(AdKind::Banner, adUnitId);
    Notify(Config().Banner.LoadSeconds, [adUnitId, generation, result] {
        auto& banners = S().banners;
        auto it = banners.find(adUnitId);
        // Covers a banner destroyed during the load as well as one replaced.
        if (it == banners.end() || it->second.generation != generation) {
            return;
        }
        if (result) {
            MaxSdkCallbacks::Banner.OnAdLoadFailed(adUnitId, *result);
            return;
        }
        it->second.loaded = true;
        MaxSdkCallbacks::Banner.OnAdLoaded(adUnitId);
    });
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (auto* banner = FindBanner(adUnitId)) {
        banner->background = color;
    }
}

// Visible and loaded are independent, and the overlay draws a banner only with both. A call before
// the load ends therefore takes effect when it succeeds.
void MaxSdk::ShowBanner(const std::string& adUnitId) {
    if (auto* banner = FindBanner(adUnitId)) {
        banner->visible = true;
        Log::Info("MAX: banner shown");
    }
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    if (auto* banner = FindBanner(adUnitId)) {
        banner->visible = false;
        Log::Info("MAX: banner hidden");
    }
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    if (FindBanner(adUnitId)) {
        S().banners.erase(adUnitId);
        Log::Info("MAX: banner destroyed");
    }
}

void MaxSdk::ShowMediationDebugger() {
    S().debuggerShown = true;
    Log::Info("MAX: mediation debugger shown");
}

void MaxSdk::CloseMediationDebugger() {
    auto& s = S();
    if (s.debuggerShown) {
        s.debuggerShown = false;
        Log::Info("MAX: mediation debugger closed");
    }
}

bool MaxSdk::IsMediationDebuggerShown() {
    return S().debuggerShown;
}

// Units are listed once a load or show has been asked for; a readiness query adds none. The
// consent dialog line shows the default configuration until the SDK has started.
std::vector<std::string> MaxSdk::MediationDebuggerLines() {
    const auto& s = S();
    // The key itself is an account secret: the debugger only says whether one is set.
    std::vector<std::string> lines = {
        "MAX mediation debugger",
        std::string("SDK key: ") + (s.sdkKey.empty() ? "missing" : "set"),
        std::string("SDK: ") + (s.initialized    ? "initialized"
                                : s.initializing ? "starting"
                                                 : "not started"),
        std::string("Consent dialog: ") + ConsentName(s.configuration.ConsentDialogState),
        std::string("User consent: ") + (HasUserConsent() ? "yes" : "no"),
    };
    for (const auto& adapter : Config().Adapters) {
        lines.push_back("Adapter: " + adapter);
    }
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        const char* title = kind == AdKind::Interstitial ? "Interstitial " : "Rewarded ";
        for (const auto& [unitId, unit] : s.units[Index(kind)]) {
            const char* state = unit.Ready ? "ready" : unit.Loading ? "loading" : "not loaded";
            lines.push_back(title + unitId + ": " + state);
        }
    }
    for (const auto& [unitId, banner] : s.banners) {
        lines.push_back("Banner " + unitId + ": " + (banner.loaded ? "loaded" : "not loaded") +
                        ", " + (banner.visible ? "shown" : "hidden"));
    }
    return lines;
}

std::optional<ShownAdView> MaxSdk::ShownAd() {
    const auto& shown = S().shown;
    if (!shown) {
        return std::nullopt;
    }
    // The closing timer may run a little after endTime, and the countdown must not go below zero.
    const double left = std::max(0.0, shown->endTime - Time::GameTimeDouble());
    return ShownAdView{shown->kind, shown->unitId, static_cast<float>(left)};
}

std::vector<BannerView> MaxSdk::Banners() {
    std::vector<BannerView> out;
    for (const auto& [unitId, banner] : S().banners) {
        out.push_back(ViewOf(unitId, banner));
    }
    return out;
}

std::optional<BannerView> MaxSdk::Banner(const std::string& adUnitId) {
    const auto& banners = S().banners;
    auto it = banners.find(adUnitId);
    if (it == banners.end()) {
        return std::nullopt;
    }
    return ViewOf(adUnitId, it->second);
}

// Uses find and not operator[], so asking about an unknown unit creates no entry. Banners have no
// slot here and get an empty status.
AdUnitStatus MaxSdk::UnitStatus(AdKind kind, const std::string& adUnitId) {
    if (kind == AdKind::Banner) {
        return {};
    }
    const auto& units = S().units[Index(kind)];
    auto it = units.find(adUnitId);
    return it == units.end() ? AdUnitStatus{} : it->second;
}

int MaxSdk::BannerCreations(const std::string& adUnitId) {
    const auto& creations = S().bannerCreations;
    auto it = creations.find(adUnitId);
    return it == creations.end() ? 0 : it->second;
}

void MaxSdk::CloseShownAd() {
    if (!S().shown) {
        return;
    }
    // The running timer is cancelled first, or the ad's closing would be queued twice. The ad
    // stays on screen until the new callback runs, and a second close before that just replaces
    // it.
    CallbackQueue::Cancel(&ShownAdTimerOwner);
    CallbackQueue::Post(&ShownAdTimerOwner, 0.0f, [] { HideShownAd(true); });
}

void MaxSdk::ClickShownAd() {
    const auto& shown = S().shown;
    if (!shown) {
        return;
    }
    // Copied out, because the ad may be gone by the time the callback runs.
    const AdKind kind = shown->kind;
    const std::string unitId = shown->unitId;
    Say(kind, " clicked");
    Notify(0.0f, [kind, unitId] { Events(kind).OnAdClicked(unitId); });
}

void MaxSdk::ClickBanner(const std::string& adUnitId) {
    const auto banner = Banner(adUnitId);
    if (!banner || !banner->Loaded || !banner->Visible) {
        return;
    }
    Say(AdKind::Banner, " clicked");
    Notify(0.0f, [adUnitId] { MaxSdkCallbacks::Banner.OnAdClicked(adUnitId); });
}

// The settings are read from the file at the first call and kept. The reference can be written to,
// and changes hold until Reset drops them.
MaxSettings& MaxSdk::Config() {
    auto& s = S();
    if (!s.settings) {
        s.settings =
            MaxSettings::FromSection(Services::ConfigFile::Section("services.json", "applovin"));
    }
    return *s.settings;
}

// An empty value stands for a fill. It waits for a load of this unit that really starts; ignored
// requests leave it queued.
void MaxSdk::ScriptLoadFill(AdKind kind, const std::string& adUnitId) {
    S().loadScripts[Index(kind)][adUnitId].push_back(std::nullopt);
}

void MaxSdk::ScriptLoadFailure(AdKind kind, const std::string& adUnitId, int errorCode) {
    S().loadScripts[Index(kind)][adUnitId].push_back(errorCode);
}

void MaxSdk::ScriptShow(AdKind kind, const std::string& adUnitId, ShowOutcome outcome,
                        int displayErrorCode) {
    // showScripts has no slot for banners, so indexing with this kind would run past the array.
    if (kind == AdKind::Banner) {
        Log::Error("MAX: banners have no scripted shows");
        return;
    }
    S().showScripts[Index(kind)][adUnitId].push_back({outcome, displayErrorCode});
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.MaxSdk", [] { MaxSdk::Reset(); });

}  // namespace

// Pending callbacks are cancelled first, so none from the old run reaches the new state. Dropping
// the settings and the generator makes the next run read the file and seed afresh.
void MaxSdk::Reset() {
    CallbackQueue::Cancel(&NotificationsOwner);
    CallbackQueue::Cancel(&ShownAdTimerOwner);
    S() = State{};
    MaxSdkCallbacks::Reset();
    MaxCrossPromo::Reset();
}

// Until the SDK is initialized even a configured variable gives the default, so values should be
// read after OnSdkInitialized. With "5" configured and "1" as default, the result is "1" before
// and "5" after.
std::string MaxVariableService::GetString(const std::string& name,
                                          const std::string& defaultValue) {
    if (!MaxSdk::IsInitialized()) {
        return defaultValue;
    }
    const auto& variables = MaxSdk::Config().Variables;
    auto it = variables.find(name);
    return it == variables.end() ? defaultValue : it->second;
}

}  // namespace Engine::Max
