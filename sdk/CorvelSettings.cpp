/*
 * Reads the "corvel" section of settings.json into one process-wide set of values and builds the
 * address patterns from it. The first getter call loads the section through `Settings`; later
 * calls read the stored values. `Load` checks the limits, the key and both hosts and publishes
 * only a complete result. The patterns keep a "{0}" placeholder, which `Format` fills in.
 */
#include "sdk/CorvelSettings.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

namespace corvel {
namespace {

struct Values {
    // Means that a load was tried, not that it succeeded; otherwise each getter would read the
    // file again after a failure.
    bool Loaded = false;
    std::string AppKey;
    std::string CdnHost;
    std::string TestHost;
    std::string PrivacyPolicyUrl;
    std::size_t MaxConfigBytes = CorvelSettings::DefaultMaxConfigBytes;
    std::size_t MaxAssetBytes = CorvelSettings::DefaultMaxAssetBytes;
    long MaxConfigSeconds = CorvelSettings::DefaultMaxConfigSeconds;
    long MaxAssetSeconds = CorvelSettings::DefaultMaxAssetSeconds;
};

// The "corvel" section of settings.json as written: the hosts and keys are required, the
// download limits optional.
struct Section {
    std::string AppKey;
    std::string CdnHost;
    std::string TestHost;
    std::string PrivacyPolicyUrl;
    // Optional, so that a limit left out, which keeps the default, differs from a written 0, which
    // is refused.
    std::optional<std::uint64_t> MaxConfigBytes;
    std::optional<std::uint64_t> MaxAssetBytes;
    std::optional<std::uint64_t> MaxConfigSeconds;
    std::optional<std::uint64_t> MaxAssetSeconds;

    void Fields(Engine::FieldVisitor& v) {
        v.Required("appKey", AppKey);
        v.Required("cdnHost", CdnHost);
        v.Required("testHost", TestHost);
        v.Required("privacyPolicyUrl", PrivacyPolicyUrl);
        v.Field("maxConfigBytes", MaxConfigBytes);
        v.Field("maxAssetBytes", MaxAssetBytes);
        v.Field("maxConfigSeconds", MaxConfigSeconds);
        v.Field("maxAssetSeconds", MaxAssetSeconds);
    }
};

Values& Current() {
    static Values values;
    return values;
}

// The patterns add their own slash, so "host//" has to become "host" or the addresses would carry
// doubled slashes.
std::string WithoutTrailingSlash(std::string root) {
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root;
}

// A value with "://" is taken as an address; anything else is a folder resolved inside the content
// folder and turned into a file address. An empty result tells `Load` that the folder was refused.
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

// A download limit of the section, no larger than `most`; absent keeps the default.
template <typename T>
bool ReadDownloadLimit(const char* key, const std::optional<std::uint64_t>& limit,
                       std::uint64_t most, T& field, std::string& error) {
    if (!limit) {
        return true;
    }
    if (*limit == 0) {
        error = std::string("settings.json: corvel.") + key + ": expected a positive whole number";
        return false;
    }
    // Cut down before the cast, so the number fits the narrower field: 200000 seconds against a
    // most of 86400 stores 86400, without an error.
    field = static_cast<T>(std::min(*limit, most));
    return true;
}

// No time limit beyond a day; in milliseconds it still fits the client's numbers.
constexpr std::uint64_t MostSeconds = 24 * 60 * 60;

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

// The old values are dropped first and the new ones gathered in `read`, so a failure at any check
// leaves the defaults with empty hosts, never a half-filled mix.
bool CorvelSettings::Load(std::string& error) {
    Values& values = Current();
    values = Values{};
    values.Loaded = true;
    Section section;
    if (!Engine::Content::ReadSection("settings.json", "corvel", section, error)) {
        return false;
    }
    Values read;
    read.Loaded = true;
    read.AppKey = section.AppKey;
    read.CdnHost = section.CdnHost;
    read.TestHost = section.TestHost;
    read.PrivacyPolicyUrl = section.PrivacyPolicyUrl;
    // None is larger than a body can be.
    if (!ReadDownloadLimit("maxConfigBytes", section.MaxConfigBytes, Engine::Http::MaxBodyBytes,
                           read.MaxConfigBytes, error) ||
        !ReadDownloadLimit("maxAssetBytes", section.MaxAssetBytes, Engine::Http::MaxBodyBytes,
                           read.MaxAssetBytes, error) ||
        !ReadDownloadLimit("maxConfigSeconds", section.MaxConfigSeconds, MostSeconds,
                           read.MaxConfigSeconds, error) ||
        !ReadDownloadLimit("maxAssetSeconds", section.MaxAssetSeconds, MostSeconds,
                           read.MaxAssetSeconds, error)) {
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
    // Forces the first load now; otherwise the next getter would trigger it and overwrite the host
    // set here. A later explicit `Load` still discards it.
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

long CorvelSettings::MaxConfigSeconds() {
    return Settings().MaxConfigSeconds;
}

long CorvelSettings::MaxAssetSeconds() {
    return Settings().MaxAssetSeconds;
}

// Replaces the first "{0}" only and does not search the inserted text again. "/{0}/config.json"
// with "abc" gives "/abc/config.json"; a pattern without the placeholder comes back unchanged.
std::string CorvelSettings::Format(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    const auto at = out.find("{0}");
    if (at != std::string::npos) {
        out.replace(at, 3, value);
    }
    return out;
}

}  // namespace corvel
