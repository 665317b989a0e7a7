/*
 * Builds the settings from a JSON section, with one small reader per kind of value. FromSection
 * starts from a default-constructed MaxSettings and passes each field's present value as the
 * fallback of its own read, so defaults are stated once, in the structs. Nested sections go
 * through Object first. A bad entry is logged and reading goes on with the next.
 */
#include "platform/services/applovin/MaxSettings.h"

#include <limits>

#include "platform/engine/Log.h"
#include "platform/services/ConfigFile.h"

namespace Engine::Max {
namespace {

using Services::ConfigFile;

// Returns a copy, or an empty object when the section is absent or mistyped, so the readers that
// follow find no keys and fall back without a check of their own.
Json Object(const Json& section, const std::string& key) {
    auto it = section.find(key);
    if (it == section.end()) {
        return Json::object();
    }
    if (!it->is_object()) {
        Log::Error("setting " + key + ": expected an object");
        return Json::object();
    }
    return *it;
}

bool Flag(const Json& section, const std::string& key, bool defaultValue) {
    auto it = section.find(key);
    if (it == section.end()) {
        return defaultValue;
    }
    // Nothing is converted: a 1 or a quoted "true" is an error here.
    if (!it->is_boolean()) {
        Log::Error("setting " + key + ": expected true or false");
        return defaultValue;
    }
    return it->get<bool>();
}

float Real(const Json& section, const std::string& key, float defaultValue) {
    return static_cast<float>(ConfigFile::Number(section, key, defaultValue));
}

int Integer(const Json& section, const std::string& key, int defaultValue) {
    const double value = ConfigFile::Number(section, key, defaultValue);
    // Checked while still a double, since casting an out-of-range value such as 3000000000 to int
    // is undefined. The negated form also catches NaN, which fails both comparisons.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
        Log::Error("setting " + key + ": expected an integer");
        return defaultValue;
    }
    return static_cast<int>(value);
}

ConsentDialogState Consent(const Json& section, ConsentDialogState defaultValue) {
    if (!section.contains("consentDialogState")) {
        return defaultValue;
    }
    // ParseConsentDialogState writes only on a match, so after an unknown word this still holds
    // the default that is returned.
    ConsentDialogState state = defaultValue;
    if (!MaxSettings::ParseConsentDialogState(ConfigFile::Text(section, "consentDialogState", ""),
                                              state)) {
        Log::Error(
            "setting consentDialogState: expected applies, does_not_apply or not_determined");
    }
    return state;
}

std::map<std::string, std::string> ReadVariables(const Json& section) {
    std::map<std::string, std::string> out;
    // Held in a local because items() refers to the object without owning it, and the loop needs
    // it alive.
    const Json variables = Object(section, "variables");
    for (const auto& [name, value] : variables.items()) {
        if (value.is_string()) {
            out[name] = value.get<std::string>();
        } else {
            Log::Error("setting variables." + name + ": expected a string");
        }
    }
    return out;
}

std::vector<std::string> Names(const Json& section, const std::string& key,
                               std::vector<std::string> defaultValue) {
    auto it = section.find(key);
    if (it == section.end()) {
        return defaultValue;
    }
    std::vector<std::string> out;
    if (it->is_array()) {
        for (const auto& item : *it) {
            if (!item.is_string()) {
                break;
            }
            out.push_back(item.get<std::string>());
        }
        // The loop stops at the first item that is not a string, so equal sizes mean all were
        // taken: ["A", 5, "B"] gives 1 against 3 and the whole default returns. An empty list
        // gives 0 against 0 and replaces the default.
        if (out.size() == it->size()) {
            return out;
        }
    }
    Log::Error("setting " + key + ": expected a list of names");
    return defaultValue;
}

void ReadLoad(const Json& section, MaxLoadSettings& out) {
    out.LoadSeconds = Real(section, "loadSeconds", out.LoadSeconds);
    out.FillRate = Real(section, "fillRate", out.FillRate);
    out.NoFillErrorCode = Integer(section, "noFillErrorCode", out.NoFillErrorCode);
}

void ReadFullscreen(const Json& section, MaxFullscreenSettings& out) {
    ReadLoad(section, out);
    out.DisplayFailureRate = Real(section, "displayFailureRate", out.DisplayFailureRate);
    out.DisplayErrorCode = Integer(section, "displayErrorCode", out.DisplayErrorCode);
    out.OnScreenSeconds = Real(section, "onScreenSeconds", out.OnScreenSeconds);
}

}  // namespace

bool MaxSettings::ParseConsentDialogState(const std::string& text, Max::ConsentDialogState& state) {
    static const std::pair<const char*, Max::ConsentDialogState> names[] = {
        {"applies", Max::ConsentDialogState::Applies},
        {"does_not_apply", Max::ConsentDialogState::DoesNotApply},
        {"not_determined", Max::ConsentDialogState::NotDetermined},
    };
    for (const auto& [name, value] : names) {
        if (text == name) {
            state = value;
            return true;
        }
    }
    return false;
}

MaxSettings MaxSettings::FromSection(const Json& section) {
    MaxSettings s;
    s.InitializationDelaySeconds =
        Real(section, "initializationDelaySeconds", s.InitializationDelaySeconds);
    s.ConsentDialogState = Consent(section, s.ConsentDialogState);
    s.Variables = ReadVariables(section);
    s.Adapters = Names(section, "adapters", s.Adapters);
    s.CrossPromoShowsMRec = Flag(section, "crossPromoShowsMRec", s.CrossPromoShowsMRec);
    // Read as an int, so 2147483647 is the largest seed accepted as written; a negative one wraps,
    // -1 becoming 4294967295.
    s.Seed = static_cast<std::uint32_t>(Integer(section, "seed", static_cast<int>(s.Seed)));
    ReadFullscreen(Object(section, "interstitial"), s.Interstitial);
    // Kept for the reward fields below, which ReadFullscreen cannot reach through its base-class
    // reference; one lookup also logs a mistyped section once.
    const Json rewarded = Object(section, "rewarded");
    ReadFullscreen(rewarded, s.Rewarded);
    s.Rewarded.RewardLabel = ConfigFile::Text(rewarded, "rewardLabel", s.Rewarded.RewardLabel);
    s.Rewarded.RewardAmount = Integer(rewarded, "rewardAmount", s.Rewarded.RewardAmount);
    ReadLoad(Object(section, "banner"), s.Banner);
    return s;
}

}  // namespace Engine::Max
