// The privacy-consent window: paged, over every screen. It holds the player's answer to the
// two consents (personalised ads, analytics) while it is open and stores that answer only
// when it closes, so that nothing counts as consent before the player has answered.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Image;
}

namespace Main::GDPR {

class GDPRMessage;
class GDPRPages;

class GDPRView : public Engine::Component {
public:
    static constexpr int FirstPage = 0;
    static constexpr int ChoicesPage = 2;
    static constexpr int DeclinedPage = 3;

    // Raised after the window has closed.
    Engine::Event<> OnClosed;

    GDPRMessage* GdprMessage() const { return _gdprMessage.Get(); }
    GDPRMessage* GdprMessageGameplay() const { return _gdprMessageGameplay.Get(); }
    Engine::Image* Background() const { return _background.Get(); }
    GDPRPages* Pages() const { return _pages.Get(); }

    void SetCloseButtonVisibility(bool visible);
    bool CloseButtonVisible() const;
    void SetPage(int page);

    // Accept all: both consents given, then the window closes.
    void ISupportThatButton();
    // Finish: closes with the choices as the toggles show them, declined ones included.
    void HandleLastAccept();
    // Stores the answer, reminds of a declined consent, closes and raises OnClosed.
    void HandleCloseButton();

    // The answer being given; the toggles show and change it. Loaded from what is stored each
    // time the window opens.
    bool AdsConsentChoice() const { return _adsChoice; }
    void SetAdsConsentChoice(bool consent);
    bool AnalyticsChoice() const { return _analyticsChoice; }
    void SetAnalyticsChoice(bool allow);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void StoreChoices() const;
    void RefreshToggles() const;

    Engine::Ref<Engine::GameObject> _closeButton;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<GDPRPages> _pages;
    Engine::Ref<GDPRMessage> _gdprMessage;
    Engine::Ref<GDPRMessage> _gdprMessageGameplay;
    Engine::Ref<Engine::GameObject> _window;
    float _iphoneXScale = 1.0f;
    float _ipadScale = 1.0f;
    bool _adsChoice = false;
    bool _analyticsChoice = true;
};

}  // namespace Main::GDPR
