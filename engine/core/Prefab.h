#pragma once
// A template object: a function that builds a fresh object tree. Every "copy of a template" is one
// Instantiate call; creation hooks run once the whole tree is built.
#include "engine/core/GameObject.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    bool IsValid() const { return static_cast<bool>(_builder); }
    const std::string& Name() const { return _name; }

    // Builds a copy under `parent` (null: a root of the active scene).
    GameObject& Instantiate(GameObject* parent = nullptr) const;
    GameObject& Instantiate(Vec3 position, float rotation, GameObject* parent = nullptr) const;
    template <class T> T& Instantiate(GameObject* parent = nullptr) const {
        GameObject& root = Instantiate(parent);
        T* t = root.GetComponent<T>();
        if (!t) throw std::logic_error("prefab '" + _name + "' has no component of the requested type");
        return *t;
    }

private:
    std::string _name;
    Builder _builder;
};

} // namespace engine
