#include "platform/storage/Prefs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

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
    // The frame flush's write under way in the background, with its error text (empty when
    // it was written), and the game time it began.
    std::future<std::string> writing;
    double writingSince = 0.0;
    // Every change counts up `changes`; a write holds the changes counted when it began, and
    // `settled` is the count that the last write to conclude held.
    unsigned long long changes = 0;
    unsigned long long writingHolds = 0;
    unsigned long long settled = 0;
    // A background save was asked for while another write was under way: the next write
    // starts as soon as that one is in, without waiting for a retry.
    bool saveSoon = false;
    // What runs once the write of the changes counted up to its number has concluded.
    std::vector<std::pair<unsigned long long, std::function<void()>>> whenSaved;
};

Store& State() {
    static Store store;
    return store;
}

[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.Prefs", [] { Prefs::UseMemory(); });

// Runs what waited for the writes concluded so far (every waiter when `all`). They are taken
// out first, since what runs may change the store or wait for a save of its own.
void RunWhenSaved(bool all) {
    auto& s = State();
    std::vector<std::function<void()>> due;
    std::erase_if(s.whenSaved, [&](auto& waiter) {
        if (!all && waiter.first > s.settled) {
            return false;
        }
        due.push_back(std::move(waiter.second));
        return true;
    });
    for (auto& run : due) {
        run();
    }
}

// Takes in the outcome of a write begun at game time `since` that held the changes counted
// up to `holds`: a failure starts or extends a streak, logged once, and leaves the store
// dirty, so that the flush tries again later. What waited for the write runs either way, as
// it would after a save made in place: a failure is the log's to tell, and the retries go on.
void Report(const std::string& error, double since, unsigned long long holds) {
    auto& s = State();
    s.settled = std::max(s.settled, holds);
    RunWhenSaved(false);
    if (error.empty()) {
        if (s.failures > 0) {
            Log::Info("Preferences saved after " + std::to_string(s.failures) + " failed attempts");
        }
        s.failures = 0;
        return;
    }
    s.dirty = true;
    if (s.failures == 0) {
        Log::Error("Preferences not saved: " + error);
    }
    const double wait =
        std::min(LongestRetrySeconds, FirstRetrySeconds * std::pow(2.0, s.failures));
    ++s.failures;
    s.retryAt = since + wait;
}

// Takes in the outcome of the background write under way, if it has one; waits for it when
// asked to.
void Collect(bool wait) {
    auto& s = State();
    if (s.writing.valid() &&
        (wait || s.writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        Report(s.writing.get(), s.writingSince, s.writingHolds);
    }
}

// A string as the JSON library writes it. Text in plain ASCII, which is what long values
// such as the SDK's configuration backup are made of, is written here through a table, many
// times faster than the JSON library's byte-by-byte writer; a string with other bytes goes
// through the JSON library, which checks them.
void AppendString(std::string& out, const nlohmann::json& value) {
    // What each byte becomes: 0 itself, 1 the JSON library's say, else the escape's letter
    // ('u' for the \u00XX form).
    static const std::array<char, 256> escapes = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 0x20; ++c) {
            table[c] = 'u';
        }
        for (int c = 0x80; c < 0x100; ++c) {
            table[c] = 1;
        }
        table['"'] = '"';
        table['\\'] = '\\';
        table['\b'] = 'b';
        table['\f'] = 'f';
        table['\n'] = 'n';
        table['\r'] = 'r';
        table['\t'] = 't';
        return table;
    }();
    static const char* hex = "0123456789abcdef";
    const std::string& text = value.get_ref<const std::string&>();
    // Written in place into room for the most that escaping can make of the text: a document
    // is full of quotes, and appending each escape on its own costs more than all the rest.
    const size_t start = out.size();
    out.resize(start + 2 + 6 * text.size());
    char* to = out.data() + start;
    *to++ = '"';
    // Plain pointers only: in a build without optimization every call per byte counts.
    const char* table = escapes.data();
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at != end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        const char escape = table[c];
        if (escape == 0) {
            *to++ = static_cast<char>(c);
        } else if (escape == 1) {
            out.resize(start);
            out += value.dump();
            return;
        } else if (escape == 'u') {
            *to++ = '\\';
            *to++ = 'u';
            *to++ = '0';
            *to++ = '0';
            *to++ = hex[c >> 4];
            *to++ = hex[c & 0x0F];
        } else {
            *to++ = '\\';
            *to++ = escape;
        }
    }
    *to++ = '"';
    out.resize(static_cast<size_t>(to - out.data()));
}

// The values as the library's dump(1) writes them, strings through AppendString; values of
// other kinds than the store's own are left to the library.
std::string Serialize(const nlohmann::json& values) {
    if (!values.is_object() || values.empty() ||
        std::any_of(values.begin(), values.end(),
                    [](const nlohmann::json& v) { return v.is_structured(); })) {
        return values.dump(1);
    }
    std::string out = "{\n";
    for (auto it = values.begin(); it != values.end(); ++it) {
        out += ' ';
        out += nlohmann::json(it.key()).dump();
        out += ": ";
        if (it->is_string()) {
            AppendString(out, *it);
        } else {
            out += it->dump();
        }
        out += std::next(it) == values.end() ? "\n" : ",\n";
    }
    out += '}';
    return out;
}

std::string Write(const std::string& file, const nlohmann::json& values) {
    std::string error;
    if (AtomicFile::Write(file, Serialize(values), error)) {
        return {};
    }
    return error.empty() ? std::string("the write failed") : error;
}

// Writing the file takes a few milliseconds even when it is small (it is synced to the disk)
// and far more once it holds large values such as the SDK's configuration backup, so the
// frame flush writes a copy of the values in the background. Writes land in the order they
// were made: a new one starts only once the last one is in. A write takes milliseconds; while
// writes fail, and once one has been under way for as long as the first retry waits, its
// outcome is waited for, so that retries keep to their times.
void StartWrite() {
    auto& s = State();
    s.dirty = false;
    s.saveSoon = false;
    s.writingSince = Time::GameTimeDouble();
    s.writingHolds = s.changes;
    s.writing = std::async(std::launch::async,
                           [file = s.file, values = s.values] { return Write(file, values); });
}

void FlushAtFrameEnd() {
    auto& s = State();
    Collect(s.failures > 0 || Time::GameTimeDouble() + 1e-6 >= s.writingSince + FirstRetrySeconds);
    // The tolerance absorbs the rounding of a clock summed from 1/60 s steps.
    const bool retryDue =
        s.saveSoon || s.failures == 0 || Time::GameTimeDouble() + 1e-6 >= s.retryAt;
    if (s.writing.valid() || !s.dirty || s.file.empty() || !retryDue) {
        return;
    }
    StartWrite();
}

void Changed() {
    auto& s = State();
    ++s.changes;
    s.dirty = true;
    if (!s.flushRegistered) {
        s.flushRegistered = true;
        FrameLoop::AddStage(FrameStage::EndOfFrame, [] { FlushAtFrameEnd(); });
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
    Collect(true);
    return State().dirty;
}

void Prefs::Save() {
    auto& s = State();
    // A write under way lands first, so that it cannot overwrite this newer one.
    Collect(true);
    if (!s.dirty || s.file.empty()) {
        RunWhenSaved(true);
        return;
    }
    s.dirty = false;
    s.saveSoon = false;
    Report(Write(s.file, s.values), Time::GameTimeDouble(), s.changes);
}

void Prefs::SaveInBackground(std::function<void()> whenSaved) {
    auto& s = State();
    Collect(false);
    if (s.file.empty() || (!s.dirty && !s.writing.valid())) {
        RunWhenSaved(true);
        if (whenSaved) {
            whenSaved();
        }
        return;
    }
    if (whenSaved) {
        s.whenSaved.emplace_back(s.changes, std::move(whenSaved));
    }
    if (!s.dirty) {
        return;  // the write under way holds every change
    }
    if (s.writing.valid()) {
        s.saveSoon = true;
        return;
    }
    StartWrite();
}

void Prefs::UseFile(const std::string& path) {
    auto& s = State();
    Collect(true);
    RunWhenSaved(true);
    s.file = path;
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.saveSoon = false;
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
    Collect(true);
    RunWhenSaved(true);
    s.file.clear();
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.saveSoon = false;
    s.failures = 0;
}

}  // namespace Engine
