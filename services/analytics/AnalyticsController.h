// Sends the game's named events to every analytics service at once, while the player allows
// analytics, and writes a readable line of each to the debug log.
#pragma once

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
    static void LogEvent(const std::string& eventName, const Parameters& parameters = {});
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
    static std::vector<Entry>& Systems();
    static bool& InitializedFlag();
};

}  // namespace Framework::Analytics
