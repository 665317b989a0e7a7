#include "menu/AccentTint.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/render/Image.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(AccentTint);

// Taken at the first change, as the screen may theme itself before its objects wake up.
void AccentTint::Show(const std::optional<Engine::Color>& accent) {
    Engine::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    if (!_authoredKnown) {
        _authored = image->Color;
        _authoredKnown = true;
    }
    image->Color = accent.value_or(_authored);
}

void AccentTint::ShowAll(const std::vector<Engine::Ref<AccentTint>>& tints,
                         const std::optional<Engine::Color>& accent) {
    for (const Engine::Ref<AccentTint>& tint : tints) {
        if (AccentTint* t = tint.Get()) {
            t->Show(accent);
        }
    }
}

void AccentTint::Fields(Engine::FieldVisitor& v) {
    v.Field("_image", _image);
}

}  // namespace Menu
