// A horizontal bar whose fill image slides in from the left: full at x = 0, empty at the
// authored zero position.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/RectTransform.h"

namespace Gameplay::UI {

class TimeBar : public Engine::Component {
public:
    // `fillAmount` is clamped to [0, 1].
    void SetBarFill(float fillAmount);

    void Fields(Engine::FieldVisitor& v) override;

private:
    float _zeroPositionX = 0.0f;
    Engine::Ref<Engine::RectTransform> _fillImage;
};

}  // namespace Gameplay::UI
