#include "platform/services/ConfigFile.h"

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"

namespace Engine::Services {

Json ConfigFile::Section(const std::string& contentFile, const std::string& section) {
    std::string error;
    Json file = Content::ReadJson(contentFile, error);
    if (file.is_null()) {
        Log::Error(error);
        return Json::object();
    }
    auto it = file.is_object() ? file.find(section) : file.end();
    if (!file.is_object() || it == file.end()) {
        Log::Error(contentFile + ": " + section + ": expected a section for this service");
        return Json::object();
    }
    if (!it->is_object()) {
        Log::Error(contentFile + ": " + section + ": expected an object");
        return Json::object();
    }
    return *it;
}

double ConfigFile::Number(const Json& section, const std::string& key, double defaultValue) {
    auto it = section.find(key);
    if (it == section.end()) {
        return defaultValue;
    }
    if (!it->is_number()) {
        Log::Error("setting " + key + ": expected a number");
        return defaultValue;
    }
    return it->get<double>();
}

std::string ConfigFile::Text(const Json& section, const std::string& key,
                             const std::string& defaultValue) {
    auto it = section.find(key);
    if (it == section.end()) {
        return defaultValue;
    }
    if (!it->is_string()) {
        Log::Error("setting " + key + ": expected a string");
        return defaultValue;
    }
    return it->get<std::string>();
}

}  // namespace Engine::Services
