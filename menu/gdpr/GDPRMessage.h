// A small reminder that some privacy choice is declined: shown for a while after the consent
// window closes (and after start-up); tapping it reopens the window at the choices page.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Main::GDPR {

class GDPRMessage : public Engine::Component {
public:
    static constexpr float TallScreenY = -387.0f;
    static constexpr float IPadScreenY = -251.13f;

    // Shows the reminder for its duration; nothing when this object is not on screen.
    void ShowMessage();
    void Hide();
    void HandleClick();
    Engine::Routine DelayHide(float delay);

    bool IsShown() const;

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void SetShown(bool shown);

    Engine::Ref<Engine::GameObject> _message;
    float _duration = 25.0f;
};

}  // namespace Main::GDPR
