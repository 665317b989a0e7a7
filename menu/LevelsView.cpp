#include "menu/LevelsView.h"

#include <string>

#include "gameplay/GameData.h"
#include "gameplay/levels/World.h"
#include "localization/LocalizedUIText.h"
#include "menu/LevelsButtonsSpawner.h"
#include "menu/ScreenBackground.h"
#include "menu/WorldArt.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Image.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(LevelsView);

float LevelsView::ProgressOf(const Gameplay::Levels::World& world) {
    const int local = world.GetLocalIndexOfLevel(Main::GameData::CurrentLevelIndex());
    if (local != -1) {
        return static_cast<float>(local) / static_cast<float>(world.Levels.size());
    }
    return world.IsWorldFinished() ? 1.0f : 0.0f;
}

void LevelsView::SetWorld(const Gameplay::Levels::World& world) {
    if (ScreenBackground* background = _background.Get()) {
        background->Show(world.LevelsBackground);
    }
    ShowWorldArt(_worldTextBorder, world.TitleLabelEmpty);
    if (Localization::LocalizedUIText* name = _worldName.Get()) {
        name->SetKey(world.WorldNameLocalizationKey);
    }
    ShowWorldArt(_worldTextFill, world.TitleLabelFull);
    ShowWorldArt(_sticker, world.StickerMonochromatic);
    ShowWorldArt(_stickerColorFill, world.StickerColor);
    if (Engine::Image* fill = _worldTextFill.Get()) {
        fill->FillAmount = ProgressOf(world);
    }
    if (Engine::Image* colour = _stickerColorFill.Get()) {
        colour->FillAmount = 1.0f;
    }
    if (LevelsButtonsSpawner* spawner = _levelsButtonsSpawner.Get()) {
        spawner->Spawn(world.Levels);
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
}

}  // namespace Menu::LevelSelector
