// The level generator's computation, with nothing live in the scene: the bag templates and
// the item catalogue in, a finished level out. Outlines are read from the template files, so
// the same inputs give the same level in the game, in tools and in tests.
#pragma once

#include <vector>

#include "gameplay/levels/ItemData.h"
#include "gameplay/levels/Level.h"
#include "platform/engine/Content.h"

namespace Gameplay::Levels {

class LevelGeneration {
public:
    // Seeds the shared random generator with index + 1000 (later draws of the game continue
    // from there), picks a bag, packs a random selection of the catalogue's usable items into
    // its outline without overlaps (the solution) and scatters the same items above and below
    // it (the starting layout).
    static Level Generate(int index, const std::vector<Engine::TemplateRef>& bags,
                          const std::vector<const ItemData*>& items);
};

}  // namespace Gameplay::Levels
