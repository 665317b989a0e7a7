/*
 * Refreshes its icon and background button in OnEnable, reading the current level through
 * LevelPlay, so a level change shows only at the next enabling.
 */
#include "gameplay/presentation/NeedHelpView.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(NeedHelpView);

void NeedHelpView::Fields(Engine::FieldVisitor& v) {
    v.Field("_icon", _icon);
    v.Field("_freeSprite", _freeSprite);
    v.Field("_backgroundButton", _backgroundButton);
    v.Field("_gameplayController", _gameplayController);
}

void NeedHelpView::OnEnable() {
    if (Engine::Image* icon = _icon.Get()) {
        icon->Sprite = _freeSprite;
        icon->SetNativeSize();
    }
    if (Engine::Button* background = _backgroundButton.Get()) {
        const LevelPlay* controller = _gameplayController.Get();
        // Without a controller the button is disabled, just as in a level whose FreeHint is false.
        background->SetEnabled(controller && controller->CurrentLevel().FreeHint);
    }
}

}  // namespace Gameplay::UI
