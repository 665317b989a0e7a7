// Facebook app events: records an app launch when created and on every return from the
// background, and forwards events once the SDK has initialized (earlier ones are dropped).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "services/analytics/IAnalyticsSystem.h"

namespace Framework::Analytics {

class FacebookAnalytics : public Engine::Component, public IAnalyticsSystem {
public:
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Activates the app now, or once the SDK has finished initializing.
    static void ActivateApp();

    Engine::Event<bool>::Token _pauseToken = 0;
};

}  // namespace Framework::Analytics
