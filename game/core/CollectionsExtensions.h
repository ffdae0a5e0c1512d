#pragma once
// Small operations on lists and arrays used across the game.
#include "game/core/Randomizer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game::CollectionsExtensions {

template <std::ranges::sized_range R> bool IsNullOrEmpty(const R& range) {
    return std::ranges::empty(range);
}
template <std::ranges::sized_range R> bool IsNullOrEmpty(const R* range) {
    return range == nullptr || std::ranges::empty(*range);
}

// The element after the first occurrence of prevItem; the type's default when prevItem is the last
// element; the first element when prevItem does not occur (and the default for an empty list).
template <typename T> T GetNextItem(const std::vector<T>& list, const T& prevItem) {
    const auto found = std::find(list.begin(), list.end(), prevItem);
    if (found == list.end()) {
        return list.empty() ? T{} : list.front();
    }
    const auto next = std::next(found);
    return next == list.end() ? T{} : *next;
}

// Removes the element at indexToRemove and returns it; an index outside the list is std::out_of_range.
template <typename T> T RemoveAndGetItem(std::vector<T>& list, std::size_t indexToRemove) {
    if (indexToRemove >= list.size()) {
        throw std::out_of_range("RemoveAndGetItem -- index " + std::to_string(indexToRemove) +
                                " outside a list of " + std::to_string(list.size()));
    }
    T item = std::move(list[indexToRemove]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(indexToRemove));
    return item;
}

// Removes the first count elements (at most the whole list) and returns them in order.
template <typename T> std::vector<T> RemoveAndGetItems(std::vector<T>& list, std::size_t count) {
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size()));
    std::vector<T> removed(std::make_move_iterator(list.begin()), std::make_move_iterator(end));
    list.erase(list.begin(), end);
    return removed;
}

// Index of the first element satisfying the predicate, -1 when none does.
template <std::ranges::random_access_range R, typename Predicate>
std::ptrdiff_t IndexOf(const R& range, Predicate predicate) {
    const auto found = std::ranges::find_if(range, predicate);
    return found == std::ranges::end(range) ? -1 : std::ranges::distance(std::ranges::begin(range), found);
}

// Replaces the first occurrence of item by newItem; nothing happens when item is absent.
template <typename T> void UpdateItem(std::vector<T>& list, const T& item, T newItem) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        *found = std::move(newItem);
    }
}

// Fisher–Yates from the end: for n = count down to 2, swap element n - 1 with a uniform k in [0, n).
// Draws from the game's shared random source, so a seeded run shuffles the same way every time.
template <std::ranges::random_access_range R> void Shuffle(R& range) {
    auto first = std::ranges::begin(range);
    for (auto n = static_cast<std::ptrdiff_t>(std::ranges::size(range)); n > 1; --n) {
        std::uniform_int_distribution<std::ptrdiff_t> pick(0, n - 1);
        const auto k = pick(Randomizer::GetEngine());
        std::ranges::iter_swap(first + k, first + (n - 1));
    }
}

// elementsCount distinct elements (fewer when the list is shorter) in random order; the list is unchanged.
template <typename T>
std::vector<T> GetRandomElements(const std::vector<T>& list, std::size_t elementsCount) {
    std::vector<T> pool = list;
    const std::size_t count = std::min(elementsCount, pool.size());
    // A partial Fisher–Yates from the front: the first count slots end up a uniform random selection.
    for (std::size_t i = 0; i < count; ++i) {
        std::uniform_int_distribution<std::size_t> pick(i, pool.size() - 1);
        std::swap(pool[i], pool[pick(Randomizer::GetEngine())]);
    }
    pool.resize(count);
    return pool;
}

// Sum of the elements at indices 0 to stopAtIndex inclusive, capped at the last index; 0 when stopAtIndex
// is negative or the array is empty.
int SumArrayValues(std::span<const int> array, int stopAtIndex);

} // namespace game::CollectionsExtensions
