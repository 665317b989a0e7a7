// Sign-in, leaderboards and achievements through the phone's games service. Automatic
// sign-in at start is skipped once a sign-in failed or the app went to the background
// unauthenticated; opening the leaderboards always asks again.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "services/gamecenter/IGameCenter.h"

namespace Framework::GameCenter {

class GameCenterAndroid : public Engine::Component, public IGameCenter {
public:
    // 0 (absent): never decided; 1: skip automatic sign-in; 2: the last sign-in succeeded.
    static constexpr const char* AuthenticateSkipKey = "Android_authenSkipKey";
    // The board key the game reports the level reached under.
    static constexpr const char* BestLevelBoard = "lugora_level";

    void Login() override;
    void ShowLeadersBoards() override;
    void ShowAchievements() override;
    void ReportScore(const std::string& table, std::int64_t value) override;
    void ReportProgress(const std::string& id, double progress) override;

    // Requests sign-in unless already signed in this run, or `canSkip` and the skip flag is set.
    void Authenticate(bool canSkip);
    void ProcessAuthentication(bool success);
    bool IsAuthenticated() const { return _androidAuthenticated; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationPause(bool paused);

    bool _androidAuthenticated = false;
    Engine::Event<bool>::Token _pauseToken = 0;
};

// The games service's identifiers of the game's boards, from content/settings.json
// ("gameCenter"); they belong to the publisher's account.
class GPGSIds {
public:
    static const std::string& leaderboard_best_level();
};

}  // namespace Framework::GameCenter
