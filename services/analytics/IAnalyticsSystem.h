// One analytics service behind the one call the game makes of it.
#pragma once

#include <string>

#include "platform/services/AnalyticsRecord.h"

namespace Framework::Analytics {

// Parameter name to an integer, float, bool or string, in the order the caller gave them.
using Parameters = Engine::Services::AnalyticsParams;

class IAnalyticsSystem {
public:
    virtual ~IAnalyticsSystem() = default;
    virtual void LogEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

}  // namespace Framework::Analytics
