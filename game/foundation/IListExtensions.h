#pragma once
// Random order and random picks on lists, drawing from the engine's uniform integer source
// (engine::Random::Range(lo, hi): lo included, hi excluded), so tests can script every draw.
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class IListExtensions {
public:
    // In place, from the back: for n from the count down to 2, swaps element n - 1 with a random
    // one of the first n. Fewer than 2 elements: unchanged, and no number is drawn.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t n = list.size(); n > 1; --n) {
            const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }

    // Throws std::out_of_range on an empty list: asking for an item of nothing is the caller's
    // mistake, and no caller runs this from the frame loop.
    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // Removes and returns a random element. Throws std::out_of_range on an empty list (see
    // RandomItem).
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
        T item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }
};

}  // namespace game
