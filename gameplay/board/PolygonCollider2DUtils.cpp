#include "gameplay/board/PolygonCollider2DUtils.h"

#include <cmath>

namespace Gameplay {

float PolygonCollider2DUtils::CalculateSurfaceArea(
    const std::vector<Engine::Vector2>& localPoints) {
    const size_t count = localPoints.size();
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const Engine::Vector2 a = localPoints[i];
        const Engine::Vector2 b = localPoints[i + 1 == count ? 0 : i + 1];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum * 0.5f);
}

}  // namespace Gameplay
