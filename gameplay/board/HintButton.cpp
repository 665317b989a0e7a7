/*
 * Pulses the button's scale while Pulsing is set, chasing a sine-driven target between 0.6 and
 * 1.4.
 */
#include "gameplay/board/HintButton.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(HintButton);

void HintButton::Fields(Engine::FieldVisitor& v) {
    v.Field("Pulsing", Pulsing);
}

void HintButton::Update() {
    if (!Pulsing) {
        return;
    }
    const float t = (std::sin(Engine::Time::GameTime() * 15.0f) + 1.0f) * 0.5f;
    const float target = Engine::Mathf::Lerp(0.6f, 1.4f, t);
    Engine::Transform& transform = GetTransform();
    // Moves a fraction of the gap per frame, so the pulse starts smoothly from any scale: with dt
    // 0.02, 1 becomes 1.024 towards 1.4.
    const float s =
        Engine::Mathf::Lerp(transform.LocalScale().x, target, 3.0f * Engine::Time::DeltaTime());
    transform.SetLocalScale({s, s, 1});
}

}  // namespace Gameplay
