#pragma once
// A scene object that is reused instead of destroyed. Copies of a template come from that template's
// pool; each copy goes back to it when its owner is done with it, when a match starts and when a scene
// is loaded.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

#include <stdexcept>

namespace game {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    // The pool this instance belongs to; null for an object made outside a pool.
    ObjectPool* Pool() const { return _pool.Get(); }
    void SetPool(ObjectPool* pool) { _pool = pool; }

    // A copy of the template from its pool, made when the pool has none to spare.
    template <class T> static T& GetPooledInstance(const engine::Prefab& poolTemplate);

    // Back to the pool (deactivated); an instance without a pool is destroyed instead.
    void ReturnToPool();
    // Called as the instance leaves its pool: activates it.
    virtual void ResetObject();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<ObjectPool> _pool;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game

#include "game/match/ObjectPool.h"

namespace game {

template <class T> T& PooledObject::GetPooledInstance(const engine::Prefab& poolTemplate) {
    PooledObject& instance = ObjectPool::GetPool(poolTemplate).GetObject();
    T* typed = dynamic_cast<T*>(&instance);
    if (!typed)
        throw std::logic_error("pooled template '" + poolTemplate.Name() + "' is not of the requested type");
    return *typed;
}

} // namespace game
