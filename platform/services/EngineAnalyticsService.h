// Stand-in for the engine's own analytics service: custom events, recorded in
// analytics.jsonl under the service "Engine".
#pragma once

#include <string>

#include "platform/services/AnalyticsRecord.h"

namespace Engine::Services {

class EngineAnalyticsService {
public:
    static void CustomEvent(const std::string& name, const AnalyticsParams& params);
};

}  // namespace Engine::Services
