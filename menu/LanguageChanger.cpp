/*
 * Steps the game's language on a tap and shows the flag of the language in use. The flag is
 * redrawn on enabling, after each step and on the language event, to which the button is
 * subscribed only between OnEnable and OnDisable.
 */
#include "menu/LanguageChanger.h"

#include <string>

#include "localization/LocalizationSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(LanguageChanger);

namespace {

[[maybe_unused]] const bool nextRegistered = Gameplay::UI::UIMethods::Register<LanguageChanger>(
    "LanguageChanger", "Next",
    [](LanguageChanger& changer, const std::string&) { changer.Next(); });

}  // namespace

void LanguageChanger::OnEnable() {
    _languageSubscription =
        Localization::LocalizationSystem::OnLanguageChanged.Add([this] { UpdateFlag(); });
    // The language may have changed while the button was disabled and unsubscribed.
    UpdateFlag();
}

void LanguageChanger::OnDisable() {
    if (_languageSubscription != 0) {
        Localization::LocalizationSystem::OnLanguageChanged.Remove(_languageSubscription);
        _languageSubscription = 0;
    }
}

void LanguageChanger::Next() {
    Localization::LocalizationSystem::Next();
    UpdateFlag();
}

void LanguageChanger::UpdateFlag() {
    Engine::Image* flag = _flag.Get();
    const std::string path = Localization::LocalizationSystem::LanguageFlagSprite();
    // With no image to draw on or no flag path, whatever flag was showing stays.
    if (flag == nullptr || path.empty()) {
        return;
    }
    flag->Sprite = Engine::Sprite::Load(path);
}

void LanguageChanger::Fields(Engine::FieldVisitor& v) {
    v.Field("_flag", _flag);
}

}  // namespace Menu
