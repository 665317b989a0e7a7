// Lays a level's loose items out for its start: in the free parts of the screen (above, below
// and beside the bags), in rows spread evenly, apart from one another and from the bags'
// pictures. Items are placed by their bounds, so outlines never touch.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Tools::Levels {

class StartLayout {
public:
    // The least free space between two items, and between an item and a bag's picture.
    static constexpr float Gap = 0.15f;

    // `boxes`: each item's bounds around its pivot (at its start rotation). `obstacles`: what
    // items must keep `Gap` away from. Fills `pivots` with the items' positions, or returns
    // false when they do not all fit into `area`.
    static bool Arrange(const std::vector<Engine::Rect>& boxes,
                        const std::vector<Engine::Rect>& obstacles, const Engine::Rect& area,
                        std::vector<Engine::Vector2>& pivots);
};

}  // namespace Tools::Levels
