/*
 * Takes the smallest upright box around the rectangle's four world corners, used as screen
 * coordinates. Comparing all four keeps width and height positive under mirroring; a 100 x 100
 * square turned by 45 degrees gives about 141 x 141.
 */
#include "platform/render/RectMask2D.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(RectMask2D);

Rect RectMask2D::ScreenRect() const {
    Vector3 corners[4];
    RectTransform::Ensure(GetGameObject()).GetWorldCorners(corners);
    float x0 = corners[0].x;
    float x1 = corners[0].x;
    float y0 = corners[0].y;
    float y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Engine
