// The uniform scale at which a picture covers an area whole while keeping its proportions:
// on an area of another shape the picture is cut at two opposite edges, never stretched and
// never leaving a bar uncovered.
#pragma once

#include <algorithm>

#include "platform/engine/Math.h"

namespace Gameplay::UI {

inline float CoverScale(Engine::Vector2 picture, Engine::Vector2 area) {
    if (picture.x <= 0.0f || picture.y <= 0.0f) {
        return 1.0f;
    }
    return std::max(area.x / picture.x, area.y / picture.y);
}

}  // namespace Gameplay::UI
