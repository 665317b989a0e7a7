// The button that leads on after a finished level: it waits 1000 canvas units below its place,
// slides up when shown and pulses until it is hidden again.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RectTransform.h"

namespace Gameplay::UI {

class ContinueButton : public Engine::Component {
public:
    static constexpr float HiddenDrop = 1000.0f;
    static constexpr float SlideDuration = 0.3f;

    void Show();
    // Instantly (a level starts) or sliding down (the player continued).
    void Hide(bool instant);

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::RectTransform* RectTransform();
    void Pulse();

    Engine::Vector2 _initialPosition;
    bool _initialPositionSet = false;
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

}  // namespace Gameplay::UI
