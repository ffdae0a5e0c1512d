#pragma once
// One registered instance per concrete class T in each world, reached from the world's code through
// T::Instance(): every manager, screen and window of the game derives from Singleton<T> with itself as T.
//
// The instances are the world's (SingletonRegistry, a world system): Instance() answers for the
// current world (engine::World::Current(): the one running the frame, the hook or the scene build that
// asks), so a new world starts with none and two worlds side by side each have their own. The lookup
// finds the first active component of class T in that world, or creates one on an object named
// "(singleton) T". Once the registered instance has been destroyed (at shut-down) the class refuses to
// create another in that world: Instance() logs a warning and answers null until a new component of
// the class wakes up, or Initialize() or ResetInstance() is called.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/ClassName.h"
#include "game/shell/SingletonRegistry.h"

#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    // The registered instance of the current world, found or created on demand; null after it was
    // destroyed, or when no world is running.
    static T* Instance() {
        engine::World* world = engine::World::Current();
        return world ? Instance(*world) : nullptr;
    }
    // The same, in a given world.
    static T* Instance(engine::World& world);
    // Clears the quitting flag, then finds or creates the instance (in the current world).
    static void Initialize() {
        if (engine::World* world = engine::World::Current()) {
            EntryIn(*world).applicationIsQuitting = false;
            Instance(*world);
        }
    }
    // Destroys the registered instance's object at once (when it is alive) and forgets it; in every case
    // clears the quitting flag (in the current world).
    static void ResetInstance();
    static bool ApplicationIsQuitting() {
        engine::World* world = engine::World::Current();
        const SingletonRegistry* registry = world ? world->FindSystem<SingletonRegistry>() : nullptr;
        const SingletonRegistry::Entry* entry = registry ? registry->Find(typeid(T)) : nullptr;
        return entry && entry->applicationIsQuitting;
    }

protected:
    // Registers this component, or destroys its object when another instance is already registered.
    void Awake() override;
    void OnDestroy() override;
    // This component lost to an instance registered before it; its object is being destroyed.
    bool IsDuplicate() const { return _duplicate; }

private:
    static SingletonRegistry::Entry& EntryIn(engine::World& world) {
        return SingletonRegistry::Of(world).EntryOf(typeid(T));
    }
    static T* Live(const SingletonRegistry::Entry& entry) {
        auto* t = static_cast<T*>(entry.instance.Get());
        return t && !t->GetGameObject().IsDestroyed() ? t : nullptr;
    }

    bool _duplicate = false;
};

template <class T> T* Singleton<T>::Instance(engine::World& world) {
    SingletonRegistry& registry = SingletonRegistry::Of(world);
    SingletonRegistry::Entry& entry = registry.EntryOf(typeid(T));
    if (entry.applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + ClassName<T>() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(registry.Lock());
    if (!Live(entry)) {
        std::vector<T*> found;
        for (T* t : world.FindObjectsOfType<T>(false))
            if (!t->GetGameObject().IsDestroyed())
                found.push_back(t);
        entry.instance = found.empty() ? nullptr : found.front();
        entry.registered = entry.instance.Get();
        if (found.size() > 1) {
            engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it.");
        } else if (found.empty()) {
            // Named before the component is added, so the nested lookup of its Awake already quotes the
            // final name.
            engine::GameObject& object = world.CreateObject("(singleton) " + ClassName<T>());
            T& created = object.AddComponent<T>();
            entry.instance = &created;
            entry.registered = &created;
        } else if (found.front() != entry.awakening) {
            // A component registering itself from its own creation hook is the normal start, not news.
            engine::Log::Info("[Singleton] Using instance already created: " +
                              found.front()->GetGameObject().Name());
        }
    }
    return static_cast<T*>(entry.instance.Get());
}

template <class T> void Singleton<T>::ResetInstance() {
    engine::World* world = engine::World::Current();
    if (!world)
        return;
    SingletonRegistry& registry = SingletonRegistry::Of(*world);
    SingletonRegistry::Entry& entry = registry.EntryOf(typeid(T));
    {
        std::lock_guard<std::recursive_mutex> guard(registry.Lock());
        if (T* t = Live(entry))
            world->DestroyImmediate(&t->GetGameObject());
        entry.instance.Reset();
        entry.registered = nullptr;
    }
    entry.applicationIsQuitting = false;
}

template <class T> void Singleton<T>::Awake() {
    SingletonRegistry::Entry& entry = EntryIn(GetWorld());
    entry.applicationIsQuitting = false;
    const engine::Component* outer = entry.awakening;
    entry.awakening = this;
    T* instance = Instance(GetWorld());
    entry.awakening = outer;
    if (instance != static_cast<T*>(this)) {
        _duplicate = true;
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    // Survival across scene loads belongs to whole trees: a singleton nested under a canvas goes with
    // its root, so only a root object is marked (nested ones would only log the engine's warning).
    if (!GetGameObject().Parent())
        GetWorld().DontDestroyOnLoad(&GetGameObject());
}

template <class T> void Singleton<T>::OnDestroy() {
    SingletonRegistry::Entry& entry = EntryIn(GetWorld());
    if (entry.registered == this)
        entry.applicationIsQuitting = true;
}

} // namespace game
