/*
 * Writes the application's version, with a "v" in front, into the assigned text at each enable;
 * without a text it does nothing.
 */
#include "menu/VersionText.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Text.h"
#include "platform/services/Application.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(VersionText);

void VersionText::OnEnable() {
    if (Engine::Text* text = _text.Get()) {
        text->SetText(std::string("v") + Engine::Application::Version());
    }
}

void VersionText::Fields(Engine::FieldVisitor& v) {
    v.Field("_text", _text);
}

}  // namespace Menu
