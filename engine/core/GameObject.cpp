/*
 * Keeps a tree of scene objects in which each parent owns its children and the world's root list
 * owns the rest. Moving an object transfers that ownership between lists, and Siblings() finds the
 * right list from the current _parent. Active state is cached per object and pushed down the tree
 * by RecomputeActive, which also has the world run component hooks. World transforms are not
 * cached: they are worked out on each call by recursing through the parents.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * DEG2RAD;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Lets a zero scale axis yield 0 instead of infinity or NaN, which would otherwise spread into
// stored transforms.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
} // namespace

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : _world(&world), _name(std::move(name)), _id(id) {}

GameObject::~GameObject() {
    // Children and components go with their owner; their handles expire as they are freed.
    _children.clear();
    _components.clear();
}

// Under an inactive parent only the flag changes: RecomputeActive finds the effective state still
// false and runs no hooks.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RecomputeActive(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::RecomputeActive(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_destroying;
    // Descendants depend on this object only through this value, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Hooks can destroy objects or edit these lists, so the loops below walk snapshots of handles
    // rather than the live vectors.
    Handle<GameObject> self(this);
    std::vector<Handle<Component>> components;
    for (auto& c : _components) components.emplace_back(c.get());
    std::vector<Handle<GameObject>> children;
    for (auto& c : _children) children.emplace_back(c.get());
    if (now) {
        for (auto& h : components)
            if (auto* c = h.Get()) _world->Activated(c);
    } else {
        for (auto& h : components)
            if (auto* c = h.Get()) _world->RunDisable(c, true);
    }
    // A hook above may have changed this object's state again; children follow what holds now.
    if (!self) return;
    // A child that a hook moved elsewhere is skipped, since SetParent has already recomputed it
    // under its new parent.
    for (auto& h : children)
        if (auto* child = h.Get())
            if (child->_parent == this) child->RecomputeActive(_activeInHierarchy);
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (auto& c : _children) c->SetLayerRecursively(layer);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return _parent ? _parent->_children : _world->RootsList();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the upward walks, such as SceneIndex, run forever.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::logic_error("cannot parent '" + _name + "' under its own descendant");
    if (parent && &parent->GetWorld() != _world) throw std::logic_error("cannot parent across worlds");
    // World values and scene must be read before the move, because all of them are derived through
    // the old _parent.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const int scene = SceneIndex();

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase; erasing a filled slot would delete this object in
    // the middle of its own method.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    // From here Siblings() means the new list, so the old one had to be fetched above.
    _parent = parent;
    Siblings().push_back(std::move(owned));
    if (!parent) _scene = scene;

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // The local scale is the ratio of world scales: 2 under a parent of 4 becomes 0.5. A zero
        // parent axis gives 0, so that axis cannot be preserved.
        _localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
    RecomputeActive(_parent ? _parent->_activeInHierarchy : true);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

int GameObject::SiblingIndex() const {
    auto& sib = const_cast<GameObject*>(this)->Siblings();
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& sib = Siblings();
    const int current = SiblingIndex();
    // The index is the final position, counted after removal. Moving A to 2 in [A, B, C, D] first
    // leaves [B, C, D], then gives [B, C, A, D]. Values out of range go to the nearest end.
    const int target = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (current < 0 || current == target) return;
    std::unique_ptr<GameObject> owned = std::move(sib[current]);
    sib.erase(sib.begin() + current);
    sib.insert(sib.begin() + target, std::move(owned));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

namespace {
// Matches one path segment per call: "a/b/c" looks for "a" here and "b/c" among its children. When
// names repeat, a branch that lacks the rest of the path is abandoned and the next candidate with
// the same name is tried.
GameObject* FindIn(const std::vector<GameObject*>& candidates, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    const std::string_view rest = last ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || (!last && rest.empty())) return nullptr; // "a//b", "a/"
    for (GameObject* c : candidates) {
        if (c->Name() != head) continue;
        if (last) return c;
        if (auto* found = FindIn(c->Children(), rest)) return found;
    }
    return nullptr;
}
} // namespace

// The search starts at the children, so the path must not include this object's own name.
GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindIn(Children(), path);
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return FindIn(Roots(), path);
}

std::string GameObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = _parent; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

// Only the root's _scene counts. A child's own value may be stale, which is why SetParent writes
// it when an object becomes a root.
int GameObject::SceneIndex() const {
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

// Scale, then rotation, then translation, one level at a time. With scale 2, rotation 90 and
// position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 GameObject::TransformPoint(Vec3 p) const {
    Vec3 q{p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
    q = Rotate(q, _localRotation) + _localPosition;
    return _parent ? _parent->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, outermost parent first. A point on an axis scaled to
// zero cannot be recovered and comes back as 0.
Vec3 GameObject::InverseTransformPoint(Vec3 w) const {
    Vec3 q = _parent ? _parent->InverseTransformPoint(w) : w;
    q = Rotate(q - _localPosition, -_localRotation);
    return {SafeDiv(q.x, _localScale.x), SafeDiv(q.y, _localScale.y), SafeDiv(q.z, _localScale.z)};
}

Vec3 GameObject::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
void GameObject::SetPosition(Vec3 w) { _localPosition = _parent ? _parent->InverseTransformPoint(w) : w; }
// Angles are summed without wrapping, so 270 under 180 reads as 450.
float GameObject::Rotation() const { return _localRotation + (_parent ? _parent->Rotation() : 0.0f); }
void GameObject::SetRotation(float d) { _localRotation = d - (_parent ? _parent->Rotation() : 0.0f); }
// Multiplies scales axis by axis and ignores rotation between levels, so it is only approximate
// when a rotated child sits under a non-uniform scale.
Vec3 GameObject::LossyScale() const {
    if (!_parent) return _localScale;
    const Vec3 p = _parent->LossyScale();
    return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before Register, so the component can already reach its object and world
    // from there.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _world->Register(c);
}

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
    return !_destroyed && _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before any hook runs, so a hook sees the new value.
    _enabled = enabled;
    // A component that is not yet awake, or whose object is inactive, only remembers the flag.
    if (_destroyed || !_awoken || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        _gameObject->GetWorld().RunEnable(this);
    else
        _gameObject->GetWorld().RunDisable(this, false);
}

} // namespace engine
