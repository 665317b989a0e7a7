/*
 * Turns a world record and the player's current level index into what a tile displays, and opens
 * that world when the tile is tapped. Enabling picks the world into _shown, draws pictures,
 * progress and lock, and subscribes to language changes; disabling ends the subscription. The name
 * update and the tap both work from _shown, so they follow whichever world the last enable picked.
 */
#include "menu/WorldSelector.h"

#include <string>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "localization/LocalizationSystem.h"
#include "menu/LevelsView.h"
#include "menu/WorldArt.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Button.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "ui/UIEvent.h"
#include "ui/UIMasterCanvas.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(WorldSelector);
LUGORA_REGISTER_COMPONENT(WorldSelectorScrollView);

namespace {

// The initialiser is here for its side effect: it registers the handler under these two names, and
// the bool itself is not read.
[[maybe_unused]] const bool clickRegistered = Gameplay::UI::UIMethods::Register<WorldSelector>(
    "WorldSelector", "HandleButtonClick",
    [](WorldSelector& tile, const std::string&) { tile.HandleButtonClick(); });

}  // namespace

void WorldSelector::OnEnable() {
    const Gameplay::Levels::World* current = _followsCurrentWorld ? CurrentWorld() : nullptr;
    // A following tile falls back to its authored world when there is no current one; if that is
    // missing too, the tile stays as it was and does not subscribe.
    _shown = current != nullptr ? current : _world.Record;
    const Gameplay::Levels::World* world = _shown;
    if (world == nullptr) {
        return;
    }
    ShowWorldArt(_picture, world->CardPicture);
    ShowWorldArt(_iconMono, world->StickerMonochromatic);
    ShowWorldArt(_iconColorFill, world->StickerColor);
    // Open is the starting state at each enable, so a tile that was locked earlier loses its lock
    // once the world is reached.
    if (Engine::Button* button = _button.Get()) {
        button->Interactable = true;
    }
    if (Engine::Image* lock = _lockIcon.Get()) {
        lock->GetGameObject()->SetActive(false);
    }

    const int local = world->GetLocalIndexOfLevel(Main::GameData::CurrentLevelIndex());
    const std::string count = std::to_string(world->Levels.size());
    std::string progress;
    float fill = 1.0f;
    // An index of -1 means the current level is not in this world, and IsWorldFinished tells a
    // world left behind from one still ahead. With 10 levels, a world ahead shows "0/10" and is
    // locked, a finished one "10/10", and local index 3 gives "3/10".
    if (local == -1 && !world->IsWorldFinished()) {
        progress = "0/" + count;
        fill = 0.0f;
        if (Engine::Button* button = _button.Get()) {
            button->Interactable = false;
        }
        if (Engine::Image* lock = _lockIcon.Get()) {
            lock->GetGameObject()->SetActive(true);
        }
    } else if (local == -1) {
        progress = count + "/" + count;
    } else {
        progress = std::to_string(local) + "/" + count;
    }
    if (Engine::Text* text = _levelsUnlockedText.Get()) {
        text->SetText(progress);
    }
    if (Engine::Image* colour = _iconColorFill.Get()) {
        colour->FillAmount = fill;
    }
    // The callback captures this tile, so the token is kept for OnDisable to remove it before the
    // tile can go away.
    _languageSubscription =
        Localization::LocalizationSystem::OnLanguageChanged.Add([this] { UpdateName(); });
    UpdateName();
}

void WorldSelector::OnDisable() {
    // Zero stands for no subscription, as after an enable that found no world.
    if (_languageSubscription != 0) {
        Localization::LocalizationSystem::OnLanguageChanged.Remove(_languageSubscription);
        _languageSubscription = 0;
    }
}

void WorldSelector::UpdateName() {
    Engine::Text* name = _worldName.Get();
    if (name != nullptr && _shown != nullptr) {
        name->SetText(
            Localization::LocalizationSystem::GetTextValue(_shown->WorldNameLocalizationKey));
    }
}

void WorldSelector::HandleButtonClick() {
    if (_shown == nullptr) {
        return;
    }
    if (LevelsView* view = Main::GameRoot::LevelsView()) {
        // The levels view gets its world before the screen is shown, so that it does not come up
        // with the previous one.
        view->SetWorld(*_shown);
    }
    if (Gameplay::UI::UIMasterCanvas* master = Main::GameRoot::MasterCanvas()) {
        master->Show("Levels");
    }
}

void WorldSelector::Fields(Engine::FieldVisitor& v) {
    v.Field("_iconMono", _iconMono);
    v.Field("_iconColorFill", _iconColorFill);
    v.Field("_levelsUnlockedText", _levelsUnlockedText);
    v.Field("_worldName", _worldName);
    v.Field("_button", _button);
    v.Field("_world", _world);
    v.Field("_lockIcon", _lockIcon);
    v.Field("_picture", _picture);
    v.Field("_followsCurrentWorld", _followsCurrentWorld);
}

}  // namespace Menu::LevelSelector
