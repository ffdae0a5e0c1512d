#pragma once
// A behaviour attached to a GameObject. The world calls its hooks in this order (engine/README.md):
// Awake once when its object first becomes active in the hierarchy; OnEnable each time it becomes
// active and enabled; Start once before its first Update; Update and LateUpdate every frame while
// active and enabled; OnDisable when it stops being active and enabled; OnDestroy when destroyed
// (only if it was awoken).
#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class World;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy (and not being destroyed).
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    // Its destruction hooks have run or are running.
    bool IsDestroyed() const { return _destroyed; }

    // Shortcuts to the owning object's lookups.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Every frame, Update then LateUpdate. A class without its own keeps these: the first call tells the
    // world, which then leaves the component out of that walk for good.
    virtual void Update() { _inheritsUpdate = true; }
    virtual void LateUpdate() { _inheritsLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
    bool _startQueued = false;
    bool _inheritsUpdate = false;
    bool _inheritsLateUpdate = false;
};

} // namespace engine
