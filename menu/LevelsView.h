// The "Levels" screen's content for one world: its title label filled as far as the player
// has come, its name on it, its passport sticker, one button per level, and the world's
// background.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Engine {
class Image;
}
namespace Gameplay::Levels {
struct World;
}
namespace Localization {
class LocalizedUIText;
}

namespace Menu::LevelSelector {

class LevelsButtonsSpawner;
}  // namespace Menu::LevelSelector
namespace Menu {
class ScreenBackground;
}
namespace Menu::LevelSelector {

class LevelsView : public Engine::Component {
public:
    void SetWorld(const Gameplay::Levels::World& world);
    // How much of a world's title fills: the current level's share of its levels, all of a
    // finished world, none of one the player has not reached.
    static float ProgressOf(const Gameplay::Levels::World& world);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _worldTextBorder;
    Engine::Ref<Engine::Image> _worldTextFill;
    Engine::Ref<Localization::LocalizedUIText> _worldName;
    Engine::Ref<Engine::Image> _sticker;
    Engine::Ref<Engine::Image> _stickerColorFill;
    Engine::Ref<LevelsButtonsSpawner> _levelsButtonsSpawner;
    Engine::Ref<ScreenBackground> _background;
};

}  // namespace Menu::LevelSelector
