/*
 * Runs the consent window from opening to closing around two choices held in memory. Enabling
 * loads them from GDPRConsent, toggles change them through the setters, and HandleCloseButton
 * stores them; both accept buttons end there too. After storing, it asks the reminders to appear
 * if a consent is missing, switches the window off and raises OnClosed.
 */
#include "menu/gdpr/GDPRView.h"

#include <string>

#include "gameplay/GameRoot.h"
#include "menu/gdpr/GDPRConsent.h"
#include "menu/gdpr/GDPRMessage.h"
#include "menu/gdpr/GDPRPages.h"
#include "menu/gdpr/GDPRToggle.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(GDPRView);

namespace {

using Gameplay::UI::UIMethods;

[[maybe_unused]] const bool acceptAllRegistered = UIMethods::Register<GDPRView>(
    "GDPRView", "ISupportThatButton",
    [](GDPRView& view, const std::string&) { view.ISupportThatButton(); });
[[maybe_unused]] const bool finishRegistered = UIMethods::Register<GDPRView>(
    "GDPRView", "HandleLastAccept",
    [](GDPRView& view, const std::string&) { view.HandleLastAccept(); });
[[maybe_unused]] const bool closeRegistered = UIMethods::Register<GDPRView>(
    "GDPRView", "HandleCloseButton",
    [](GDPRView& view, const std::string&) { view.HandleCloseButton(); });

}  // namespace

// The scale is set once, on waking, and the close button starts hidden until
// SetCloseButtonVisibility is called with true.
void GDPRView::Awake() {
    if (Engine::GameObject* window = _window.Get()) {
        if (GameRoot::IsIPhoneX()) {
            window->GetTransform().SetLocalScale({_iphoneXScale, _iphoneXScale, _iphoneXScale});
        } else if (GameRoot::IsIPad()) {
            window->GetTransform().SetLocalScale({_ipadScale, _ipadScale, _ipadScale});
        }
    }
    SetCloseButtonVisibility(false);
}

void GDPRView::OnEnable() {
    if (GameRoot::Instance != nullptr) {
        GameRoot::Instance->HideCrossPromo();
    }
    if (GDPRMessage* message = GdprMessage()) {
        message->Hide();
    }
    // Both choices are loaded before the redraw, since the toggles read them back from this
    // window.
    _adsChoice = GDPRConsent::AdsConsent();
    _analyticsChoice = GDPRConsent::AnalyticsAllowed();
    RefreshToggles();
}

// Nothing is stored here: a window switched off without HandleCloseButton loses its unsaved
// answer, and the next enable loads the stored one again.
void GDPRView::OnDisable() {
    if (GameRoot::Instance != nullptr) {
        GameRoot::Instance->ShowCrossPromo();
    }
}

void GDPRView::SetCloseButtonVisibility(bool visible) {
    if (Engine::GameObject* button = _closeButton.Get()) {
        button->SetActive(visible);
    }
}

bool GDPRView::CloseButtonVisible() const {
    Engine::GameObject* button = _closeButton.Get();
    return button != nullptr && button->ActiveSelf();
}

void GDPRView::SetPage(int page) {
    if (GDPRPages* pages = Pages()) {
        pages->SetPage(page);
    }
}

void GDPRView::ISupportThatButton() {
    // The fields are set directly, without redrawing the toggles, because the window closes at
    // once.
    _adsChoice = true;
    _analyticsChoice = true;
    HandleCloseButton();
}

void GDPRView::HandleLastAccept() {
    // Declining is an answer too: the window always lets the player leave with it.
    HandleCloseButton();
}

void GDPRView::HandleCloseButton() {
    // Storing comes first because the test below reads the stored consents, not the fields. With
    // ads declined and analytics allowed, the test passes and the reminders are asked to show.
    StoreChoices();
    if (!GDPRConsent::AnalyticsAllowed() || !GDPRConsent::AdsConsent()) {
        if (GDPRMessage* message = GdprMessage()) {
            message->ShowMessage();
        }
        // Both reminders are asked, and one whose object is not active in the hierarchy ignores
        // the call.
        if (GDPRMessage* message = GdprMessageGameplay()) {
            message->ShowMessage();
        }
    }
    GetGameObject()->SetActive(false);
    // Raised last, so that listeners find the answer stored and the window already switched off.
    OnClosed.Invoke();
}

void GDPRView::SetAdsConsentChoice(bool consent) {
    _adsChoice = consent;
    RefreshToggles();
}

void GDPRView::SetAnalyticsChoice(bool allow) {
    _analyticsChoice = allow;
    RefreshToggles();
}

void GDPRView::StoreChoices() const {
    GDPRConsent::SetAdsConsent(_adsChoice);
    GDPRConsent::SetAnalyticsAllowed(_analyticsChoice);
}

// UpdateGraphics only reads the choice and never writes it, so a setter that redraws from here
// does not call itself again.
void GDPRView::RefreshToggles() const {
    for (GDPRToggle* toggle : GetGameObject()->GetComponentsInChildren<GDPRToggle>(true)) {
        toggle->UpdateGraphics();
    }
}

void GDPRView::Fields(Engine::FieldVisitor& v) {
    v.Field("_closeButton", _closeButton);
    v.Field("_background", _background);
    v.Field("_pages", _pages);
    v.Field("_gdprMessage", _gdprMessage);
    v.Field("_gdprMessageGameplay", _gdprMessageGameplay);
    v.Field("_window", _window);
    v.Field("_iphoneXScale", _iphoneXScale);
    v.Field("_ipadScale", _ipadScale);
}

}  // namespace Main::GDPR
