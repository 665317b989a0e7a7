// Values the AppLovin MAX stand-in hands to its callers: the SDK configuration delivered at
// start-up, rewards, error codes, banner positions and the scripted outcomes of ads.
#pragma once

#include <string>

namespace Engine::Max {

// Whether privacy-consent rules apply to the player's region, as the service determined it.
enum class ConsentDialogState { Applies, DoesNotApply, NotDetermined };

// What the initialized notification carries.
struct SdkConfiguration {
    Max::ConsentDialogState ConsentDialogState = Max::ConsentDialogState::NotDetermined;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

enum class AdKind { Interstitial, Rewarded, Banner };

enum class BannerPosition { TopCenter, Centered, BottomCenter };

// Error codes of the load-failed and display-failed notifications.
namespace ErrorCode {
inline constexpr int Unspecified = -1;
inline constexpr int NoFill = 204;
inline constexpr int FullscreenAdAlreadyShowing = -23;
inline constexpr int FullscreenAdNotReady = -24;
// A load asked for before the service finished its start-up.
inline constexpr int SdkNotInitialized = -5001;
}  // namespace ErrorCode

// How a shown full-screen ad ends.
enum class ShowOutcome {
    // On screen until it closes itself; a rewarded ad grants its reward, then hides.
    Watched,
    // Closed by the player before the end: hidden, no reward.
    ClosedEarly,
    // Watched, but the service reports the hidden notification before the reward.
    HiddenBeforeReward,
    // Never appears: display failed with an error code.
    DisplayFailed,
};

}  // namespace Engine::Max
