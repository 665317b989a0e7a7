/*
 * Sets only the font of a label and never touches its text.
 */
#include "localization/LocalizedFontUIText.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Localization {

LUGORA_REGISTER_COMPONENT(LocalizedFontUIText);

void LocalizedFontUIText::UpdateLabel() {
    // Looked up on the same object at the first refresh when no component was assigned; a failed
    // lookup is tried again at the next refresh.
    if (!_textComponent) {
        _textComponent = GetGameObject()->GetComponent<Engine::Text>();
    }
    Engine::Text* text = _textComponent.Get();
    if (!text) {
        Engine::Log::Error("Text component is null");
        return;
    }
    text->Font = LanguageFont();
}

void LocalizedFontUIText::Fields(Engine::FieldVisitor& v) {
    v.Field("_textComponent", _textComponent);
}

}  // namespace Localization
