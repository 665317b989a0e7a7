// Draws a sprite in the world at its object's transform, multiplied by a tint colour (alpha
// included). Sprites draw by sorting order, then the farther first (larger z), so a smaller
// z is in front among equal orders.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/media/Sprite.h"

namespace Engine {

class SpriteRenderer : public Component {
public:
    static constexpr const char* DefaultMaterial = "Sprites-Default";

    Engine::Sprite Sprite;
    Engine::Color Color = Engine::Color::White();
    int SortingOrder = 0;
    // The material by name. Tint always shows in this renderer; the name is kept so that
    // content and code can choose and compare materials.
    std::string Material = DefaultMaterial;
    bool FlipX = false;
    bool FlipY = false;
    // A drop shadow: the sprite's silhouette drawn first in ShadowColor (its alpha times the
    // tint's), moved by ShadowOffset in world units whatever the object's rotation, so that
    // the light stays in one place. None while ShadowColor is fully transparent.
    Engine::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 ShadowOffset{0.0f, 0.0f};

    // The drawn rectangle's corners in world space: bottom-left, bottom-right, top-right,
    // top-left (before flipping).
    void GetWorldCorners(Vector3 corners[4]) const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine
