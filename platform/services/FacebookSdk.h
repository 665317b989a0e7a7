// Stand-in for the Facebook SDK's app events. Initialization completes on the main loop after
// the configured delay ("facebook" in content/services.json); activations and app events that
// reach it are recorded in analytics.jsonl under the service "Facebook".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/services/AnalyticsRecord.h"

namespace Engine::Services {

class FacebookSdk {
public:
    struct Settings {
        float InitDelaySeconds = 0.5f;
    };

    static bool IsInitialized();
    // Starts initialization; `onInitComplete` runs on the main loop once it is done (on the
    // next frame when it already is). Calls while it is under way share the one start.
    static void Init(std::function<void()> onInitComplete);
    // Records an app launch; ignored with an error line before initialization.
    static void ActivateApp();
    // Ignored with an error line before initialization.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const AnalyticsParams& params);
    static int ActivationCount();

    // Loaded from content/services.json at first use; tests change it in place.
    static Settings& Config();
    // A new run: not initialized, nothing pending, settings read again.
    static void Reset();
};

}  // namespace Engine::Services
