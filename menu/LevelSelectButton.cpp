/*
 * Draws one level's button from three facts, its index and whether it is completed or locked, and
 * reports taps on it. Initialize must run first, because it stores the index and lock that
 * HandleButtonClick later relies on.
 */
#include "menu/LevelSelectButton.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "ui/UIEvent.h"

namespace Menu::LevelSelector {

LUGORA_REGISTER_COMPONENT(LevelSelectButton);

namespace {

[[maybe_unused]] const bool clickRegistered = Gameplay::UI::UIMethods::Register<LevelSelectButton>(
    "LevelSelectButton", "HandleButtonClick",
    [](LevelSelectButton& button, const std::string&) { button.HandleButtonClick(); });

// Switches the image's whole game object, so its children go with it; an unset reference is
// skipped.
void ShowIf(const Engine::Ref<Engine::Image>& image, bool visible) {
    if (Engine::Image* i = image.Get()) {
        i->GetGameObject()->SetActive(visible);
    }
}

}  // namespace

int LevelSelectButton::PatternFor(int levelIndex) {
    // Level indexes are never negative; the modulo keeps a bad one inside the table.
    const int index = levelIndex < 0 ? -levelIndex : levelIndex;
    // Index 6 takes row (6 / 4) % 3 = 1 and column 6 % 4 = 2, which is face 3. Index 13 wraps to
    // row 0, column 1, giving face 2, the same as index 1.
    return Patterns[static_cast<size_t>((index / 4) % 3)][static_cast<size_t>(index % 4)];
}

void LevelSelectButton::Initialize(int levelIndex, bool completed, bool locked) {
    LevelIndex = levelIndex;
    Locked = locked;
    if (Engine::Text* label = _levelIndexText.Get()) {
        label->SetText(std::to_string(levelIndex + 1));
    }
    if (Engine::Image* image = _image.Get()) {
        if (completed) {
            const size_t face = static_cast<size_t>(PatternFor(levelIndex));
            // The sprite list is authored and may be shorter than the pattern table expects; the
            // button then keeps its present sprite.
            if (face < _completeSprites.size()) {
                image->Sprite = _completeSprites[face];
            } else {
                Engine::Log::Error("Level button has no completed face " + std::to_string(face));
            }
        } else {
            image->Sprite = locked ? _incompleteSprite : _levelActive;
        }
    }
    // Each sign follows its own flag, so with both set both signs show, although the face shows
    // completed.
    ShowIf(_completeSign, completed);
    ShowIf(_levelLocked, locked);
}

void LevelSelectButton::HandleButtonClick() {
    // Listeners are not called for a locked level, so they need no lock check of their own.
    if (!Locked) {
        OnClicked.Invoke(LevelIndex);
    }
}

void LevelSelectButton::Fields(Engine::FieldVisitor& v) {
    v.Field("LevelIndex", LevelIndex);
    v.Field("Locked", Locked);
    v.Field("_levelIndexText", _levelIndexText);
    v.Field("_image", _image);
    v.Field("_incompleteSprite", _incompleteSprite);
    v.Field("_levelActive", _levelActive);
    v.Field("_completeSprites", _completeSprites);
    v.Field("_completeSign", _completeSign);
    v.Field("_levelLocked", _levelLocked);
}

}  // namespace Menu::LevelSelector
