// A short message window that drops in from above the gameplay screen, stays for a few seconds
// and leaves again: tips at the start of a level, the free dust-bin notice. A newer message
// replaces the one on screen.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"

namespace Gameplay::UI {

class PopupMessage : public Engine::Component {
public:
    // How far above its resting place the window waits, in canvas units.
    static constexpr float HiddenOffset = 1500.0f;
    static constexpr float SlideDuration = 0.3f;

    // The window is shown (arriving, resting or leaving).
    bool Visible() const;
    // `message` is already localized; it rests for `duration` seconds.
    void Show(const std::string& message, float duration);

    void Awake() override;
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine ShowCoroutine(std::string message, float duration);

    Engine::Ref<Engine::RectTransform> _window;
    Engine::Ref<Engine::Text> _messageText;
    Engine::Vector2 _windowInitialPosition;
};

}  // namespace Gameplay::UI
