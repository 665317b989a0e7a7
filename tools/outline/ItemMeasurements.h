// The measurement of an item kind taken from its outline at authoring time: the values that an
// ItemData record stores and the running game only reads.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Tools::Outline {

struct ItemMeasurements {
    float SurfaceArea = 0.0f;  // area of the outline, local units squared
    float RectWidth = 0.0f;    // |smallest x| + |greatest x|
    float RectHeight = 0.0f;   // |smallest y| + |greatest y|
};

// Over the outline's local points, with the game's own outline area. The
// rectangle measures are the outline's extent only when it surrounds the local origin; an
// outline wholly on one side of the origin measures larger. No points measure zero.
ItemMeasurements Calculate(const std::vector<Engine::Vector2>& localPoints);

}  // namespace Tools::Outline
