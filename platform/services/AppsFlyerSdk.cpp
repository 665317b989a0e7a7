/*
 * Holds the tracker's settings and started flag in one shared state, and passes events to
 * AnalyticsRecord once started. The key and application id must be set before InitSdk, and InitSdk
 * must succeed before events are tracked. Earlier events are dropped, not queued.
 */
#include "platform/services/AppsFlyerSdk.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/AnalyticsRecord.h"

namespace Engine::Services {
namespace {

struct State {
    std::string devKey;
    std::string initDevKey;
    std::string appId;
    std::string callbackObjectName;
    bool started = false;
};

// Built on the first call, so it does not depend on the order in which globals are initialised.
State& S() {
    static State state;
    return state;
}

}  // namespace

void AppsFlyerSdk::SetAppsFlyerKey(const std::string& devKey) {
    S().devKey = devKey;
}
void AppsFlyerSdk::SetAppId(const std::string& appId) {
    S().appId = appId;
}

void AppsFlyerSdk::InitSdk(const std::string& devKey, const std::string& callbackObjectName) {
    auto& s = S();
    // Needs both the key passed in and the one set earlier; they are stored apart and not
    // compared. A refused call changes nothing, so a tracker that already started stays started.
    if (devKey.empty() || s.devKey.empty() || s.appId.empty()) {
        Log::Error("AppsFlyer: not started, a developer key or the application id is missing");
        return;
    }
    s.initDevKey = devKey;
    s.callbackObjectName = callbackObjectName;
    s.started = true;
}

void AppsFlyerSdk::TrackRichEvent(const std::string& name,
                                  const std::map<std::string, std::string>& values) {
    if (!S().started) {
        Log::Error("AppsFlyer: event " + name + " dropped, the tracker has not started");
        return;
    }
    AnalyticsRecord::Append("AppsFlyer", name, Json(values));
}

bool AppsFlyerSdk::IsStarted() {
    return S().started;
}
// The reference points into the shared state, so its text changes with the next SetAppsFlyerKey or
// Reset; copy it to hold on to a value.
const std::string& AppsFlyerSdk::DevKey() {
    return S().devKey;
}
const std::string& AppsFlyerSdk::InitDevKey() {
    return S().initDevKey;
}
const std::string& AppsFlyerSdk::AppId() {
    return S().appId;
}
const std::string& AppsFlyerSdk::CallbackObjectName() {
    return S().callbackObjectName;
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.AppsFlyerSdk", [] { AppsFlyerSdk::Reset(); });

}  // namespace

void AppsFlyerSdk::Reset() {
    S() = State{};
}

}  // namespace Engine::Services
