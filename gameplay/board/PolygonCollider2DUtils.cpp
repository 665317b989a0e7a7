/*
 * Computes an outline's enclosed area and classifies how much of one collider's outline lies in
 * another by testing the vertices one by one; neither method keeps state.
 */
#include "gameplay/board/PolygonCollider2DUtils.h"

#include <cmath>

#include "gameplay/board/PolygonShape2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Gameplay {

float PolygonCollider2DUtils::CalculateSurfaceArea(
    const std::vector<Engine::Vector2>& localPoints) {
    const size_t count = localPoints.size();
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const Engine::Vector2 a = localPoints[i];
        const Engine::Vector2 b = localPoints[i + 1 == count ? 0 : i + 1];
        // For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is
        // 2 * 0.5 = 1; the opposite winding gives -2, which fabs evens out.
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum * 0.5f);
}

PolygonCollider2DUtils::CollisionTypes PolygonCollider2DUtils::IsCollidingWith(
    const Engine::PolygonCollider2D* polygonCollider2D, const Engine::PolygonCollider2D* other) {
    // An empty outline would otherwise count as lying fully inside anything.
    if (polygonCollider2D == nullptr || other == nullptr || polygonCollider2D->Points().empty()) {
        return CollisionTypes::None;
    }
    // The shape moves its own copy to world space, so the collider keeps its local points.
    PolygonShape2D shape(polygonCollider2D->Points());
    shape.ApplyTransform(polygonCollider2D->GetTransform());
    size_t inside = 0;
    for (const Engine::Vector2 point : shape.Points) {
        inside += other->OverlapPoint(point) ? 1 : 0;
    }
    if (inside == shape.Points.size()) {
        return CollisionTypes::Full;
    }
    return inside > 0 ? CollisionTypes::Part : CollisionTypes::None;
}

}  // namespace Gameplay
