/*
 * Builds level buttons from a template under a parent object and clears out old ones. Spawn
 * empties its own object, then adds buttons in the order of the list. CreateButton and
 * DestroyChildren are static and work on whatever parent they are given, so the levels page uses
 * them too.
 */
#include "menu/LevelsButtonsSpawner.h"

#include <vector>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "menu/LevelSelectButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(LevelsButtonsSpawner);

void LevelsButtonsSpawner::Spawn(
    const std::vector<Engine::RecordRef<Gameplay::Levels::Level>>& levels) {
    CleanUp();
    for (const auto& level : levels) {
        // An empty reference gets no button and leaves no gap in the grid.
        if (level) {
            CreateButton(_buttonTemplate, GetGameObject(), level->LevelIndex);
        }
    }
}

void LevelsButtonsSpawner::CleanUp() {
    DestroyChildren(GetGameObject());
}

LevelSelectButton* LevelsButtonsSpawner::CreateButton(const Engine::TemplateRef& buttonTemplate,
                                                      Engine::GameObject* parent, int levelIndex) {
    Engine::GameObject* object = Engine::Instantiate(buttonTemplate, parent);
    if (object == nullptr) {
        return nullptr;  // the content error is logged
    }
    auto* button = object->GetComponent<LevelSelectButton>();
    if (button == nullptr) {
        Engine::Log::Error("Level button template has no LevelSelectButton: " +
                           buttonTemplate.Path);
        return nullptr;
    }
    const int current = Main::GameData::CurrentLevelIndex();
    // With a saved index of 5, level 4 is completed, 5 is neither and so playable, and 6 is
    // locked. The two strict comparisons can never both be true.
    button->Initialize(levelIndex, levelIndex < current, current < levelIndex);
    // The handler captures nothing and looks the root up at the moment of the tap, so no pointer
    // to it is kept; without a root the tap does nothing.
    button->OnClicked += [](int index) {
        if (Main::GameRoot* root = Main::GameRoot::Instance) {
            root->StartLevel(index);
        }
    };
    return button;
}

void LevelsButtonsSpawner::DestroyChildren(Engine::GameObject* parent) {
    // The children are copied first, so that the list is not being walked while they are
    // deactivated and destroyed.
    std::vector<Engine::GameObject*> children;
    for (Engine::Transform* child : parent->GetTransform().Children()) {
        children.push_back(child->GetGameObject());
    }
    for (Engine::GameObject* child : children) {
        // Destroying takes effect at the end of the frame; inactive, the old buttons leave the
        // grid before the new ones are laid out.
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

void LevelsButtonsSpawner::Fields(Engine::FieldVisitor& v) {
    v.Field("_buttonTemplate", _buttonTemplate);
}

}  // namespace Menu::LevelSelector
