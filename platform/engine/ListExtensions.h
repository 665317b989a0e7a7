// Helpers on lists, shared by the game and the SDK; RandomItem draws from the engine's shared
// random generator, so that a seeded sequence (the level generator's) stays reproducible.
#pragma once

#include <iterator>
#include <ranges>

#include "platform/engine/Random.h"

namespace Engine {

class ListExtensions {
public:
    ListExtensions() = delete;

    // A uniform element by exactly one integer draw Range(0, count); an empty list gives the
    // element type's default and makes no draw.
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static std::ranges::range_value_t<List> RandomItem(const List& list) {
        const auto count = std::ranges::size(list);
        if (count == 0) {
            return {};
        }
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return std::ranges::begin(list)[index];
    }
};

}  // namespace Engine
