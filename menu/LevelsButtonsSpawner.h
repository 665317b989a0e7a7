// Fills the levels view with one button per level of the chosen world, each starting its
// level when tapped; the buttons are its children and are rebuilt on every fill.
#pragma once

#include <vector>

#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Content.h"

namespace Menu::LevelSelector {

class LevelSelectButton;

class LevelsButtonsSpawner : public Engine::Component {
public:
    void Spawn(const std::vector<Engine::RecordRef<Gameplay::Levels::Level>>& levels);
    void CleanUp();

    // A button for a level from the template under `parent`, with its face for the saved
    // progress and a tap that starts the level; null when the template cannot be built.
    static LevelSelectButton* CreateButton(const Engine::TemplateRef& buttonTemplate,
                                           Engine::GameObject* parent, int levelIndex);
    // Destroys every child of an object, taking them out of layout at once.
    static void DestroyChildren(Engine::GameObject* parent);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::TemplateRef _buttonTemplate;
};

}  // namespace Menu::LevelSelector
