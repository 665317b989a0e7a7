/*
 * Fetches one section of a JSON content file and reads single values out of it. Section logs a
 * failure and hands back an empty object, so its result can go straight into Number or Text, which
 * share the template Read and answer with the caller's default for a missing key.
 */
#include "platform/services/ConfigFile.h"

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"

namespace Engine::Services {
namespace {

// One key through the engine's field rules; a mistyped value is an error line and the default.
template <typename T>
T Read(const Json& section, const std::string& key, T value) {
    LoadContext ctx("setting");
    FieldVisitor visitor(section, ctx);
    visitor.Field(key, value);
    if (ctx.Failed()) {
        Log::Error(ctx.Error());
    }
    return value;
}

}  // namespace

Json ConfigFile::Section(const std::string& contentFile, const std::string& section) {
    std::string error;
    Json file = Content::ReadJson(contentFile, error);
    if (file.is_null()) {
        Log::Error(error);
        return Json::object();
    }
    // find needs an object, so for other JSON types end() stands in and the type test comes first
    // in the condition below.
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
    return Read(section, key, defaultValue);
}

std::string ConfigFile::Text(const Json& section, const std::string& key,
                             const std::string& defaultValue) {
    return Read(section, key, defaultValue);
}

}  // namespace Engine::Services
