#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Every live world, oldest first; the current one is the newest. Worlds may die in any order.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// The world of the innermost Scope, or null outside every scope.
World* entered = nullptr;
} // namespace

World::Scope::Scope(World& world) : _outer(entered) {
    entered = &world;
}

World::Scope::~Scope() {
    entered = _outer;
}

World::World() {
    LiveWorlds().push_back(this);
}

World::~World() {
    Scope scope(*this);
    _shuttingDown = true;
    // Destruction hooks still run on shut-down, so state is saved; newest roots last.
    while (!_roots.empty())
        DestroyImmediate(_roots.front().get());
    // Systems go after the objects whose hooks may still use them, newest first; each is unlisted
    // before it dies, so its destructor can still look up the older ones.
    while (!_systems.empty()) {
        SystemPtr last = std::move(_systems.back().instance);
        _systems.pop_back();
    }
    std::erase(LiveWorlds(), this);
}

World* World::Current() {
    if (entered)
        return entered;
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

World& World::Require() {
    if (World* w = Current())
        return *w;
    throw std::logic_error("no world is running");
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), ++_nextId));
    GameObject& obj = *owned;
    obj._parent = parent;
    if (parent) {
        if (&parent->GetWorld() != this)
            throw std::logic_error("parent belongs to another world");
        parent->_children.push_back(std::move(owned));
        obj._activeInHierarchy = parent->ActiveInHierarchy();
    } else {
        obj._scene = _activeScene;
        _roots.push_back(std::move(owned));
        obj._activeInHierarchy = true;
    }
    return obj;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots)
        out.push_back(r.get());
    return out;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->_parent) {
        // Survival is a property of a whole tree: a nested object goes with its scene's root.
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object->Path() +
                     "' stays in its scene");
        return;
    }
    object->_scene = -1;
}

// ---- lifecycle

void World::Register(Component* c) {
    _updating.emplace_back(c);
    _lateUpdating.emplace_back(c);
    if (!c->_gameObject->ActiveInHierarchy())
        return; // awoken on first activation
    if (_batchDepth > 0)
        _pendingAwake.emplace_back(c);
    else
        Activated(c);
}

void World::Activated(Component* c) {
    if (_batchDepth > 0) {
        _pendingAwake.emplace_back(c);
        return;
    }
    Handle<Component> h(c);
    if (c->_destroyed || !c->_gameObject->ActiveInHierarchy())
        return;
    if (!c->_awoken)
        RunAwake(c);
    if (h && c->IsActiveAndEnabled() && !c->_enabledCalled)
        RunEnable(c);
}

void World::RunAwake(Component* c) {
    Scope scope(*this);
    c->_awoken = true;
    c->Awake();
}

void World::RunEnable(Component* c) {
    Scope scope(*this);
    c->_enabledCalled = true;
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _startQueue.emplace_back(c);
    }
    c->OnEnable();
}

void World::RunDisable(Component* c, bool objectDeactivated) {
    Scope scope(*this);
    Handle<Component> h(c);
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    if (objectDeactivated && h)
        OnComponentDeactivated.Invoke(c);
}

World::CreationBatch::CreationBatch(World& world) : _world(world) {
    ++_world._batchDepth;
}

World::CreationBatch::~CreationBatch() {
    if (--_world._batchDepth > 0)
        return;
    // This batch's list is taken whole: a hook below that builds a tree in a batch of its own runs
    // that tree's hooks before it returns, without touching the rest of this list.
    auto pending = std::move(_world._pendingAwake);
    _world._pendingAwake.clear();
    for (auto& h : pending)
        if (auto* c = h.Get())
            _world.Activated(c);
}

// ---- destruction

void World::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    object->_pendingDestroy = true;
    _destroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyed)
        return;
    _destroyComponents.emplace_back(component);
}

// Runs the destruction hooks of a tree. A hook may destroy an ancestor at once, which frees this
// object mid-walk: every step re-checks that it is still alive. A tree whose walk is already under
// way further up the stack is walked again, so components it has not reached yet still get their
// hooks before the memory goes; components that ran theirs are skipped.
void World::DestroyTree(GameObject* object) {
    Handle<GameObject> self(object);
    object->_destroying = true;
    object->RecomputeActive(false); // disable hooks, routines stop
    if (!self)
        return;
    std::vector<Handle<Component>> components;
    for (auto& c : object->_components)
        components.emplace_back(c.get());
    for (auto& h : components) {
        Component* c = h.Get();
        if (!c || c->_destroyed)
            continue;
        c->_destroyed = true;
        if (c->_awoken)
            c->OnDestroy();
        if (h)
            OnComponentDestroyed.Invoke(c);
    }
    if (!self)
        return;
    std::vector<Handle<GameObject>> children;
    for (auto& c : object->_children)
        children.emplace_back(c.get());
    for (auto& h : children)
        if (auto* child = h.Get())
            DestroyTree(child);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || object->_destroying)
        return;
    _componentsGone = true;
    Scope scope(*this);
    Handle<GameObject> h(object);
    DestroyTree(object);
    if (!h)
        return; // freed by a hook that destroyed an ancestor
    auto& sib = object->Siblings();
    auto it = std::find_if(sib.begin(), sib.end(), [object](auto& p) { return p.get() == object; });
    if (it == sib.end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    sib.erase(it);
    owned.reset();
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->_destroyed)
        return;
    _componentsGone = true;
    Scope scope(*this);
    Handle<Component> h(c);
    RunDisable(c, true);
    if (!h)
        return;
    c->_destroyed = true;
    if (c->_awoken)
        c->OnDestroy();
    if (!h)
        return;
    OnComponentDestroyed.Invoke(c);
    if (!h)
        return;
    auto& list = c->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void World::FlushDestroyQueue() {
    // Destruction hooks may queue more; keep going until the queue is empty.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& h : components)
            if (auto* c = h.Get())
                DestroyImmediate(c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& h : objects)
            if (auto* o = h.Get())
                DestroyImmediate(o);
    }
}

// ---- frames

void World::Step(float dt) {
    if (_inFrame)
        throw std::logic_error("World::Step called from inside a frame");
    Scope scope(*this);
    _inFrame = true;
    _clock.unscaledDeltaTime = dt;
    _clock.deltaTime = dt * _clock.timeScale;
    _clock.time += _clock.deltaTime;
    _clock.unscaledTime += dt;
    ++_clock.frameCount;

    for (auto& op : _loads) {
        if (op->_framesLoaded < _loadFrames) {
            ++op->_framesLoaded;
            // Exactly 0.9 once loaded: callers compare against that value to allow activation.
            op->SetProgress(op->_framesLoaded == _loadFrames ? 0.9f
                                                             : 0.9f * static_cast<float>(op->_framesLoaded) /
                                                                   static_cast<float>(_loadFrames));
        }
    }

    // Outside services report here (the platform layer's web requests hook in), on the main thread,
    // before the frame's input and any behaviour of the frame.
    OnPoll.Invoke();
    OnFrameBegin.Invoke();

    auto starts = std::move(_startQueue);
    _startQueue.clear();
    for (auto& h : starts) {
        Component* c = h.Get();
        if (!c)
            continue;
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled())
            continue;
        c->_started = true;
        c->Start();
    }

    const bool swept = std::exchange(_componentsGone, false);
    RunFrameHook(_updating, &Component::Update, &Component::_inheritsUpdate, swept);
    OnAfterUpdate.Invoke();
    RunFrameHook(_lateUpdating, &Component::LateUpdate, &Component::_inheritsLateUpdate, swept);
    OnAfterLateUpdate.Invoke();

    FlushDestroyQueue();
    if (_pendingScene >= 0)
        ActivateScene(std::exchange(_pendingScene, -1));
    for (auto it = _loads.begin(); it != _loads.end(); ++it) {
        auto op = *it;
        if (op->_framesLoaded >= _loadFrames && op->_allowActivation) {
            _loads.erase(it);
            ActivateScene(op->_sceneIndex);
            op->Complete();
            break; // one scene switch per frame
        }
    }
    // Objects a fresh scene destroyed in its own Awake (a duplicate manager) go before they Start.
    FlushDestroyQueue();
    _inFrame = false;
    OnFrameEnd.Invoke();
}

// Runs `hook` on every started, active component of `list` that was in it when the walk began (one added
// by a hook waits for the next frame). The list is swept after the walk when a component in it turned out
// to have no hook of its own, or when components were destroyed.
void World::RunFrameHook(std::vector<Handle<Component>>& list, void (Component::*hook)(),
                         bool Component::*inherits, bool sweep) {
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i].Get();
        if (!c || !c->_started || !c->IsActiveAndEnabled())
            continue;
        (c->*hook)();
        // The hook may have destroyed its own component.
        if (Component* after = list[i].Get(); after && after->*inherits)
            sweep = true;
    }
    if (sweep)
        std::erase_if(list, [inherits](const Handle<Component>& h) {
            const Component* c = h.Get();
            return !c || c->*inherits;
        });
}

void World::StepSeconds(float seconds, float frameSeconds) {
    if (frameSeconds <= 0)
        throw std::invalid_argument("frame time must be positive");
    double elapsed = 0;
    while (elapsed + 1e-6 < seconds) {
        Step(frameSeconds);
        elapsed += frameSeconds;
    }
}

// ---- scenes

void World::RegisterScene(int index, std::string name, SceneBuilder builder) {
    _scenes[index] = SceneEntry{std::move(name), std::move(builder)};
}

std::string World::ActiveSceneName() const {
    auto it = _scenes.find(_activeScene);
    return it == _scenes.end() ? std::string{} : it->second.name;
}

void World::LoadScene(int index) {
    if (!_scenes.count(index))
        throw std::out_of_range("no scene with index " + std::to_string(index));
    if (_inFrame)
        _pendingScene = index;
    else
        ActivateScene(index);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int index) {
    if (!_scenes.count(index))
        throw std::out_of_range("no scene with index " + std::to_string(index));
    auto op = std::make_shared<SceneLoadOperation>(index);
    _loads.push_back(op);
    return op;
}

void World::ActivateScene(int index) {
    Scope scope(*this);
    std::vector<Handle<GameObject>> old;
    for (auto& r : _roots)
        if (r->_scene != -1)
            old.emplace_back(r.get());
    for (auto& h : old)
        if (auto* o = h.Get())
            DestroyImmediate(o);
    _activeScene = index;
    BuildScene(index);
    OnSceneActivated.Invoke(index);
}

void World::BuildScene(int index) {
    CreationBatch batch(*this);
    _scenes.at(index).builder(*this);
}

// ---- prefabs and time

GameObject& Prefab::Instantiate(GameObject* parent) const {
    if (!_builder)
        throw std::logic_error("instantiating an empty prefab");
    World& world = parent ? parent->GetWorld() : World::Require();
    World::CreationBatch batch(world);
    GameObject& root = world.CreateObject(_name, parent);
    _builder(root);
    return root;
}

GameObject& Prefab::Instantiate(Vec3 position, float rotation, GameObject* parent) const {
    if (!_builder)
        throw std::logic_error("instantiating an empty prefab");
    World& world = parent ? parent->GetWorld() : World::Require();
    World::CreationBatch batch(world);
    GameObject& root = world.CreateObject(_name, parent);
    root.SetPosition(position);
    root.SetRotation(rotation);
    _builder(root);
    return root;
}

float Time::DeltaTime() {
    return World::Current() ? World::Current()->GetClock().deltaTime : 0.0f;
}
float Time::UnscaledDeltaTime() {
    return World::Current() ? World::Current()->GetClock().unscaledDeltaTime : 0.0f;
}
double Time::TimeSinceStart() {
    return World::Current() ? World::Current()->GetClock().time : 0.0;
}
double Time::UnscaledTime() {
    return World::Current() ? World::Current()->GetClock().unscaledTime : 0.0;
}
long Time::FrameCount() {
    return World::Current() ? World::Current()->GetClock().frameCount : 0;
}
float Time::TimeScale() {
    return World::Current() ? World::Current()->GetClock().timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (World::Current())
        World::Current()->SetTimeScale(scale);
}

} // namespace engine
