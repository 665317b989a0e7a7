// Boost.Geometry copies of the game's polygon values, so that benchmarks can have Boost answer
// the placement questions on exactly the same points, in Boost's best form: polygons and their
// envelopes built once, and the same box rejection before every question that ours makes.
#pragma once

// Boost.Geometry's rescaling code trips GCC's uninitialized-use analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/strategies/transform/matrix_transformers.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <vector>

#include "platform/engine/Math.h"

namespace Bench {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<float>;
using BoostPolygon = bg::model::polygon<BoostPoint, false /* counter-clockwise */>;
// A polygon's boundary alone, for "do the outlines meet" (a polygon also meets what it holds).
using BoostOutline = bg::model::linestring<BoostPoint>;
using BoostBox = bg::model::box<BoostPoint>;

// One outline in every form Boost answers with, built once.
struct BoostShape {
    BoostPolygon Area;
    BoostOutline Boundary;
    BoostBox Envelope;
};

// The shape of a closed outline given by its points in order (last joins first), whichever
// way they wind.
inline BoostShape ToBoost(const std::vector<Engine::Vector2>& points) {
    BoostShape shape;
    for (Engine::Vector2 p : points) {
        shape.Area.outer().push_back({p.x, p.y});
        shape.Boundary.push_back({p.x, p.y});
    }
    if (!points.empty()) {
        shape.Boundary.push_back({points.front().x, points.front().y});
    }
    bg::correct(shape.Area);  // closes the ring and fixes its winding
    bg::envelope(shape.Area, shape.Envelope);
    return shape;
}

// A local outline moved by Boost itself (rotation about the origin, then translation), the
// work a re-test has to do again for a shape that moved: one matrix for both steps, written
// straight into the moved shape's storage, which keeps its capacity from move to move.
inline void MoveInBoost(const BoostShape& local, float degrees, float x, float y, BoostShape& out) {
    constexpr float RadiansPerDegree = 3.14159265358979f / 180.0f;
    const float c = std::cos(degrees * RadiansPerDegree), s = std::sin(degrees * RadiansPerDegree);
    // Counter-clockwise for a positive angle, as the engine turns.
    const bg::strategy::transform::matrix_transformer<float, 2, 2> move(c, -s, x, s, c, y, 0.0f,
                                                                        0.0f, 1.0f);
    bg::clear(out.Area);
    bg::clear(out.Boundary);
    bg::transform(local.Area, out.Area, move);
    bg::transform(local.Boundary, out.Boundary, move);
    bg::envelope(out.Area, out.Envelope);
}

}  // namespace Bench
