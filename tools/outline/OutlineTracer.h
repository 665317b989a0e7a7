// Traces a sprite's silhouette into a collider outline: a simple polygon of a bounded number of
// points in the sprite's local world units that never reaches outside what is drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "tools/outline/AlphaMask.h"

namespace Tools::Outline {

struct TracedOutline {
    // Local world units: pivot at the sprite's centre, y up, counter-clockwise. Empty when
    // tracing failed.
    std::vector<Engine::Vector2> Points;
    // How far the silhouette was shrunk before simplifying, and the simplification tolerance,
    // both in world units: together they bound how much smaller than the drawing the outline is.
    double Inset = 0.0;
    double Tolerance = 0.0;
    // Share of the outline's area that is enclosed background (a hole in the drawing that a
    // polygon without holes must cover).
    double EnclosedGapShare = 0.0;
};

// Outer boundary of the largest opaque region, simplified to at most `maxPoints` points.
// Logs an error and returns no points when the mask is empty or no outline that small fits.
TracedOutline TraceOutline(const AlphaMask& mask, size_t maxPoints);

}  // namespace Tools::Outline
