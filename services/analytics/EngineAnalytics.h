// The engine's own analytics service: every event as a custom event.
#pragma once

#include "services/analytics/IAnalyticsSystem.h"

namespace Framework::Analytics {

class EngineAnalytics : public IAnalyticsSystem {
public:
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;
};

}  // namespace Framework::Analytics
