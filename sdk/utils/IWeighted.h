// Anything with a selection weight, as drawn by RandomWeightedPicker.
#pragma once

#include <concepts>

namespace corvel::Utils {

template <typename T>
concept IWeighted = requires(const T& item) {
    { item.Weight } -> std::convertible_to<double>;
};

}  // namespace corvel::Utils
