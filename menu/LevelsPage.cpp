/*
 * Rebuilds a grid of level buttons each time the page is enabled, adjusts the scroll area's edges
 * and then glides to the player's row. The buttons come from the spawner's static helpers, with
 * this page's own object as parent. The scrolling runs as a routine, because it has to wait a step
 * after the buttons are created.
 */
#include "menu/LevelsPage.h"

#include <algorithm>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "menu/LevelsButtonsSpawner.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ScrollRect.h"
#include "platform/tween/Tweens.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(LevelsPage);

void LevelsPage::OnEnable() {
    SpawnLevels();
}

void LevelsPage::CleanUp() {
    LevelsButtonsSpawner::DestroyChildren(GetGameObject());
}

void LevelsPage::SpawnLevels() {
    CleanUp();
    for (int levelIndex = 0; levelIndex < _maxLevelsToSpawn; ++levelIndex) {
        LevelsButtonsSpawner::CreateButton(_buttonTemplate, GetGameObject(), levelIndex);
    }
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(scroll->GetGameObject());
        // The offsets are read, changed in part and written back, so the sides not named below
        // keep their present values.
        Engine::Vector2 min = rect.OffsetMin();
        Engine::Vector2 max = rect.OffsetMax();
        min.y = 200.0f;
        if (Main::GameRoot::IsIPhoneX()) {
            max.y = -531.72f;
        } else {
            min.x = 0.0f;
        }
        rect.SetOffsetMin(min);
        rect.SetOffsetMax(max);
    }
    StartRoutine(DelayedBottomEdgeFix());
}

Engine::Routine LevelsPage::DelayedBottomEdgeFix() {
    // Integer division finds the row: index 30 is in row 7, and 7 / 25 = 0.28 gives a scroll
    // target of 0.72. From index 104 on the target would fall below 0, which the clamp prevents.
    const float row = static_cast<float>(Main::GameData::CurrentLevelIndex() / 4) / ScrollRows;
    co_await Engine::FixedStep();
    Engine::ScrollRect* scroll = _scrollRect.Get();
    if (scroll == nullptr) {
        co_return;
    }
    // The tween goes on after this routine ends, so its callbacks hold a reference they can check
    // instead of the raw pointer.
    Engine::Ref<Engine::ScrollRect> target(scroll);
    Engine::Tweens::To(
        scroll, [target] { return target ? target->VerticalNormalizedPosition() : 0.0f; },
        [target](float value) {
            if (target) {
                target->SetVerticalNormalizedPosition(value);
            }
        },
        std::clamp(1.0f - row, 0.0f, 1.0f), 0.3f);
}

void LevelsPage::Fields(Engine::FieldVisitor& v) {
    v.Field("_scrollRect", _scrollRect);
    v.Field("_maxLevelsToSpawn", _maxLevelsToSpawn);
    v.Field("_buttonTemplate", _buttonTemplate);
}

}  // namespace Menu::LevelSelector
