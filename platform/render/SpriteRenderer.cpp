#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
    const Vector2 size = Sprite.WorldSize();
    const Vector2 pivot = Sprite.Pivot();
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({x0, y0, 0.0f});
    corners[1] = t.TransformPoint({x0 + size.x, y0, 0.0f});
    corners[2] = t.TransformPoint({x0 + size.x, y0 + size.y, 0.0f});
    corners[3] = t.TransformPoint({x0, y0 + size.y, 0.0f});
}

Bounds SpriteRenderer::GetBounds() const {
    if (!Sprite) {
        return {GetTransform().Position(), {}};
    }
    Vector3 corners[4];
    GetWorldCorners(corners);
    Vector3 lo = corners[0];
    Vector3 hi = corners[0];
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("Sprite", Sprite);
    v.Field("Color", Color);
    v.Field("SortingOrder", SortingOrder);
    v.Field("Material", Material);
    v.Field("FlipX", FlipX);
    v.Field("FlipY", FlipY);
}

}  // namespace Engine
