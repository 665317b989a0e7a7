#include "platform/storage/Prefs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/storage/AtomicFile.h"

namespace Engine {
namespace {

// After a failed write the end-of-frame flush waits this long before it tries again, and
// twice as long after every further failure, up to the longest wait.
constexpr double FirstRetrySeconds = 1.0;
constexpr double LongestRetrySeconds = 60.0;

struct Store {
    nlohmann::json values = nlohmann::json::object();
    std::string file;
    bool dirty = false;
    bool flushRegistered = false;
    // The current streak of failed writes: its length, and when the flush may try again.
    int failures = 0;
    double retryAt = 0.0;
};

Store& State() {
    static Store store;
    return store;
}

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Prefs", [] { Prefs::UseMemory(); });

void Changed() {
    auto& s = State();
    s.dirty = true;
    if (!s.flushRegistered) {
        s.flushRegistered = true;
        FrameLoop::AddStage(FrameStage::EndOfFrame, [] {
            // A disk that refuses the write is not asked again every frame.
            // The tolerance absorbs the rounding of a clock summed from 1/60 s steps.
            if (State().failures == 0 || Time::GameTimeDouble() + 1e-6 >= State().retryAt) {
                Prefs::Save();
            }
        });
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
        if (s.failures > 0) {
            Log::Info("Preferences saved after " + std::to_string(s.failures) + " failed attempts");
        }
        s.failures = 0;
        return;
    }
    // One line per streak of failures, however long it lasts.
    if (s.failures == 0) {
        Log::Error("Preferences not saved: " + error);
    }
    const double wait =
        std::min(LongestRetrySeconds, FirstRetrySeconds * std::pow(2.0, s.failures));
    ++s.failures;
    s.retryAt = Time::GameTimeDouble() + wait;
}

void Prefs::UseFile(const std::string& path) {
    auto& s = State();
    s.file = path;
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.failures = 0;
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
    s.failures = 0;
}

}  // namespace Engine
