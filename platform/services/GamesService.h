// Stand-in for the games service: sign-in, leaderboards and achievements. Answers arrive on
// the main loop with the results configured under "gamesService" in content/services.json;
// scores and progress that reached it are kept in <data-dir>/leaderboard.json, across runs
// like the real service's own records.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Services {

class GamesService {
public:
    enum class Result { Success, Failure };
    struct Settings {
        Result AuthenticateResult = Result::Success;
        float AuthenticateDelaySeconds = 0.5f;
        Result ReportResult = Result::Success;
        float ReportDelaySeconds = 0.1f;
        // What the leaderboard screen calls each board, by its identifier.
        std::map<std::string, std::string> LeaderboardTitles;
    };
    struct Achievement {
        std::string Id;
        double Progress = 0.0;
    };
    struct Board {
        std::string Id;
        std::int64_t Best = 0;
    };

    // Initializes the client with its default configuration.
    static void Initialize();
    // Writes a line for every request it receives.
    static void SetDebugLog(bool enabled);
    // Makes it the platform that sign-in and reports go to; without it they fail.
    static void Activate();
    static bool IsActive();

    static void Authenticate(std::function<void(bool success)> callback);
    static bool IsAuthenticated();
    // Only when signed in; otherwise an error line and nothing shows. The leaderboards show
    // as an overlay above the game.
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    // Fails when not signed in or when reports are configured to fail.
    static void ReportScore(std::int64_t score, const std::string& board,
                            std::function<void(bool success)> callback);
    static void ReportProgress(const std::string& id, double progress,
                               std::function<void(bool success)> callback);
    // The achievements with their progress; empty when not signed in.
    static void LoadAchievements(std::function<void(std::vector<Achievement>)> callback);

    // What reached it, for tests and the leaderboard screen.
    static int AuthenticateRequests();
    static int LeaderboardUIShown();
    static int AchievementsUIShown();
    static std::optional<std::int64_t> BestScore(const std::string& board);
    static std::vector<Board> Boards();

    // Loaded from content/services.json at first use; tests change it in place.
    static Settings& Config();
    // A new run: signed out, nothing pending, records and settings read again at next use.
    static void Reset();
    static std::string File();
};

}  // namespace Engine::Services
