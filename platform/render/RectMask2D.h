// Clips the drawing and the pointer hits of everything below it to its rectangle: the
// viewport of a scroll view.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class RectMask2D : public Component {
public:
    // The rectangle's screen area (its bounding box, should it be rotated).
    Rect ScreenRect() const;
};

}  // namespace Engine
