#pragma once
// The singletons of one world: for each class, its registered instance and whether that instance was
// destroyed (then the class is refused until a new component of it wakes up). A world system, so the
// registry is found through its world and goes with it: a new world starts with no singleton at all,
// and worlds side by side never see each other's.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
class World;
}

namespace game {

class SingletonRegistry {
public:
    // What the registry knows of one class.
    struct Entry {
        engine::Handle<engine::Component> instance;
        // Compared in OnDestroy, where the handle may already read null.
        const engine::Component* registered = nullptr;
        bool applicationIsQuitting = false;
        // The component whose creation hook is looking itself up.
        const engine::Component* awakening = nullptr;
    };

    explicit SingletonRegistry(engine::World&) {}
    SingletonRegistry(const SingletonRegistry&) = delete;
    SingletonRegistry& operator=(const SingletonRegistry&) = delete;

    // The world's registry, made on first use.
    static SingletonRegistry& Of(engine::World& world);

    Entry& EntryOf(std::type_index type) { return _entries[type]; }
    // Null while the class was never looked up in this world.
    const Entry* Find(std::type_index type) const {
        auto it = _entries.find(type);
        return it == _entries.end() ? nullptr : &it->second;
    }
    // Re-entrant: adding the new component during a lookup runs its Awake, which looks up again.
    std::recursive_mutex& Lock() { return _lock; }

private:
    std::recursive_mutex _lock;
    std::unordered_map<std::type_index, Entry> _entries;
};

} // namespace game
