/*
 * Wraps the phone's games service and remembers across runs whether to ask for sign-in unprompted.
 * Login prepares the service and calls Authenticate, whose reply goes to ProcessAuthentication;
 * that sets the in-memory flag and stores the skip value. The pause handler writes the same stored
 * value. Scores and progress are sent whatever the sign-in state, and their outcome is just
 * logged.
 */
#include "services/gamecenter/GameCenterAndroid.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/services/Application.h"
#include "platform/services/ConfigFile.h"
#include "platform/services/GamesService.h"
#include "platform/storage/Prefs.h"

namespace Framework::GameCenter {

using Engine::Services::GamesService;

LUGORA_REGISTER_COMPONENT(GameCenterAndroid);

namespace {

void StoreSkip(int value) {
    Engine::Prefs::SetInt(GameCenterAndroid::AuthenticateSkipKey, value);
    Engine::Prefs::SaveInBackground();
}

// The game names its board by a key of its own; the service knows it by its identifier.
std::string BoardId(const std::string& table) {
    // With a configured identifier "abc", "lugora_level" becomes "abc"; with none configured, or
    // for another board, the name passes through unchanged.
    if (table == GameCenterAndroid::BestLevelBoard && !GPGSIds::leaderboard_best_level().empty()) {
        return GPGSIds::leaderboard_best_level();
    }
    return table;
}

}  // namespace

const std::string& GPGSIds::leaderboard_best_level() {
    // Read on the first call and kept for the run, so later edits to the settings go unnoticed.
    static const std::string id = Engine::Services::ConfigFile::Text(
        Engine::Services::ConfigFile::Section("settings.json", "gameCenter"), "leaderboardId", "");
    return id;
}

void GameCenterAndroid::Login() {
    GamesService::Initialize();
    GamesService::SetDebugLog(true);
    GamesService::Activate();
    Engine::Log::Info("GameCenterAndroid: Trying to authenticate!");
    Authenticate(true);
}

void GameCenterAndroid::Authenticate(bool canSkip) {
    if (_androidAuthenticated) {
        return;
    }
    // An absent flag reads as 0 and still asks, as does 2; just 1 stops the request.
    if (canSkip && Engine::Prefs::GetInt(AuthenticateSkipKey, 0) == 1) {
        return;
    }
    // The reply may come after the component is gone, so the callback tests this reference before
    // using it.
    Engine::Ref<GameCenterAndroid> self(this);
    GamesService::Authenticate([self](bool success) {
        if (self) {
            self->ProcessAuthentication(success);
        }
    });
}

void GameCenterAndroid::ProcessAuthentication(bool success) {
    if (success) {
        _androidAuthenticated = true;
        Engine::Log::Info("GameCenter Android: Authenticated!");
        GamesService::LoadAchievements([](const std::vector<GamesService::Achievement>&) {});
        // Replaces an earlier 1: after a failed start, signing in from the leaderboards lets the
        // next launch ask by itself again.
        StoreSkip(2);
    } else {
        StoreSkip(1);
        Engine::Log::Info("GameCenter Android: Failed to authenticate!");
    }
}

void GameCenterAndroid::OnEnable() {
    _pauseToken = Engine::Application::OnPause +=
        [self = Engine::Ref<GameCenterAndroid>(this)](bool paused) {
            if (self) {
                self->OnApplicationPause(paused);
            }
        };
}

void GameCenterAndroid::OnDisable() {
    Engine::Application::OnPause.Remove(_pauseToken);
}

void GameCenterAndroid::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    Engine::Log::Info(std::string("GC Pause app: ") + (_androidAuthenticated ? "true" : "false"));
    if (!_androidAuthenticated) {
        // Leaving before a reply counts as a refusal, but a later success overwrites this with 2.
        StoreSkip(1);
    }
}

void GameCenterAndroid::ShowLeadersBoards() {
    // False ignores the stored skip, since here the player asked for the screen.
    Authenticate(false);
    GamesService::ShowLeaderboardUI();
}

void GameCenterAndroid::ShowAchievements() {
    Authenticate(false);
    GamesService::ShowAchievementsUI();
}

void GameCenterAndroid::ReportScore(const std::string& table, std::int64_t value) {
    GamesService::ReportScore(value, BoardId(table), [](bool success) {
        Engine::Log::Info(std::string("GameCenter Android: ") +
                          (success ? "Score submission successful" : "Score submission failed"));
    });
}

void GameCenterAndroid::ReportProgress(const std::string& id, double progress) {
    GamesService::ReportProgress(id, progress, [](bool success) {
        Engine::Log::Info(std::string("Report progress result: ") + (success ? "success" : "fail"));
    });
}

}  // namespace Framework::GameCenter
