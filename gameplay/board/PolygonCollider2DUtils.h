// Measurements on the polygon outlines that items and bags carry with their templates.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Gameplay {

class PolygonCollider2DUtils {
public:
    // How much of one outline lies in another collider.
    enum class CollisionTypes { None = 0, Part = 1, Full = 2 };

    // Area enclosed by an outline given by its local points (shoelace formula), whatever the
    // winding; an outline without points has area 0.
    static float CalculateSurfaceArea(const std::vector<Engine::Vector2>& localPoints);
};

}  // namespace Gameplay
