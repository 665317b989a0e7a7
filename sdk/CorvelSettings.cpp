#include "sdk/CorvelSettings.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

namespace corvel {
namespace {

struct Values {
    bool Loaded = false;
    std::string AppKey;
    std::string CdnHost;
    std::string TestHost;
    std::string PrivacyPolicyUrl;
    std::size_t MaxConfigBytes = CorvelSettings::DefaultMaxConfigBytes;
    std::size_t MaxAssetBytes = CorvelSettings::DefaultMaxAssetBytes;
};

Values& Current() {
    static Values values;
    return values;
}

std::string WithoutTrailingSlash(std::string root) {
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root;
}

std::string HostRoot(const std::string& value) {
    if (value.find("://") != std::string::npos) {
        return WithoutTrailingSlash(value);
    }
    const auto folder = Engine::Content::Resolve(value);
    return folder.empty() ? std::string() : Engine::Http::FileUrl(folder);
}

bool IsAppKey(const std::string& key) {
    if (key.size() != 32) {
        return false;
    }
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The optional download limits of the "corvel" section; absent ones keep their defaults.
bool ReadDownloadLimits(const Engine::Json& section, Values& read, std::string& error) {
    for (auto [key, field] : {std::pair{"maxConfigBytes", &read.MaxConfigBytes},
                              std::pair{"maxAssetBytes", &read.MaxAssetBytes}}) {
        const auto it = section.find(key);
        if (it == section.end()) {
            continue;
        }
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0) {
            error =
                std::string("settings.json: corvel.") + key + ": expected a positive whole number";
            return false;
        }
        *field = static_cast<std::size_t>(
            std::min<std::uint64_t>(it->get<std::uint64_t>(), Engine::Http::MaxBodyBytes));
    }
    return true;
}

const Values& Settings() {
    if (!Current().Loaded) {
        std::string error;
        if (!CorvelSettings::Load(error)) {
            Engine::Log::Error(error);
        }
    }
    return Current();
}

}  // namespace

bool CorvelSettings::Load(std::string& error) {
    Values& values = Current();
    values = Values{};
    values.Loaded = true;
    Engine::Json json = Engine::Content::ReadJson("settings.json", error);
    if (json.is_null()) {
        return false;
    }
    const auto section = json.find("corvel");
    if (section == json.end() || !section->is_object()) {
        error = "settings.json: corvel: expected an object";
        return false;
    }
    Values read;
    read.Loaded = true;
    for (auto [key, field] :
         {std::pair{"appKey", &read.AppKey}, std::pair{"cdnHost", &read.CdnHost},
          std::pair{"testHost", &read.TestHost},
          std::pair{"privacyPolicyUrl", &read.PrivacyPolicyUrl}}) {
        const auto it = section->find(key);
        if (it == section->end() || !it->is_string()) {
            error = std::string("settings.json: corvel.") + key + ": expected a string";
            return false;
        }
        *field = it->get<std::string>();
    }
    if (!ReadDownloadLimits(*section, read, error)) {
        return false;
    }
    if (!IsAppKey(read.AppKey)) {
        error = "settings.json: corvel.appKey: expected 32 lowercase hexadecimal characters";
        return false;
    }
    read.CdnHost = HostRoot(read.CdnHost);
    read.TestHost = HostRoot(read.TestHost);
    if (read.CdnHost.empty() || read.TestHost.empty()) {
        error = "settings.json: corvel: a host folder leaves the content folder";
        return false;
    }
    values = read;
    return true;
}

void CorvelSettings::SetCdnHost(const std::string& root) {
    Settings();
    Current().CdnHost = HostRoot(root);
}

std::string CorvelSettings::ConfigUrlTemplate() {
    return Settings().CdnHost + "/{0}/config.json";
}

std::string CorvelSettings::TestServerPathTemplate() {
    return Settings().TestHost + "/{0}";
}

std::string CorvelSettings::ProductionServerPathTemplate() {
    return Settings().CdnHost + "/{0}";
}

std::string CorvelSettings::PrivacyPolicyURL() {
    return Settings().PrivacyPolicyUrl;
}

std::string CorvelSettings::AppKey() {
    return Settings().AppKey;
}

std::size_t CorvelSettings::MaxConfigBytes() {
    return Settings().MaxConfigBytes;
}

std::size_t CorvelSettings::MaxAssetBytes() {
    return Settings().MaxAssetBytes;
}

std::string CorvelSettings::Format(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    const auto at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, value);
    }
    return out;
}

}  // namespace corvel
