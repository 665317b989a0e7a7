/*
 * Passes parameters on unconverted, so numbers and flags reach the service as such, not as text.
 */
#include "services/analytics/EngineAnalytics.h"

#include "platform/services/EngineAnalyticsService.h"

namespace Framework::Analytics {

void EngineAnalytics::LogEvent(const std::string& eventName, const Parameters& parameters) {
    Engine::Services::EngineAnalyticsService::CustomEvent(eventName, parameters);
}

}  // namespace Framework::Analytics
