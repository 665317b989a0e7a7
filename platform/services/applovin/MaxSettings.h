// How the AppLovin MAX stand-in behaves: start-up delay, consent region, remote variables,
// fill and failure rates, time on screen. Read from the "applovin" section of
// content/services.json; tests change it in place through MaxSdk::Config().
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/services/applovin/MaxTypes.h"

namespace Engine::Max {

struct MaxLoadSettings {
    float LoadSeconds = 0.5f;
    // Share of loads, 0 to 1, that deliver an ad; the others fail with NoFillErrorCode.
    float FillRate = 1.0f;
    int NoFillErrorCode = ErrorCode::NoFill;
};

struct MaxFullscreenSettings : MaxLoadSettings {
    // Share of shows of a ready ad, 0 to 1, that fail to display with DisplayErrorCode.
    float DisplayFailureRate = 0.0f;
    int DisplayErrorCode = ErrorCode::Unspecified;
    // An ad that nobody closes closes itself after this long.
    float OnScreenSeconds = 5.0f;
};

struct MaxRewardedSettings : MaxFullscreenSettings {
    std::string RewardLabel = "reward";
    int RewardAmount = 1;
};

struct MaxSettings {
    float InitializationDelaySeconds = 1.0f;
    Max::ConsentDialogState ConsentDialogState = Max::ConsentDialogState::Applies;
    // Remote variables, available once the service has started.
    std::map<std::string, std::string> Variables;
    // The mediated networks the mediation debugger lists.
    std::vector<std::string> Adapters = {"AppLovin"};
    // The cross-promotion module puts up its medium rectangle as soon as it is initialized.
    bool CrossPromoShowsMRec = false;
    // Seeds the stand-in's own draws for fill and display failures, so that runs repeat.
    std::uint32_t Seed = 1;
    MaxFullscreenSettings Interstitial;
    MaxRewardedSettings Rewarded;
    MaxLoadSettings Banner;

    // Missing keys keep their defaults; a mistyped one is an error line and its default.
    static MaxSettings FromSection(const Json& section);
    // "applies", "does_not_apply" or "not_determined", as services.json and the command line
    // name them; false for anything else.
    static bool ParseConsentDialogState(const std::string& text, Max::ConsentDialogState& state);
};

}  // namespace Engine::Max
