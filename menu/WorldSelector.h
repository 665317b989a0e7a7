// One destination's tile in the world selector: its sticker filled in colour once reached,
// how many of its levels are done, its name, and a lock while the player has not got there.
// A tap on an open tile shows the "Levels" screen for that world. The home screen's tile
// follows the player: it shows the destination of the current level, with its card picture.
#pragma once

#include "gameplay/levels/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Content.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Menu::LevelSelector {

class WorldSelector : public Engine::Component {
public:
    void HandleButtonClick();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // The destination's name in the current language, also after a change made over the tile.
    void UpdateName();

    Engine::Ref<Engine::Image> _iconMono;
    Engine::Ref<Engine::Image> _iconColorFill;
    Engine::Ref<Engine::Text> _levelsUnlockedText;
    Engine::Ref<Engine::Text> _worldName;
    Engine::Ref<Engine::Button> _button;
    Engine::RecordRef<Gameplay::Levels::World> _world;
    Engine::Ref<Engine::Image> _lockIcon;
    Engine::Ref<Engine::Image> _picture;
    bool _followsCurrentWorld = false;
    // The world on show: the authored one, or the current one on a following tile.
    const Gameplay::Levels::World* _shown = nullptr;
    Engine::Event<>::Token _languageSubscription = 0;
};

// The scroll view that holds the world tiles; it has no behaviour of its own.
class WorldSelectorScrollView : public Engine::Component {};

}  // namespace Menu::LevelSelector
