// Sends the game's named events to every analytics service at once, while the player allows
// analytics, and writes a readable line of each to the debug log.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "services/analytics/IAnalyticsSystem.h"

namespace Framework::Analytics {

class AnalyticsController {
public:
    // 1 (or absent) while the player allows analytics, 0 once declined.
    static constexpr const char* ConsentKey = "lugora_analytics";

    // Registers Facebook, the engine's service and AppsFlyer, in that order; once per run.
    static void Initialize();
    // Sends the event now, or, while an event waits for a save, behind it, so that every
    // service and the log see the events in the order they were logged.
    static void LogEvent(const std::string& eventName, const Parameters& parameters = {});
    // Sends the event once the preferences changed so far are on disk (they are saved in the
    // background), so that no service ever hears of progress that a crash could still lose.
    static void LogEventOnceSaved(const std::string& eventName, const Parameters& parameters = {});
    static bool Initialized();
    // The registered systems that still exist, in delivery order.
    static std::vector<IAnalyticsSystem*> AnalyticsSystems();

    // The first registered system whose exact type is T; null when there is none.
    template <typename T>
    static T* GetAnalyticsSystem() {
        for (IAnalyticsSystem* system : AnalyticsSystems()) {
            if (typeid(*system) == typeid(T)) {
                return static_cast<T*>(system);
            }
        }
        return nullptr;
    }

    // Forgets every system and the initialized state, and removes the Facebook object (end of a
    // run, tests).
    static void Shutdown();

private:
    // A plain system is owned here; a component system lives on its scene object.
    struct Entry {
        std::unique_ptr<IAnalyticsSystem> Owned;
        Engine::Ref<Engine::Component> Host;
        IAnalyticsSystem* System = nullptr;
    };
    // An event logged while an earlier one waits for its save; `Saving` while it waits itself.
    struct Waiting {
        unsigned long long Id = 0;
        std::string EventName;
        Parameters Params;
        bool Saving = false;
    };
    static std::vector<Entry>& Systems();
    static std::deque<Waiting>& Queue();
    // Sends the waiting events from the front up to the first one whose save is not in.
    static void SendReady();
    static void Send(const std::string& eventName, const Parameters& parameters);
    static bool& InitializedFlag();
};

}  // namespace Framework::Analytics
