// Double-precision polygon predicates the outline tracer uses to prove that a simplified
// outline is a simple polygon lying strictly inside the traced silhouette.
#pragma once

#include <vector>

namespace Tools::Outline {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Positive for counter-clockwise vertices in a y-up frame.
double SignedArea(const std::vector<Point>& polygon);

// True when the closed segments share at least one point (touching counts).
bool SegmentsTouch(Point a, Point b, Point c, Point d);

// Even-odd rule; points on the boundary may go either way.
bool ContainsPoint(const std::vector<Point>& polygon, Point p);

// At least three vertices, non-zero area, no edge meeting a non-adjacent edge and no two
// adjacent edges folding back onto each other.
bool IsSimple(const std::vector<Point>& polygon);

// Every point of `inner` (boundary included) lies in the open interior of `outer`: no edge of
// one meets an edge of the other and a vertex of `inner` lies inside `outer`. `outer` must be
// free of holes, as a traced outer boundary is.
bool IsStrictlyInside(const std::vector<Point>& inner, const std::vector<Point>& outer);

}  // namespace Tools::Outline
