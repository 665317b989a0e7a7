/*
 * Derives an item's area and its width and height from outline points given around its pivot.
 */
#include "tools/outline/ItemMeasurements.h"

#include <algorithm>
#include <cmath>

#include "gameplay/board/PolygonCollider2DUtils.h"

namespace Tools::Outline {

ItemMeasurements Calculate(const std::vector<Engine::Vector2>& localPoints) {
    ItemMeasurements result;
    // Empty input returns the default measurements, as the code below reads the first point.
    if (localPoints.empty()) {
        return result;
    }
    float minX = localPoints[0].x;
    float maxX = localPoints[0].x;
    float minY = localPoints[0].y;
    float maxY = localPoints[0].y;
    for (const Engine::Vector2& p : localPoints) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    result.SurfaceArea = Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(localPoints);
    // Adds the reach on either side of the pivot: from -1 to 2 gives 3.
    result.RectWidth = std::abs(minX) + std::abs(maxX);
    result.RectHeight = std::abs(minY) + std::abs(maxY);
    return result;
}

}  // namespace Tools::Outline
