// The games service as the game uses it: sign-in, leaderboards and achievements.
#pragma once

#include <cstdint>
#include <string>

namespace Framework::GameCenter {

class IGameCenter {
public:
    virtual ~IGameCenter() = default;
    virtual void Login() = 0;
    virtual void ShowLeadersBoards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void ReportScore(const std::string& table, std::int64_t value) = 0;
    virtual void ReportProgress(const std::string& id, double progress) = 0;
};

}  // namespace Framework::GameCenter
