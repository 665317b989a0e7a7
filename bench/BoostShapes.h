// Boost.Geometry copies of the game's polygon values, so that benchmarks can have Boost answer
// the placement questions on exactly the same points.
#pragma once

// Boost.Geometry's rescaling code trips GCC's uninitialized-use analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#pragma GCC diagnostic pop

#include "gameplay/board/PolygonShape2D.h"

namespace Bench {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<float>;
using BoostPolygon = bg::model::polygon<BoostPoint, false /* counter-clockwise */>;
// A polygon's boundary alone, for "do the outlines meet" (a polygon also meets what it holds).
using BoostOutline = bg::model::linestring<BoostPoint>;

// The area the shape encloses, whichever way its points wind.
inline BoostPolygon ToBoost(const Gameplay::PolygonShape2D& shape) {
    BoostPolygon polygon;
    for (Engine::Vector2 p : shape.Points) {
        polygon.outer().push_back({p.x, p.y});
    }
    bg::correct(polygon);  // closes the ring and fixes its winding
    return polygon;
}

// The shape's closed boundary: every edge, the last one back to the first point included.
inline BoostOutline BoundaryOf(const Gameplay::PolygonShape2D& shape) {
    BoostOutline outline;
    for (Engine::Vector2 p : shape.Points) {
        outline.push_back({p.x, p.y});
    }
    if (!shape.Points.empty()) {
        outline.push_back({shape.Points.front().x, shape.Points.front().y});
    }
    return outline;
}

}  // namespace Bench
