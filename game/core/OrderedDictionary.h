#pragma once
// A small dictionary that keeps its keys in the order they were first added. The profile's dictionaries
// (levels, wins per difficulty) are written in that order, so a loaded profile saves back unchanged.
// A few entries at most: lookups scan.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace game {

template <class K, class V> class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries)
            Set(key, value);
    }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    const V* Find(const K& key) const {
        const auto it =
            std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == _entries.end() ? nullptr : &it->second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    // Adds the key at the end, or replaces the value in place.
    void Set(const K& key, V value) {
        if (V* found = Find(key))
            *found = std::move(value);
        else
            _entries.emplace_back(key, std::move(value));
    }
    // Adds the key with `value` unless it is there; true when it was added.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key))
            return false;
        _entries.emplace_back(key, std::move(value));
        return true;
    }
    bool Remove(const K& key) {
        const auto it =
            std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == _entries.end())
            return false;
        _entries.erase(it);
        return true;
    }
    void Clear() { _entries.clear(); }

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const OrderedDictionary&) const = default;

private:
    std::vector<Entry> _entries;
};

} // namespace game
