// One level's button in level selection: its number and a face that tells at a glance
// whether the level is completed (one of four faces, varied in a fixed pattern over the
// grid), the playable current level, or locked. A tap on an open level raises OnClicked.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Menu::LevelSelector {

class LevelSelectButton : public Engine::Component {
public:
    // Which completed face a button uses, by (index / 4) mod 3 and index mod 4: in a grid of
    // four columns the faces change along each row and each column and repeat every 12 levels.
    static constexpr std::array<std::array<int, 4>, 3> Patterns{
        {{3, 2, 0, 1}, {2, 1, 3, 0}, {0, 3, 1, 2}}};

    int LevelIndex = 0;
    bool Locked = false;
    // Raised with LevelIndex when an open level is tapped.
    Engine::Event<int> OnClicked;

    // Completed wins when both flags are set.
    void Initialize(int levelIndex, bool completed, bool locked);
    void HandleButtonClick();
    // The completed face for a level index.
    static int PatternFor(int levelIndex);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Text> _levelIndexText;
    Engine::Ref<Engine::Image> _image;
    Engine::Sprite _incompleteSprite;
    Engine::Sprite _levelActive;
    std::vector<Engine::Sprite> _completeSprites;
    Engine::Ref<Engine::Image> _completeSign;
    Engine::Ref<Engine::Image> _levelLocked;
};

}  // namespace Menu::LevelSelector
