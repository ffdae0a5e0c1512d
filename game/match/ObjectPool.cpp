/*
 * Keeps one pool object per template name and hands out its spare copies before making new ones.
 * GetPool finds or creates the pool, GetObject takes the last spare from the list or instantiates
 * the template, and AddObject deactivates a copy and lists it again. The list holds spares only; a
 * copy in use is known to its owner and through its own link back to the pool.
 */
#include "game/match/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/match/PooledObject.h"

#include <algorithm>
#include <stdexcept>

namespace game {

ObjectPool& ObjectPool::GetPool(const engine::Prefab& poolTemplate) {
    engine::World* world = engine::World::Current();
    if (!world)
        throw std::logic_error("ObjectPool -- no world is running");
    // Pools are told apart by this name alone, so two templates with the same name share the pool
    // made for the first.
    const std::string name = poolTemplate.Name() + " Pool";
    for (ObjectPool* pool : world->FindObjectsOfType<ObjectPool>(true))
        if (!pool->GetGameObject().IsDestroyed() && pool->GetGameObject().Name() == name)
            return *pool;
    engine::GameObject& object = world->CreateObject(name);
    world->DontDestroyOnLoad(&object);
    ObjectPool& pool = object.AddComponent<ObjectPool>();
    pool._template = poolTemplate;
    return pool;
}

PooledObject& ObjectPool::GetObject() {
    PooledObject* instance = nullptr;
    // A handle whose object is gone gives null; such entries are dropped until a live spare turns
    // up or the list is empty. With a live copy followed by two dead ones, three entries are
    // popped and the live copy is reused.
    while (!instance && !_availableObjects.empty()) {
        instance = _availableObjects.back().Get();
        _availableObjects.pop_back();
    }
    if (!instance) {
        engine::GameObject& copy = _template.Instantiate(&GetGameObject());
        instance = copy.GetComponent<PooledObject>();
        if (!instance)
            throw std::logic_error("ObjectPool -- template '" + _template.Name() + "' has no PooledObject");
        // Without this link ReturnToPool would destroy the copy instead of listing it.
        instance->SetPool(this);
        ++_createdCount;
    }
    instance->ResetObject();
    return *instance;
}

void ObjectPool::AddObject(PooledObject& object) {
    object.GetGameObject().SetActive(false);
    // A spare keeps its subscriptions, so a match start returns it again while it is already
    // listed. Listing it twice would let GetObject hand the same instance to two owners.
    const bool listed = std::any_of(_availableObjects.begin(), _availableObjects.end(),
                                    [&](const auto& handle) { return handle.Get() == &object; });
    if (!listed)
        _availableObjects.push_back(&object);
}

} // namespace game
