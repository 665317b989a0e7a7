/*
 * Shows a fraction by moving the fill image horizontally between the authored empty position and x
 * = 0, leaving its y alone.
 */
#include "gameplay/presentation/TimeBar.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(TimeBar);

void TimeBar::Fields(Engine::FieldVisitor& v) {
    v.Field("_zeroPositionX", _zeroPositionX);
    v.Field("_fillImage", _fillImage);
}

void TimeBar::SetBarFill(float fillAmount) {
    Engine::RectTransform* fill = _fillImage.Get();
    if (!fill) {
        return;
    }
    const float amount = Engine::Mathf::Clamp01(fillAmount);
    // With a zero position of -400, an amount of 0.25 gives -400 + 400 * 0.25 = -300.
    fill->SetAnchoredPosition(
        {_zeroPositionX + (0.0f - _zeroPositionX) * amount, fill->AnchoredPosition().y});
}

}  // namespace Gameplay::UI
