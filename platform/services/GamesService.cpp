/*
 * Answers sign-in, score, achievement and leaderboard requests from one static State and a JSON
 * records file. The calls have an order: Activate needs the flag set by Initialize, and
 * Authenticate needs the one set by Activate. Reports go through Answer, which settles the outcome
 * at once and posts the record update and the callback to the queue. Records and settings are
 * loaded at first use and held until Reset.
 */
#include "platform/services/GamesService.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/services/CallbackQueue.h"
#include "platform/services/ConfigFile.h"
#include "platform/services/LeaderboardOverlay.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"

namespace Engine::Services {
namespace {

struct Records {
    std::map<std::string, std::int64_t> best;
    std::map<std::string, double> achievements;
};

struct State {
    bool initialized = false;
    bool active = false;
    bool debugLog = false;
    bool authenticated = false;
    int authenticateRequests = 0;
    int leaderboardShown = 0;
    int achievementsShown = 0;
    std::optional<Records> records;
    std::optional<GamesService::Settings> settings;
};

State& S() {
    static State state;
    return state;
}

void Debug(const std::string& message) {
    if (S().debugLog) {
        Log::Info("GamesService: " + message);
    }
}

// The match is exact and case-sensitive: "Success" logs the error line and gives the fallback,
// which is the default already in Settings.
GamesService::Result ReadResult(const Json& section, const std::string& key,
                                GamesService::Result fallback) {
    std::string text = ConfigFile::Text(section, key, "");
    if (text == "success") {
        return GamesService::Result::Success;
    }
    if (text == "failure") {
        return GamesService::Result::Failure;
    }
    if (!text.empty()) {
        Log::Error("setting " + key + ": expected \"success\" or \"failure\"");
    }
    return fallback;
}

Records& Recorded() {
    auto& s = S();
    if (s.records) {
        return *s.records;
    }
    // Emplaced before the file is read, so that a missing or unreadable file also counts as loaded
    // and is not read again on the next call.
    s.records.emplace();
    std::string text;
    if (!AtomicFile::Read(GamesService::File(), text)) {
        return *s.records;  // nothing reported yet
    }
    // With exceptions off, bad text parses to a discarded value, which is not an object and so
    // takes the error branch.
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("GamesService: " + GamesService::File() + " is unreadable; starting empty");
        return *s.records;
    }
    // Named copies, because items() only refers to the JSON it is called on and would dangle on a
    // temporary.
    const Json boards = json.value("leaderboards", Json::object());
    const Json achievements = json.value("achievements", Json::object());
    for (const auto& [id, board] : boards.items()) {
        if (board.is_object() && board.contains("best") && board["best"].is_number_integer()) {
            s.records->best[id] = board["best"].get<std::int64_t>();
        }
    }
    for (const auto& [id, progress] : achievements.items()) {
        if (progress.is_number()) {
            s.records->achievements[id] = progress.get<double>();
        }
    }
    return *s.records;
}

void SaveRecords() {
    // Going through Recorded loads the file before it is overwritten. The whole file is rewritten
    // from memory, so entries not loaded would be lost.
    const Records& r = Recorded();
    Json json = {{"leaderboards", Json::object()}, {"achievements", Json::object()}};
    for (const auto& [id, best] : r.best) {
        json["leaderboards"][id] = {{"best", best}};
    }
    for (const auto& [id, progress] : r.achievements) {
        json["achievements"][id] = progress;
    }
    std::string error;
    if (!AtomicFile::Write(GamesService::File(), json.dump(1), error)) {
        Log::Error("GamesService: records not saved: " + error);
    }
}

// The answer to a report, on the main loop: success only when signed in and configured so.
void Answer(std::function<void(bool)> callback, std::function<void()> onSuccess) {
    auto& s = S();
    // Decided when the report is made, not when the answer arrives: a sign-in that completes
    // during the delay does not turn this report into a success.
    bool success = s.active && s.authenticated &&
                   GamesService::Config().ReportResult == GamesService::Result::Success;
    CallbackQueue::Post(
        &s, GamesService::Config().ReportDelaySeconds,
        [success, callback = std::move(callback), onSuccess = std::move(onSuccess)] {
            // The record is updated before the callback, so a callback that asks BestScore sees
            // the new value.
            if (success) {
                onSuccess();
            }
            if (callback) {
                callback(success);
            }
        });
}

}  // namespace

std::string GamesService::File() {
    return DataDir::File("leaderboard.json");
}

GamesService::Settings& GamesService::Config() {
    auto& s = S();
    if (!s.settings) {
        Json section = ConfigFile::Section("services.json", "gamesService");
        Settings settings;
        settings.AuthenticateResult =
            ReadResult(section, "authenticateResult", settings.AuthenticateResult);
        settings.AuthenticateDelaySeconds = static_cast<float>(ConfigFile::Number(
            section, "authenticateDelaySeconds", settings.AuthenticateDelaySeconds));
        settings.ReportResult = ReadResult(section, "reportResult", settings.ReportResult);
        settings.ReportDelaySeconds = static_cast<float>(
            ConfigFile::Number(section, "reportDelaySeconds", settings.ReportDelaySeconds));
        // value() throws on anything but an object, which is why Section returns an empty object
        // on failure. Titles that are not strings are skipped, and the overlay then shows the
        // board's id.
        const Json titles = section.value("leaderboardTitles", Json::object());
        for (const auto& [id, title] : titles.items()) {
            if (title.is_string()) {
                settings.LeaderboardTitles[id] = title.get<std::string>();
            }
        }
        s.settings = settings;
    }
    return *s.settings;
}

void GamesService::Initialize() {
    S().initialized = true;
}
void GamesService::SetDebugLog(bool enabled) {
    S().debugLog = enabled;
}

void GamesService::Activate() {
    auto& s = S();
    if (!s.initialized) {
        Log::Error("GamesService: Activate called before Initialize");
        return;
    }
    s.active = true;
}

bool GamesService::IsActive() {
    return S().active;
}
bool GamesService::IsAuthenticated() {
    return S().authenticated;
}

void GamesService::Authenticate(std::function<void(bool)> callback) {
    auto& s = S();
    ++s.authenticateRequests;
    Debug("authenticate");
    if (!s.active) {
        Log::Error("GamesService: sign-in refused, the service is not active");
    }
    // A signed-in player succeeds again with no delay, whatever the configured result. An inactive
    // service fails, yet still through the queue, so the caller gets its callback either way.
    bool success = s.active && (s.authenticated || Config().AuthenticateResult == Result::Success);
    float delay = s.authenticated ? 0.0f : Config().AuthenticateDelaySeconds;
    CallbackQueue::Post(&s, delay, [success, callback = std::move(callback)] {
        // Set before the callback runs, so that it can open the leaderboards straight away. A
        // failure leaves an earlier sign-in standing.
        if (success) {
            S().authenticated = true;
        }
        Debug(success ? "signed in" : "sign-in failed");
        if (callback) {
            callback(success);
        }
    });
}

void GamesService::ShowLeaderboardUI() {
    auto& s = S();
    if (!s.authenticated) {
        Log::Error("GamesService: leaderboards need a signed-in player");
        return;
    }
    ++s.leaderboardShown;
    Debug("show leaderboards");
    LeaderboardOverlay::Show();
}

void GamesService::ShowAchievementsUI() {
    auto& s = S();
    if (!s.authenticated) {
        Log::Error("GamesService: achievements need a signed-in player");
        return;
    }
    // No screen opens for achievements; the counter and the debug line are the whole effect.
    ++s.achievementsShown;
    Debug("show achievements");
}

void GamesService::ReportScore(std::int64_t score, const std::string& board,
                               std::function<void(bool)> callback) {
    Debug("report score " + std::to_string(score) + " to " + board);
    Answer(std::move(callback), [score, board] {
        auto& best = Recorded().best;
        auto it = best.find(board);
        // The best only rises: with 120 stored, 90 or 120 changes nothing and 150 is stored and
        // saved. A board's first score is taken whatever its value.
        if (it == best.end() || score > it->second) {
            best[board] = score;
            SaveRecords();
        }
    });
}

void GamesService::ReportProgress(const std::string& id, double progress,
                                  std::function<void(bool)> callback) {
    Debug("report progress " + std::to_string(progress) + " of " + id);
    Answer(std::move(callback), [id, progress] {
        // The last report wins, even a lower one: 50 followed by 30 leaves 30. The file is
        // rewritten each time.
        Recorded().achievements[id] = progress;
        SaveRecords();
    });
}

void GamesService::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    auto& s = S();
    Debug("load achievements");
    std::vector<Achievement> achievements;
    // Copied at the time of the call, so progress recorded during the delay is not in the answer.
    // Signed out, the callback still comes, with an empty list.
    if (s.active && s.authenticated) {
        for (const auto& [id, progress] : Recorded().achievements) {
            achievements.push_back({id, progress});
        }
    }
    CallbackQueue::Post(&s, Config().ReportDelaySeconds,
                        [achievements = std::move(achievements), callback = std::move(callback)] {
                            if (callback) {
                                callback(achievements);
                            }
                        });
}

int GamesService::AuthenticateRequests() {
    return S().authenticateRequests;
}
int GamesService::LeaderboardUIShown() {
    return S().leaderboardShown;
}
int GamesService::AchievementsUIShown() {
    return S().achievementsShown;
}

std::optional<std::int64_t> GamesService::BestScore(const std::string& board) {
    const auto& best = Recorded().best;
    auto it = best.find(board);
    // No value means the board has no recorded score, which differs from a best of 0.
    return it == best.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::vector<GamesService::Board> GamesService::Boards() {
    std::vector<Board> boards;
    for (const auto& [id, best] : Recorded().best) {
        boards.push_back({id, best});
    }
    return boards;
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Services.GamesService", [] { GamesService::Reset(); });

}  // namespace

void GamesService::Reset() {
    auto& s = S();
    // Pending answers go first; a sign-in left in the queue would set authenticated on the new
    // state. The records file stays, so scores come back at the next Recorded.
    CallbackQueue::Cancel(&s);
    s = State{};
}

}  // namespace Engine::Services
