// Stand-in for the AppsFlyer tracker: developer key, application id, start with the name of
// the object that receives its callbacks, rich events of string values, recorded in
// analytics.jsonl under the service "AppsFlyer".
#pragma once

#include <map>
#include <string>

namespace Engine::Services {

class AppsFlyerSdk {
public:
    static void SetAppsFlyerKey(const std::string& devKey);
    static void SetAppId(const std::string& appId);
    // Starts tracking; refused with an error line without a developer key or application id.
    static void InitSdk(const std::string& devKey, const std::string& callbackObjectName);
    // Ignored with an error line before the tracker has started.
    static void TrackRichEvent(const std::string& name,
                               const std::map<std::string, std::string>& values);

    static bool IsStarted();
    static const std::string& DevKey();
    static const std::string& InitDevKey();
    static const std::string& AppId();
    static const std::string& CallbackObjectName();
    // A new run: nothing set, not started.
    static void Reset();
};

}  // namespace Engine::Services
