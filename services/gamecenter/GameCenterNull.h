// A games service that does nothing, for builds and tests without one.
#pragma once

#include "services/gamecenter/IGameCenter.h"

namespace Framework::GameCenter {

class GameCenterNull : public IGameCenter {
public:
    void Login() override {}
    void ShowLeadersBoards() override {}
    void ShowAchievements() override {}
    void ReportScore(const std::string&, std::int64_t) override {}
    void ReportProgress(const std::string&, double) override {}
};

}  // namespace Framework::GameCenter
