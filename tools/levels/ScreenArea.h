// The part of a portrait phone screen where a level's bags and loose items may lie: the
// camera's view on the narrowest shape the game supports (9:16), less the bands that the
// level label and the buttons cover.
#pragma once

#include "platform/engine/Math.h"

namespace Tools::Levels {

class ScreenArea {
public:
    // Width over height of the narrowest screen. Taller phones get a larger camera size and
    // tablets a wider view, so what fits here fits there too.
    static constexpr float Aspect = 9.0f / 16.0f;
    // The bands are measured at this camera size and grow with it, as the interface keeps
    // its share of the screen whatever the zoom.
    static constexpr float ReferenceCameraSize = 5.0f;
    static constexpr float TopBand = 1.2f;     // the level label
    static constexpr float BottomBand = 1.5f;  // hint, restart and dust-bin controls
    static constexpr float SideMargin = 0.1f;

    // Everything the camera shows, centred on the origin.
    static Engine::Rect View(float cameraSize);
    // The view less the interface bands and side margins.
    static Engine::Rect Usable(float cameraSize);
};

// Whether `inner` lies within `outer`, edges included.
bool RectContains(const Engine::Rect& outer, const Engine::Rect& inner);
// Whether two rectangles share any point, edges included.
bool RectsTouch(const Engine::Rect& a, const Engine::Rect& b);
// The rectangle grown by `margin` on every side.
Engine::Rect Inflate(const Engine::Rect& rect, float margin);

}  // namespace Tools::Levels
