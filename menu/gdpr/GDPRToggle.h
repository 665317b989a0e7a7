// A consent switch of the privacy window: shows whether one consent is given and flips it.
// Inside the window it changes the answer being given, which the window stores when it
// closes; elsewhere it changes the stored consent at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"

namespace Engine {
class Image;
}

namespace Main::GDPR {

class GDPRView;

class GDPRToggle : public Engine::Component {
public:
    void Toggle();
    void UpdateGraphics();
    bool IsOn() const;

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    virtual bool Read(const GDPRView* view) const = 0;
    virtual void Write(GDPRView* view, bool on) const = 0;

private:
    GDPRView* View() const;

    Engine::Ref<Engine::Image> _stateImage;
    Engine::Sprite _on;
    Engine::Sprite _off;
};

// Personalised ads: the ad service's consent flag.
class GDPRAdsToggle : public GDPRToggle {
protected:
    bool Read(const GDPRView* view) const override;
    void Write(GDPRView* view, bool on) const override;
};

// Analytics: the preference "lugora_analytics".
class GDPRAnalyticsToggle : public GDPRToggle {
protected:
    bool Read(const GDPRView* view) const override;
    void Write(GDPRView* view, bool on) const override;
};

}  // namespace Main::GDPR
