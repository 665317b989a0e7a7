/*
 * Fills the levels screen from one world record and pages between worlds. Every change goes
 * through SetWorld, which remembers the record and then refreshes the arrows, art, name, progress
 * and buttons from it. The arrow handlers ask the levels manager for the neighbour of the
 * remembered world and hand it back to SetWorld. Only a pointer to the record is kept, so the
 * record must stay alive while it is shown.
 */
#include "menu/LevelsView.h"

#include <string>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/levels/World.h"
#include "localization/LocalizedUIText.h"
#include "menu/AccentTint.h"
#include "menu/LevelsButtonsSpawner.h"
#include "menu/ScreenBackground.h"
#include "menu/WorldArt.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(LevelsView);

namespace {

[[maybe_unused]] const bool previousRegistered = Gameplay::UI::UIMethods::Register<LevelsView>(
    "LevelsView", "ShowPreviousWorld",
    [](LevelsView& view, const std::string&) { view.ShowPreviousWorld(); });
[[maybe_unused]] const bool nextRegistered = Gameplay::UI::UIMethods::Register<LevelsView>(
    "LevelsView", "ShowNextWorld",
    [](LevelsView& view, const std::string&) { view.ShowNextWorld(); });

}  // namespace

float LevelsView::ProgressOf(const Gameplay::Levels::World& world) {
    const int local = world.GetLocalIndexOfLevel(Main::GameData::CurrentLevelIndex());
    // In a world of 8 levels, a current level at local index 2 gives 2 / 8 = 0.25: the levels
    // before it count, it does not. The casts keep integer division from cutting this to 0.
    if (local != -1) {
        return static_cast<float>(local) / static_cast<float>(world.Levels.size());
    }
    // The current level lies outside this world, so the fill is all or nothing.
    return world.IsWorldFinished() ? 1.0f : 0.0f;
}

void LevelsView::SetWorld(const Gameplay::Levels::World& world) {
    _world = &world;
    const Gameplay::Levels::LevelsManager* levels = Main::GameRoot::Levels();
    // Without a levels manager no neighbour can be looked up, so both arrows hide.
    if (Engine::GameObject* previous = _previousWorldButton.Get()) {
        previous->SetActive(levels != nullptr && levels->GetPreviousWorld(world) != nullptr);
    }
    if (Engine::GameObject* next = _nextWorldButton.Get()) {
        next->SetActive(levels != nullptr && levels->GetNextWorld(world) != nullptr);
    }
    if (ScreenBackground* background = _background.Get()) {
        background->Show(world.LevelsBackground);
    }
    AccentTint::ShowAll(_accents, world.AccentColor);
    ShowWorldArt(_worldTextBorder, world.TitleLabelEmpty);
    if (Localization::LocalizedUIText* name = _worldName.Get()) {
        name->SetKey(world.WorldNameLocalizationKey);
    }
    ShowWorldArt(_worldTextFill, world.TitleLabelFull);
    ShowWorldArt(_sticker, world.StickerMonochromatic);
    ShowWorldArt(_stickerColorFill, world.StickerColor);
    // The title's full art was set on this same image above; here its fill amount follows the
    // player's progress.
    if (Engine::Image* fill = _worldTextFill.Get()) {
        fill->FillAmount = ProgressOf(world);
    }
    // Unlike the title, the coloured sticker does not follow progress and is filled whole for each
    // world.
    if (Engine::Image* colour = _stickerColorFill.Get()) {
        colour->FillAmount = 1.0f;
    }
    if (LevelsButtonsSpawner* spawner = _levelsButtonsSpawner.Get()) {
        // Spawning clears the previous world's buttons first, so paging does not pile them up.
        spawner->Spawn(world.Levels);
    }
}

void LevelsView::ShowPreviousWorld() {
    const Gameplay::Levels::LevelsManager* levels = Main::GameRoot::Levels();
    // No world is remembered until the first SetWorld, and the lookup below dereferences it.
    if (levels != nullptr && _world != nullptr) {
        if (const Gameplay::Levels::World* previous = levels->GetPreviousWorld(*_world)) {
            SetWorld(*previous);
        }
    }
}

void LevelsView::ShowNextWorld() {
    const Gameplay::Levels::LevelsManager* levels = Main::GameRoot::Levels();
    if (levels != nullptr && _world != nullptr) {
        if (const Gameplay::Levels::World* next = levels->GetNextWorld(*_world)) {
            // SetWorld also replaces the remembered world, so the next tap steps on from the one
            // now shown.
            SetWorld(*next);
        }
    }
}

void LevelsView::Fields(Engine::FieldVisitor& v) {
    v.Field("_worldTextBorder", _worldTextBorder);
    v.Field("_worldTextFill", _worldTextFill);
    v.Field("_worldName", _worldName);
    v.Field("_sticker", _sticker);
    v.Field("_stickerColorFill", _stickerColorFill);
    v.Field("_levelsButtonsSpawner", _levelsButtonsSpawner);
    v.Field("_background", _background);
    v.Field("_accents", _accents);
    v.Field("_previousWorldButton", _previousWorldButton);
    v.Field("_nextWorldButton", _nextWorldButton);
}

}  // namespace Menu::LevelSelector
