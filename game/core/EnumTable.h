#pragma once
// A small fixed dictionary keyed by an enumeration, usable at compile time. The game's static tables
// (difficulty to search depth, side to token, player kind to name) have two to four entries, so a linear
// scan is both the simplest and the fastest lookup.
#include "game/core/Enums.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace game {

template <Enums::GameEnum K, typename V, std::size_t N> class EnumTable {
public:
    using Entry = std::pair<K, V>;

    constexpr explicit EnumTable(std::array<Entry, N> entries) : _entries(entries) {}

    constexpr bool Contains(K key) const { return IndexOf(key) < N; }

    // Asking for a key without an entry is a programming error of the caller.
    constexpr const V& operator[](K key) const {
        const std::size_t index = IndexOf(key);
        if (index < N) {
            return _entries[index].second;
        }
        throw std::out_of_range("EnumTable -- no entry for " + std::string(Enums::GetTypeName<K>()) + "." +
                                std::string(Enums::GetEnumName(key)));
    }

    // The entry's value, or nullptr when the key has none.
    constexpr const V* Find(K key) const {
        const std::size_t index = IndexOf(key);
        return index < N ? &_entries[index].second : nullptr;
    }

    constexpr std::size_t size() const { return N; }
    constexpr auto begin() const { return _entries.begin(); }
    constexpr auto end() const { return _entries.end(); }

private:
    // Lookups go through an index rather than pointer tests so that they stay constant expressions
    // even in sanitizer builds, where g++ refuses to compare such addresses at compile time.
    constexpr std::size_t IndexOf(K key) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (_entries[i].first == key) {
                return i;
            }
        }
        return N;
    }

    std::array<Entry, N> _entries;
};

template <Enums::GameEnum K, typename V, std::size_t N>
EnumTable(std::array<std::pair<K, V>, N>) -> EnumTable<K, V, N>;

} // namespace game
