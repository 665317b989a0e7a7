// Base of everything a canvas draws (images and texts): a colour, whether the pointer can
// hit it, and its rectangle. Selectables such as buttons tint it further by their state.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/RectTransform.h"

namespace Engine {

class Graphic : public Component {
public:
    Engine::Color Color = Engine::Color::White();
    // Whether the event system finds it under the pointer.
    bool RaycastTarget = true;
    // Multiplied with Color when drawing; buttons set it for their pressed and disabled looks.
    Engine::Color StateTint = Engine::Color::White();

    // The object's rectangle transform (added when it has none).
    RectTransform& Rect() const;
    // Whether a screen point lies on the graphic.
    virtual bool Raycast(Vector2 screen) const;
    // Adds what the graphic shows to the frame's list.
    virtual void Draw(DrawList& list, const ClipRect& clip) = 0;

    void Fields(FieldVisitor& v) override;

protected:
    Engine::Color DrawColor() const;
    // Screen pixels per local unit along x and y (the object's world scale under a canvas).
    Vector2 PixelScale() const;
};

}  // namespace Engine
