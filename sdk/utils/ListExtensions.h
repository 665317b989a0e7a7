// One uniformly drawn element of a list, from the platform's shared random stream.
#pragma once

#include "platform/engine/Random.h"

namespace corvel::Utils {

class ListExtensions {
public:
    // The element type's empty value for an empty list, without drawing a number.
    template <typename List>
    static typename List::value_type RandomItem(const List& list) {
        if (list.empty()) {
            return typename List::value_type{};
        }
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
};

}  // namespace corvel::Utils
