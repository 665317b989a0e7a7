// Differs on purpose from the game's picker: one inclusive float draw; nothing to pick is none.
// Draws one item with a probability proportional to its weight, from the platform's shared
// random stream.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Random.h"
#include "sdk/utils/IWeighted.h"

namespace corvel::Utils {

template <IWeighted T>
class RandomWeightedPicker {
public:
    explicit RandomWeightedPicker(std::vector<T> items) : _items(std::move(items)) {
        for (const T& item : _items) {
            _totalWeight += item.Weight;
        }
    }

    // None when the draw lands where no item brings it below zero: every weight 0, or the draw
    // exactly at the total. An item of weight 0 is never drawn.
    std::optional<T> Next() const {
        // The draw is single precision and includes both ends of the range.
        double r =
            static_cast<double>(Engine::Random::Range(0.0f, static_cast<float>(_totalWeight)));
        for (const T& item : _items) {
            r -= item.Weight;
            if (r < 0.0) {
                return item;
            }
        }
        return std::nullopt;
    }

private:
    std::vector<T> _items;
    double _totalWeight = 0.0;
};

}  // namespace corvel::Utils
