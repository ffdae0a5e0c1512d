#pragma once
// One registered instance per concrete class T, reached from anywhere through T::Instance(): every
// manager, screen and window of the game derives from Singleton<T> with itself as T.
//
// The lookup finds the first active component of class T in the current world, or creates one on an
// object named "(singleton) T". Once the registered instance has been destroyed (at shut-down) the class
// refuses to create another: Instance() logs a warning and answers null until a new component of the
// class wakes up, or Initialize() or ResetInstance() is called.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/ClassName.h"

#include <mutex>
#include <string>
#include <vector>

namespace game {

// Every Singleton<T> class that has been used is listed here, so a harness that starts a fresh world
// can put all of them back to unregistered (the static state outlives worlds).
class SingletonRegistry {
public:
    SingletonRegistry() = delete;
    // ResetInstance() of every class used so far.
    static void ResetAll();
    static void Add(void (*reset)());
};

template <class T> class Singleton : public engine::Component {
public:
    // The registered instance, found or created on demand; null after it was destroyed, or when no
    // world is running.
    static T* Instance();
    // Clears the quitting flag, then finds or creates the instance.
    static void Initialize() {
        _applicationIsQuitting = false;
        Instance();
    }
    // Destroys the registered instance's object at once (when it is alive) and forgets it; in every case
    // clears the quitting flag.
    static void ResetInstance();
    static bool ApplicationIsQuitting() { return _applicationIsQuitting; }

protected:
    // Registers this component, or destroys its object when another instance is already registered.
    void Awake() override;
    void OnDestroy() override;
    // This component lost to an instance registered before it; its object is being destroyed.
    bool IsDuplicate() const { return _duplicate; }

private:
    static bool IsLive() {
        T* t = _instance.Get();
        return t && !t->GetGameObject().IsDestroyed();
    }
    static void EnsureRegistered() {
        static const bool registered = (SingletonRegistry::Add(&Singleton::ResetInstance), true);
        (void)registered;
    }

    // Re-entrant: adding the new component during a lookup runs its Awake, which looks up again.
    static inline std::recursive_mutex _lock;
    static inline engine::Handle<T> _instance;
    // Compared in OnDestroy, where the handle may already read null.
    static inline const engine::Component* _registered = nullptr;
    static inline bool _applicationIsQuitting = false;
    // The component whose creation hook is looking itself up.
    static inline const T* _awakening = nullptr;

    bool _duplicate = false;
};

template <class T> T* Singleton<T>::Instance() {
    EnsureRegistered();
    if (_applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + ClassName<T>() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!IsLive()) {
        engine::World* world = engine::World::Current();
        if (!world) {
            _instance.Reset();
            _registered = nullptr;
            return nullptr;
        }
        std::vector<T*> found;
        for (T* t : world->FindObjectsOfType<T>(false))
            if (!t->GetGameObject().IsDestroyed())
                found.push_back(t);
        _instance = found.empty() ? nullptr : found.front();
        _registered = _instance.Get();
        if (found.size() > 1) {
            engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it.");
        } else if (found.empty()) {
            // Named before the component is added, so the nested lookup of its Awake already quotes the
            // final name.
            engine::GameObject& object = world->CreateObject("(singleton) " + ClassName<T>());
            T& created = object.AddComponent<T>();
            _instance = &created;
            _registered = &created;
        } else if (found.front() != _awakening) {
            // A component registering itself from its own creation hook is the normal start, not news.
            engine::Log::Info("[Singleton] Using instance already created: " +
                              found.front()->GetGameObject().Name());
        }
    }
    return _instance.Get();
}

template <class T> void Singleton<T>::ResetInstance() {
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (T* t = _instance.Get(); t && !t->GetGameObject().IsDestroyed()) {
            engine::GameObject& object = t->GetGameObject();
            object.GetWorld().DestroyImmediate(&object);
        }
        _instance.Reset();
        _registered = nullptr;
    }
    _applicationIsQuitting = false;
}

template <class T> void Singleton<T>::Awake() {
    _applicationIsQuitting = false;
    const T* outer = _awakening;
    _awakening = static_cast<T*>(this);
    T* instance = Instance();
    _awakening = outer;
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
    if (_registered == this)
        _applicationIsQuitting = true;
}

} // namespace game
