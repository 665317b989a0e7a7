// Puts a piece of a world's artwork (sticker, title label, icon, card picture) into an image
// at its native size; an image that is gone or a world without that piece leaves the image as
// it is. Also finds the destination the player is at, which the home screen shows.
#pragma once

#include <algorithm>
#include <string>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"
#include "platform/render/Image.h"

namespace Menu {

inline void ShowWorldArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    Engine::Image* i = image.Get();
    if (i == nullptr || path.empty()) {
        return;
    }
    i->Sprite = Engine::Sprite::Load(path);
    i->SetNativeSize();
}

// The world of the level the player is at, or of the last level once every level is done;
// null without a level store or when that level belongs to no world.
inline const Gameplay::Levels::World* CurrentWorld() {
    const Gameplay::Levels::LevelsManager* levels = Main::GameRoot::Levels();
    if (levels == nullptr) {
        return nullptr;
    }
    const int index = std::min(Main::GameData::CurrentLevelIndex(), levels->GetMaxLevelIndex(0));
    return levels->GetWorldThatLevelBelongsTo(index);
}

}  // namespace Menu
