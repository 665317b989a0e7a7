/*
 * Gives drawn components their shared helpers: hit testing and size come from the object's
 * RectTransform, and the drawn colour is Color times StateTint, channel by channel, so a state
 * change never overwrites Color.
 */
#include "platform/render/Graphic.h"

#include <cmath>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Engine {

RectTransform& Graphic::Rect() const {
    return RectTransform::Ensure(GetGameObject());
}

bool Graphic::Raycast(Vector2 screen) const {
    return Rect().ContainsWorldPoint(screen);
}

Color Graphic::DrawColor() const {
    return {Color.r * StateTint.r, Color.g * StateTint.g, Color.b * StateTint.b,
            Color.a * StateTint.a};
}

// A mirrored object has a negative scale; the absolute values keep pixel sizes positive.
Vector2 Graphic::PixelScale() const {
    Vector3 scale = GetTransform().LossyScale();
    return {std::abs(scale.x), std::abs(scale.y)};
}

void Graphic::Fields(FieldVisitor& v) {
    v.Field("Color", Color);
    v.Field("RaycastTarget", RaycastTarget);
}

}  // namespace Engine
