#include "menu/gdpr/GDPRPages.h"

#include <charconv>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "ui/UIEvent.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(GDPRPages);

namespace {

// The pages' own navigation buttons ("Next", "Back") name the page they go to.
[[maybe_unused]] const bool setPageRegistered = Gameplay::UI::UIMethods::Register<GDPRPages>(
    "GDPRPages", "SetPage", [](GDPRPages& pages, const std::string& argument) {
        int page = -1;  // an authored argument that is no number changes no page
        std::from_chars(argument.data(), argument.data() + argument.size(), page);
        pages.SetPage(page);
    });

}  // namespace

void GDPRPages::OnEnable() {
    SetPage(0);
}

void GDPRPages::SetPage(int page) {
    if (page < 0 || page >= PageCount()) {
        return;
    }
    _current = page;
    for (int i = 0; i < PageCount(); ++i) {
        if (Engine::GameObject* object = _pages[static_cast<size_t>(i)].Get()) {
            object->SetActive(i == page);
        }
    }
}

void GDPRPages::Fields(Engine::FieldVisitor& v) {
    v.Field("_pages", _pages);
    v.Field("_current", _current);
}

}  // namespace Main::GDPR
