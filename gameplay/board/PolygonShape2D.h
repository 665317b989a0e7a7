// A polygon outline as a value: a copy of an item's or bag's outline, moved to world space and
// tested against other outlines to decide whether an item is packed, misplaced or loose.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Engine {
class Transform;
}

namespace Gameplay {

// The vertices are in order and the last one connects back to the first. Points are single
// precision; every decision (which side of an edge a point lies on) is exact, so a crossing is
// never lost to rounding, and the bounding-box shortcuts inside only skip work whose answer is
// already certain. An outline with a coordinate that is not finite contains and meets nothing.
class PolygonShape2D {
public:
    // Takes the points over. Transforming changes them in place, so pass a copy of an outline,
    // never the outline's own storage.
    explicit PolygonShape2D(std::vector<Engine::Vector2> points);

    // Moves the points by the transform's world position and rotation (no scale).
    void ApplyTransform(const Engine::Transform& transform);
    // Rotates every point about the origin, then adds the position's x and y; its depth is
    // ignored.
    void ApplyTransformation(Engine::Vector3 position, Engine::Quaternion rotation);

    // Even-odd rule with a ray towards -x. An edge takes part when the test height lies in its
    // half-open height range (lower end excluded, upper end included) and a crossing exactly at
    // the point does not count, so the right and top boundaries of a box are inside and the
    // left and bottom ones outside. A shape without points contains nothing.
    bool IsPointInside(Engine::Vector2 testPoint) const;
    // Some edge of this shape meets some edge of `shape`, touching included. False when either
    // shape has two points or fewer.
    bool IntersectsWith(const PolygonShape2D& shape) const;
    // This shape lies wholly inside `shape`: no edge contact and every vertex inside.
    bool IsShapeFullyInside(const PolygonShape2D& shape) const;
    // At least one vertex of this shape lies inside `shape`.
    bool IsShapeInside(const PolygonShape2D& shape) const;
    // Either shape has a vertex inside the other, or their edges meet.
    bool OverlapsWith(const PolygonShape2D& shape) const;

    // Whether segment l1p1-l1p2 meets segment l2p1-l2p2, end points included (touching counts).
    // Parallel segments (collinear overlap included) and zero-length ones never meet.
    static bool GetIntersectionPoint(Engine::Vector2 l1p1, Engine::Vector2 l1p2,
                                     Engine::Vector2 l2p1, Engine::Vector2 l2p2);
    // Equal within the smallest positive float, which for finite values means exactly equal.
    static bool IsEqual(float a, float b);

    std::vector<Engine::Vector2> Points;
};

}  // namespace Gameplay
