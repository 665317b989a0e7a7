// Differs on purpose from the SDK's picker: one integer draw; nothing to pick logs an error.
// Picks items at random with chances proportional to their integer weights, drawing from the
// engine's shared random generator.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ranges>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Framework::Utils {

class IWeighted {
public:
    virtual ~IWeighted() = default;
    virtual std::int32_t Weight() const = 0;
};

// Items are IWeighted values, or pointers (plain or smart) to them.
template <typename T>
class RandomWeightedPicker {
public:
    // Keeps its own copy of the items; the total is fixed here, so later weight changes are
    // not seen. Negative weights count as zero, and a total beyond 32 bits is capped.
    template <std::ranges::input_range Items>
    explicit RandomWeightedPicker(const Items& items) {
        std::int64_t total = 0;
        for (const auto& item : items) {
            _items.push_back(item);
            total += WeightOf(_items.back());
        }
        _totalWeight = static_cast<std::int32_t>(
            std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    }

    // One integer draw r in [0, total); the first item whose weight takes r below zero.
    // Items of weight 0 never come. With nothing to pick (no items, or all of weight 0), it
    // logs an error and returns the item type's default.
    T Next() const {
        std::int64_t r = Engine::Random::Range(0, _totalWeight);
        for (const T& item : _items) {
            r -= WeightOf(item);
            if (r < 0) {
                return item;
            }
        }
        Engine::Log::Error("RandomWeightedPicker: no item to pick");
        return T{};
    }

private:
    static std::int32_t WeightOf(const T& item) {
        std::int32_t weight = 0;
        if constexpr (std::derived_from<T, IWeighted>) {
            weight = item.Weight();
        } else {
            weight = item ? item->Weight() : 0;
        }
        return std::max(weight, 0);
    }

    std::vector<T> _items;
    std::int32_t _totalWeight = 0;
};

}  // namespace Framework::Utils
