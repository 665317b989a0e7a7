// The "Levels" screen's content for one world: its title label filled as far as the player
// has come, its name on it, its passport sticker, one button per level, and the world's
// background and accent; two arrows beside the title page through the destinations in their order
// (an arrow hides at the first or last one), so every world's levels can be reached.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine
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
class AccentTint;
class ScreenBackground;
}  // namespace Menu
namespace Menu::LevelSelector {

class LevelsView : public Engine::Component {
public:
    void SetWorld(const Gameplay::Levels::World& world);
    // The destination before or after the one shown; nothing happens at either end.
    void ShowPreviousWorld();
    void ShowNextWorld();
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
    std::vector<Engine::Ref<AccentTint>> _accents;
    Engine::Ref<Engine::GameObject> _previousWorldButton;
    Engine::Ref<Engine::GameObject> _nextWorldButton;
    const Gameplay::Levels::World* _world = nullptr;
};

}  // namespace Menu::LevelSelector
