/*
 * Settles the link's address on waking and passes it to the browser when the registered "Open"
 * method is called.
 */
#include "menu/gdpr/GDPRLink.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/services/Browser.h"
#include "sdk/CorvelSettings.h"
#include "ui/UIEvent.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(GDPRLink);

namespace {

[[maybe_unused]] const bool openRegistered = Gameplay::UI::UIMethods::Register<GDPRLink>(
    "GDPRLink", "Open", [](GDPRLink& link, const std::string&) { link.Open(); });

}  // namespace

void GDPRLink::Awake() {
    // Only an empty field is filled in; the setting may be empty as well, so Open tests the
    // address again.
    if (_url.empty()) {
        _url = corvel::CorvelSettings::PrivacyPolicyURL();
    }
}

void GDPRLink::Open() {
    if (!_url.empty()) {
        Engine::Services::Browser::Open(_url);
    }
}

void GDPRLink::Fields(Engine::FieldVisitor& v) {
    v.Field("_url", _url);
}

}  // namespace Main::GDPR
