// Measurements on the polygon outlines that items and bags carry with their templates.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Engine {
class PolygonCollider2D;
}

namespace Gameplay {

class PolygonCollider2DUtils {
public:
    // How much of one outline lies in another collider.
    enum class CollisionTypes { None = 0, Part = 1, Full = 2 };

    // Area enclosed by an outline given by its local points (shoelace formula), whatever the
    // winding; an outline without points has area 0.
    static float CalculateSurfaceArea(const std::vector<Engine::Vector2>& localPoints);

    // How many of the outline's points lie in `other`: every point (Full), some (Part) or
    // none (None). The points are placed by the world position and rotation of the outline's
    // object, as the board places outlines, and `other` answers as the physics layer does
    // (its own offset and scale included). A missing collider or an outline without points
    // lies nowhere: None.
    static CollisionTypes IsCollidingWith(const Engine::PolygonCollider2D* polygonCollider2D,
                                          const Engine::PolygonCollider2D* other);
};

}  // namespace Gameplay
