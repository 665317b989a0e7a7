// AppsFlyer: starts the tracker with the build's keys from content/settings.json ("appsflyer")
// and sends every event as a rich event of text values.
#pragma once

#include "services/analytics/IAnalyticsSystem.h"

namespace Framework::Analytics {

class AppsFlyerAnalytics : public IAnalyticsSystem {
public:
    static constexpr const char* CallbackObjectName = "AppsFlyerTrackerCallbacks";

    AppsFlyerAnalytics();
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;
};

}  // namespace Framework::Analytics
