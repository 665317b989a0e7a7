/*
 * Marks a host it creates itself as a survivor, so scene changes do not remove it; a caller's host
 * stays unmarked.
 */
#include "services/gamecenter/GameCenterFactory.h"

#include "platform/engine/GameObject.h"
#include "services/gamecenter/GameCenterAndroid.h"

namespace Framework::GameCenter {

IGameCenter* GameCenterFactory::Create(Engine::GameObject* host) {
    if (host == nullptr) {
        host = Engine::GameObject::Create("Native Platform");
        host->MarkSurvivor();
    }
    return host->AddComponent<GameCenterAndroid>();
}

}  // namespace Framework::GameCenter
