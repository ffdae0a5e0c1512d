#pragma once
// The spare copies of one template. The pool object survives scene loads and holds its instances as
// children, so they live for the whole run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"

#include <string>
#include <vector>

namespace game {

class PooledObject;

class ObjectPool : public engine::Component {
public:
    // The template's pool in the current world, made on first use: an object named after the template
    // with " Pool" appended.
    static ObjectPool& GetPool(const engine::Prefab& poolTemplate);

    // A spare instance (the last one returned), or a new copy when there is none; activated.
    PooledObject& GetObject();
    // Deactivates the instance and keeps it for reuse; an instance returned twice is kept once.
    void AddObject(PooledObject& object);

    const engine::Prefab& Template() const { return _template; }
    std::size_t AvailableCount() const { return _availableObjects.size(); }
    // Every copy this pool has made.
    int CreatedCount() const { return _createdCount; }

private:
    engine::Prefab _template;
    std::vector<engine::Handle<PooledObject>> _availableObjects;
    int _createdCount = 0;
};

} // namespace game
