// Creates the games service on a host object that lives for the whole run.
#pragma once

#include "services/gamecenter/IGameCenter.h"

namespace Engine {
class GameObject;
}

namespace Framework::GameCenter {

class GameCenterFactory {
public:
    // Puts a GameCenterAndroid on `host`, or on a new surviving object "Native Platform".
    static IGameCenter* Create(Engine::GameObject* host = nullptr);
};

}  // namespace Framework::GameCenter
