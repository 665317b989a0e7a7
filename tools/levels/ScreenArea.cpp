/*
 * Works out the screen rectangles from the camera size, which is half the view's height, with y
 * growing upwards so that a rectangle's y is its bottom edge; the rectangle helpers follow the
 * same convention.
 */
#include "tools/levels/ScreenArea.h"

namespace Tools::Levels {

Engine::Rect ScreenArea::View(float cameraSize) {
    const float halfWidth = cameraSize * Aspect;
    return {-halfWidth, -cameraSize, 2.0f * halfWidth, 2.0f * cameraSize};
}

// At size 5 the view is 5.625 by 10 and this leaves 5.425 by 7.3, from y -3.5 to 3.8; at size 10
// all of these double.
Engine::Rect ScreenArea::Usable(float cameraSize) {
    const float scale = cameraSize / ReferenceCameraSize;
    const Engine::Rect view = View(cameraSize);
    const float side = SideMargin * scale;
    const float bottom = view.y + BottomBand * scale;
    const float top = view.yMax() - TopBand * scale;
    return {view.x + side, bottom, view.width - 2.0f * side, top - bottom};
}

bool RectContains(const Engine::Rect& outer, const Engine::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

bool RectsTouch(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

Engine::Rect Inflate(const Engine::Rect& rect, float margin) {
    return {rect.x - margin, rect.y - margin, rect.width + 2.0f * margin,
            rect.height + 2.0f * margin};
}

}  // namespace Tools::Levels
