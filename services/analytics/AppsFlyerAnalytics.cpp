/*
 * Converts typed event parameters to text for the tracker, which is configured and started as soon
 * as an object is constructed.
 */
#include "services/analytics/AppsFlyerAnalytics.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/services/AppsFlyerSdk.h"
#include "platform/services/ConfigFile.h"

namespace Framework::Analytics {

using Engine::Services::AppsFlyerSdk;
using Engine::Services::ConfigFile;

AppsFlyerAnalytics::AppsFlyerAnalytics() {
    Engine::Log::Info("initializing apps flyer");
    Engine::Json settings = ConfigFile::Section("settings.json", "appsflyer");
    // The last argument stands in for a missing entry, so construction goes on without one.
    AppsFlyerSdk::SetAppsFlyerKey(ConfigFile::Text(settings, "devKey", ""));
    AppsFlyerSdk::SetAppId(ConfigFile::Text(settings, "appId", ""));
    AppsFlyerSdk::InitSdk(ConfigFile::Text(settings, "initDevKey", ""), CallbackObjectName);
}

void AppsFlyerAnalytics::LogEvent(const std::string& eventName, const Parameters& parameters) {
    // One value per name: a repeated parameter keeps its last value, and the caller's order gives
    // way to name order.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parameters) {
        values[key] = Engine::Services::ToText(value);
    }
    AppsFlyerSdk::TrackRichEvent(eventName, values);
}

}  // namespace Framework::Analytics
