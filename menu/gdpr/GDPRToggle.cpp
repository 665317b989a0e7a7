/*
 * Draws a two-state switch and flips it, leaving to the two subclasses which consent is read and
 * written. Each access looks for a GDPRView among the parents: with one, the value is the window's
 * unsaved choice, without one, the stored consent. In a window a flip goes to the view's setter,
 * which in turn redraws the toggles below it.
 */
#include "menu/gdpr/GDPRToggle.h"

#include <string>

#include "menu/gdpr/GDPRConsent.h"
#include "menu/gdpr/GDPRView.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(GDPRAdsToggle);
LUGORA_REGISTER_COMPONENT(GDPRAnalyticsToggle);

namespace {

using Gameplay::UI::UIMethods;

[[maybe_unused]] const bool adsRegistered = UIMethods::Register<GDPRAdsToggle>(
    "GDPRAdsToggle", "Toggle", [](GDPRAdsToggle& toggle, const std::string&) { toggle.Toggle(); });
[[maybe_unused]] const bool analyticsRegistered = UIMethods::Register<GDPRAnalyticsToggle>(
    "GDPRAnalyticsToggle", "Toggle",
    [](GDPRAnalyticsToggle& toggle, const std::string&) { toggle.Toggle(); });

}  // namespace

void GDPRToggle::OnEnable() {
    UpdateGraphics();
}

bool GDPRToggle::IsOn() const {
    return Read(View());
}

void GDPRToggle::Toggle() {
    Write(View(), !IsOn());
    // A toggle outside the window has only this call to redraw it; inside, the view's setter has
    // already done so.
    UpdateGraphics();
}

void GDPRToggle::UpdateGraphics() {
    if (Engine::Image* image = _stateImage.Get()) {
        // The picture comes from the value read back, not from a state kept here, so it cannot
        // drift from the consent.
        image->Sprite = IsOn() ? _on : _off;
    }
}

GDPRView* GDPRToggle::View() const {
    return GetGameObject()->GetComponentInParent<GDPRView>();
}

void GDPRToggle::Fields(Engine::FieldVisitor& v) {
    v.Field("_stateImage", _stateImage);
    v.Field("_on", _on);
    v.Field("_off", _off);
}

bool GDPRAdsToggle::Read(const GDPRView* view) const {
    // A null view is the normal case outside the window, not an error.
    return view ? view->AdsConsentChoice() : GDPRConsent::AdsConsent();
}

void GDPRAdsToggle::Write(GDPRView* view, bool on) const {
    if (view) {
        view->SetAdsConsentChoice(on);
    } else {
        GDPRConsent::SetAdsConsent(on);
    }
}

bool GDPRAnalyticsToggle::Read(const GDPRView* view) const {
    return view ? view->AnalyticsChoice() : GDPRConsent::AnalyticsAllowed();
}

void GDPRAnalyticsToggle::Write(GDPRView* view, bool on) const {
    if (view) {
        view->SetAnalyticsChoice(on);
    } else {
        GDPRConsent::SetAnalyticsAllowed(on);
    }
}

}  // namespace Main::GDPR
