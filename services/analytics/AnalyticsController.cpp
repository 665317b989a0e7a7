/*
 * Registers the analytics systems and passes events to them through a single sending step that
 * checks consent and initialization. An event that must wait for a save enters a queue, and later
 * events line up behind it until the front is released. The system list, the queue and the
 * initialized flag are function-local statics, shared by all calls and emptied together at
 * shutdown; nothing here locks them.
 */
#include "services/analytics/AnalyticsController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/Prefs.h"
#include "services/analytics/AppsFlyerAnalytics.h"
#include "services/analytics/EngineAnalytics.h"
#include "services/analytics/FacebookAnalytics.h"

namespace Framework::Analytics {

std::vector<AnalyticsController::Entry>& AnalyticsController::Systems() {
    static std::vector<Entry> systems;
    return systems;
}

bool& AnalyticsController::InitializedFlag() {
    static bool initialized = false;
    return initialized;
}

bool AnalyticsController::Initialized() {
    return InitializedFlag();
}

void AnalyticsController::Initialize() {
    if (InitializedFlag()) {
        return;
    }
    InitializedFlag() = true;

    Engine::GameObject* host = Engine::GameObject::Create("_FacebookAnalytics_");
    host->MarkSurvivor();
    auto* facebook = host->AddComponent<FacebookAnalytics>();
    // The scene object owns this component, so the entry holds no ownership, only a reference that
    // tells whether it still exists.
    Systems().push_back({nullptr, Engine::Ref<Engine::Component>(facebook), facebook});

    auto engine = std::make_unique<EngineAnalytics>();
    // Taken before the move; moving the owner does not move the object, so the pointer stays
    // valid.
    IAnalyticsSystem* engineSystem = engine.get();
    Systems().push_back({std::move(engine), nullptr, engineSystem});

    auto appsFlyer = std::make_unique<AppsFlyerAnalytics>();
    IAnalyticsSystem* appsFlyerSystem = appsFlyer.get();
    Systems().push_back({std::move(appsFlyer), nullptr, appsFlyerSystem});
}

std::vector<IAnalyticsSystem*> AnalyticsController::AnalyticsSystems() {
    std::vector<IAnalyticsSystem*> out;
    for (const Entry& entry : Systems()) {
        // Skips a component whose scene object was destroyed, as its raw System pointer would then
        // dangle.
        if (entry.Owned || entry.Host) {
            out.push_back(entry.System);
        }
    }
    return out;
}

std::deque<AnalyticsController::Waiting>& AnalyticsController::Queue() {
    static std::deque<Waiting> queue;
    return queue;
}

void AnalyticsController::LogEvent(const std::string& eventName, const Parameters& parameters) {
    if (!Queue().empty()) {
        // Id 0 marks an event with no save of its own; saved events count from 1, so no callback
        // matches it.
        Queue().push_back({0, eventName, parameters, false});
        return;
    }
    Send(eventName, parameters);
}

void AnalyticsController::LogEventOnceSaved(const std::string& eventName,
                                            const Parameters& parameters) {
    // Not reset by Shutdown, so a callback from before it cannot release an event queued
    // afterwards.
    static unsigned long long lastId = 0;
    const unsigned long long id = ++lastId;
    Queue().push_back({id, eventName, parameters, true});
    Engine::Prefs::SaveInBackground([id] {
        for (Waiting& waiting : Queue()) {
            if (waiting.Id == id) {
                waiting.Saving = false;
            }
        }
        SendReady();
    });
}

// Stops at the first event still saving. With A saving, B plain and C saving, C's save coming in
// first sends nothing; A's then sends A, B and C in order.
void AnalyticsController::SendReady() {
    while (!Queue().empty() && !Queue().front().Saving) {
        // Taken out before sending, so the entry is no longer queued while the services run.
        const Waiting next = std::move(Queue().front());
        Queue().pop_front();
        Send(next.EventName, next.Params);
    }
}

void AnalyticsController::Send(const std::string& eventName, const Parameters& parameters) {
    // Read on every event, so that a change of consent counts from the next event on.
    if (Engine::Prefs::GetInt(ConsentKey, 1) == 0) {
        Engine::Log::Info("analytics disabled");
        return;
    }
    if (!InitializedFlag()) {
        Engine::Log::Error("Analytics not initialized!");
        return;
    }
    for (IAnalyticsSystem* system : AnalyticsSystems()) {
        system->LogEvent(eventName, parameters);
    }
    std::string text = "<color=#c4eaff>LogEvent</color>: " + eventName;
    for (const auto& [key, value] : parameters) {
        text += "\n" + key + ": " + Engine::Services::ToText(value);
    }
    Engine::Log::Info(text);
}

namespace {

[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Process, "Services.AnalyticsController",
                                   [] { AnalyticsController::Shutdown(); });

}  // namespace

void AnalyticsController::Shutdown() {
    // Host objects are destroyed before the list is cleared, since the entries are what leads to
    // them. Plain systems have no host and go with their entries.
    for (const Entry& entry : Systems()) {
        if (Engine::Component* host = entry.Host.Get()) {
            Engine::Destroy(host->GetGameObject());
        }
    }
    Systems().clear();
    Queue().clear();
    InitializedFlag() = false;
}

}  // namespace Framework::Analytics
