/*
 * Ties activation to the component's life, using a pause handler that exists between OnEnable and
 * OnDisable.
 */
#include "services/analytics/FacebookAnalytics.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/FacebookSdk.h"

namespace Framework::Analytics {

using Engine::Services::FacebookSdk;

LUGORA_REGISTER_COMPONENT(FacebookAnalytics);

void FacebookAnalytics::ActivateApp() {
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
    } else {
        // The callback captures nothing, so it stays valid if the component is destroyed before
        // initialization ends.
        FacebookSdk::Init([] { FacebookSdk::ActivateApp(); });
    }
}

void FacebookAnalytics::Awake() {
    ActivateApp();
}

void FacebookAnalytics::OnEnable() {
    // OnDisable needs the token to remove this handler; left in place, it would activate twice per
    // return after re-enabling.
    _pauseToken = Engine::Application::OnPause += [](bool paused) {
        if (!paused) {
            ActivateApp();
        }
    };
}

void FacebookAnalytics::OnDisable() {
    Engine::Application::OnPause.Remove(_pauseToken);
}

void FacebookAnalytics::LogEvent(const std::string& eventName, const Parameters& parameters) {
    if (!FacebookSdk::IsInitialized()) {
        return;
    }
    FacebookSdk::LogAppEvent(eventName, 1.0f, parameters);
}

}  // namespace Framework::Analytics
