/*
 * Imitates the SDK's start-up and event logging on one static State. Init gathers callbacks and
 * posts CompleteInit to the callback queue; once that has run, ActivateApp and LogAppEvent pass
 * their events to the analytics record, and before that they log an error and drop them.
 */
#include "platform/services/FacebookSdk.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/ConfigFile.h"

namespace Engine::Services {
namespace {

struct State {
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> waiting;
    int activations = 0;
    std::optional<FacebookSdk::Settings> settings;
};

State& S() {
    static State state;
    return state;
}

void CompleteInit() {
    auto& s = S();
    s.initialized = true;
    s.initializing = false;
    // Taking the list out first lets a callback call Init or Reset while the loop runs, without
    // changing the vector being walked. clear is there because a moved-from vector has no
    // guaranteed content.
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& callback : waiting) {
        if (callback) {
            callback();
        }
    }
}

}  // namespace

FacebookSdk::Settings& FacebookSdk::Config() {
    auto& s = S();
    if (!s.settings) {
        Json section = ConfigFile::Section("services.json", "facebook");
        Settings settings;
        settings.InitDelaySeconds = static_cast<float>(
            ConfigFile::Number(section, "initDelaySeconds", settings.InitDelaySeconds));
        s.settings = settings;
    }
    return *s.settings;
}

bool FacebookSdk::IsInitialized() {
    return S().initialized;
}

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    auto& s = S();
    if (s.initialized) {
        if (onInitComplete) {
            CallbackQueue::Post(&s, 0.0f, std::move(onInitComplete));
        }
        return;
    }
    // Three calls during one start give one posted CompleteInit and three callbacks, run in call
    // order. An empty callback is queued too and skipped there.
    s.waiting.push_back(std::move(onInitComplete));
    if (!s.initializing) {
        s.initializing = true;
        CallbackQueue::Post(&s, Config().InitDelaySeconds, CompleteInit);
    }
}

void FacebookSdk::ActivateApp() {
    auto& s = S();
    if (!s.initialized) {
        Log::Error("Facebook SDK: ActivateApp called before initialization");
        return;
    }
    ++s.activations;
    AnalyticsRecord::Append("Facebook", "fb_mobile_activate_app", Json::object());
}

void FacebookSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                              const AnalyticsParams& params) {
    if (!S().initialized) {
        Log::Error("Facebook SDK: LogAppEvent called before initialization");
        return;
    }
    Json extra = Json::object();
    // Without a value the key is left out, which keeps it apart from a sum of 0.
    if (valueToSum) {
        extra["valueToSum"] = ToJson(*valueToSum);
    }
    AnalyticsRecord::Append("Facebook", name, ToJson(params), extra);
}

int FacebookSdk::ActivationCount() {
    return S().activations;
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.FacebookSdk", [] { FacebookSdk::Reset(); });

}  // namespace

void FacebookSdk::Reset() {
    auto& s = S();
    // A CompleteInit still in the queue would mark the fresh state as initialized. The owner key
    // is the address of the static State, which the assignment below does not change.
    CallbackQueue::Cancel(&s);
    s = State{};
}

}  // namespace Engine::Services
