/*
 * Converts an event's parameters to JSON and hands them to the shared analytics record.
 */
#include "platform/services/EngineAnalyticsService.h"

namespace Engine::Services {

void EngineAnalyticsService::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    AnalyticsRecord::Append("Engine", name, ToJson(params));
}

}  // namespace Engine::Services
