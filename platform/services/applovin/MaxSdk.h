// Stand-in for the AppLovin MAX mediation plugin: SDK key and start-up, the player's consent
// flag, remote variables, interstitial, rewarded and banner ad units and the mediation
// debugger. Notifications (MaxSdkCallbacks) arrive on the main loop; what happens is logged
// with lines beginning "MAX: ". MaxOverlay draws what the queries below report and
// calls CloseShownAd / ClickShownAd / CloseMediationDebugger from its buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/services/applovin/MaxSdkCallbacks.h"
#include "platform/services/applovin/MaxSettings.h"
#include "platform/services/applovin/MaxTypes.h"

namespace Engine::Max {

// What a full-screen ad unit has been asked and holds.
struct AdUnitStatus {
    bool Loading = false;
    bool Ready = false;
    int LoadRequests = 0;  // every load call, also those ignored while loading or ready
    int ShowRequests = 0;
};

struct ShownAdView {
    AdKind Kind = AdKind::Interstitial;
    std::string UnitId;
    float SecondsLeft = 0.0f;  // until it closes itself
};

struct BannerView {
    std::string UnitId;
    BannerPosition Position = BannerPosition::BottomCenter;
    Color BackgroundColor = Color::Clear();
    bool Loaded = false;
    bool Visible = false;  // asked to show; drawn once it is also loaded
};

class MaxSdk {
public:
    static void SetSdkKey(const std::string& sdkKey);
    static const std::string& SdkKey();
    // Starts the service once; OnSdkInitialized follows after the configured delay. Without an
    // SDK key nothing starts (an error line says so).
    static void InitializeSdk();
    static bool IsInitialized();

    // The player's consent to personalised ads, kept in the preference store across runs.
    static bool HasUserConsent();
    static void SetHasUserConsent(bool hasUserConsent);

    // A load of a unit that is loading or holds a ready ad is ignored. Before start-up has
    // finished a load fails with ErrorCode::SdkNotInitialized.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    // Shows the unit's ready ad; without one, or while another ad is on screen, the
    // display-failed notification follows.
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    // One banner per unit: creating it again replaces it (hidden, loading anew).
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);

    static void ShowMediationDebugger();
    static void CloseMediationDebugger();
    static bool IsMediationDebuggerShown();
    // The debugger's text: state, consent, adapters, and every unit with its readiness.
    static std::vector<std::string> MediationDebuggerLines();

    // What is on screen, for the overlay and tests.
    static std::optional<ShownAdView> ShownAd();
    static std::vector<BannerView> Banners();
    static std::optional<BannerView> Banner(const std::string& adUnitId);
    static AdUnitStatus UnitStatus(AdKind kind, const std::string& adUnitId);
    static int BannerCreations(const std::string& adUnitId);

    // The shown ad's close button: it hides on the next frame; a rewarded ad grants nothing.
    static void CloseShownAd();
    static void ClickShownAd();
    static void ClickBanner(const std::string& adUnitId);

    // Behaviour, loaded from content/services.json at first use; tests change it in place.
    static MaxSettings& Config();
    // Outcomes for the next loads or shows of a unit, in order, before the configured rates
    // apply again.
    static void ScriptLoadFill(AdKind kind, const std::string& adUnitId);
    static void ScriptLoadFailure(AdKind kind, const std::string& adUnitId, int errorCode);
    static void ScriptShow(AdKind kind, const std::string& adUnitId, ShowOutcome outcome,
                           int displayErrorCode = ErrorCode::Unspecified);

    // A new run: nothing started, loaded or pending, no handlers, settings read again. The
    // consent flag stays in the preference store.
    static void Reset();
};

// The remote variable service, filled when the service has started.
class MaxVariableService {
public:
    // The variable's value; `defaultValue` before start-up or when it is not set.
    static std::string GetString(const std::string& name, const std::string& defaultValue);
};

}  // namespace Engine::Max
