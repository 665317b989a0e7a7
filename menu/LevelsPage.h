// The plain levels page: the first levels by index in a scrolling grid, each starting its
// level when tapped, scrolled towards the player's current level once the grid is laid out.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Content.h"
#include "platform/engine/Object.h"

namespace Engine {
class ScrollRect;
}

namespace Menu::LevelSelector {

class LevelsPage : public Engine::Component {
public:
    // The grid's rows the scroll position is measured in.
    static constexpr float ScrollRows = 25.0f;

    void SpawnLevels();
    void CleanUp();
    Engine::Routine DelayedBottomEdgeFix();

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    int _maxLevelsToSpawn = 30;
    Engine::TemplateRef _buttonTemplate;
};

}  // namespace Menu::LevelSelector
