#include "platform/storage/Prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"

namespace Engine {
namespace {

struct Store {
    nlohmann::json values = nlohmann::json::object();
    std::string file;
    bool dirty = false;
    bool flushRegistered = false;
};

Store& State() {
    static Store store;
    return store;
}

void Changed() {
    auto& s = State();
    s.dirty = true;
    if (!s.flushRegistered) {
        s.flushRegistered = true;
        FrameLoop::AddStage(FrameStage::EndOfFrame, [] { Prefs::Save(); });
    }
}

template <typename T, typename Check>
T Get(const std::string& key, T defaultValue, Check isType) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it != values.end() && isType(*it) ? it->template get<T>() : defaultValue;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue,
                    [](const nlohmann::json& j) { return j.is_number_integer(); });
}
void Prefs::SetInt(const std::string& key, int value) {
    State().values[key] = value;
    Changed();
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue,
                            [](const nlohmann::json& j) { return j.is_string(); });
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    State().values[key] = value;
    Changed();
}
bool Prefs::GetBool(const std::string& key, bool defaultValue) {
    return Get<bool>(key, defaultValue, [](const nlohmann::json& j) { return j.is_boolean(); });
}
void Prefs::SetBool(const std::string& key, bool value) {
    State().values[key] = value;
    Changed();
}
bool Prefs::HasKey(const std::string& key) {
    return State().values.contains(key);
}
void Prefs::DeleteKey(const std::string& key) {
    if (State().values.erase(key) > 0) {
        Changed();
    }
}
void Prefs::DeleteAll() {
    State().values = nlohmann::json::object();
    Changed();
}
bool Prefs::Dirty() {
    return State().dirty;
}

void Prefs::Save() {
    auto& s = State();
    if (!s.dirty || s.file.empty()) {
        return;
    }
    std::string error;
    if (AtomicFile::Write(s.file, s.values.dump(1), error)) {
        s.dirty = false;
    } else {
        Log::Error("Preferences not saved: " + error);
    }
}

void Prefs::UseFile(const std::string& path) {
    auto& s = State();
    s.file = path;
    s.values = nlohmann::json::object();
    s.dirty = false;
    std::string text;
    if (!AtomicFile::Read(path, text)) {
        return;  // first run
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object()) {
        s.values = std::move(parsed);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
    Log::Error("Preferences file " + path + " is unreadable; kept as " + path +
               ".corrupt and starting fresh");
}

void Prefs::UseMemory() {
    auto& s = State();
    s.file.clear();
    s.values = nlohmann::json::object();
    s.dirty = false;
}

}  // namespace Engine
