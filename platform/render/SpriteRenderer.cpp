/*
 * Works out where a sprite's rectangle lands in the world and hands the component's settings to a
 * field visitor.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
    const Vector2 size = Sprite.WorldSize();
    const Vector2 pivot = Sprite.Pivot();
    // The pivot is a fraction of the size and lands on the object's local origin: a 2 by 4 sprite
    // with pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 4.
    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({x0, y0, 0.0f});
    corners[1] = t.TransformPoint({x0 + size.x, y0, 0.0f});
    corners[2] = t.TransformPoint({x0 + size.x, y0 + size.y, 0.0f});
    corners[3] = t.TransformPoint({x0, y0 + size.y, 0.0f});
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("Sprite", Sprite);
    v.Field("Color", Color);
    v.Field("SortingOrder", SortingOrder);
    v.Field("Material", Material);
    v.Field("FlipX", FlipX);
    v.Field("FlipY", FlipY);
    v.Field("ShadowColor", ShadowColor);
    v.Field("ShadowOffset", ShadowOffset);
}

}  // namespace Engine
