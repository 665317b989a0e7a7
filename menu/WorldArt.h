// Puts a piece of a world's artwork (sticker, title label, icon) into an image at its native
// size; an image that is gone or a world without that piece leaves the image as it is.
#pragma once

#include <string>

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

}  // namespace Menu
