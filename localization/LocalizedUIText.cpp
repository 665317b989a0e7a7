/*
 * Looks up the text for its key and applies it together with the language's font, when enabled, on
 * a language change and on a new key.
 */
#include "localization/LocalizedUIText.h"

#include <utility>

#include "localization/LocalizationSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Localization {

LUGORA_REGISTER_COMPONENT(LocalizedUIText);

void LocalizedUIText::OnEnable() {
    // Must come before the base call, which refreshes the label at once and needs the component.
    if (!_textComponent) {
        _textComponent = GetGameObject()->GetComponent<Engine::Text>();
    }
    LocalizedLabel::OnEnable();
}

void LocalizedUIText::SetKey(std::string key) {
    _key = std::move(key);
    // Before the component is known, the key is only stored, and OnEnable shows it later.
    if (_textComponent) {
        UpdateLabel();
    }
}

void LocalizedUIText::UpdateLabel() {
    Engine::Text* text = _textComponent.Get();
    if (!text) {
        Engine::Log::Error("Text component is null");
        return;
    }
    text->SetText(LocalizationSystem::GetTextValue(_key));
    text->Font = LanguageFont();
}

void LocalizedUIText::Fields(Engine::FieldVisitor& v) {
    v.Field("_key", _key);
    v.Field("_textComponent", _textComponent);
}

}  // namespace Localization
