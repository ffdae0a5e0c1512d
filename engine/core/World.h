#pragma once
// The frame loop: owns the scene objects, runs the component hooks in order, loads scenes and
// destroys objects at the end of the frame. Steppable by hand with a given frame time.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in: the innermost world that is running a frame, building a scene,
    // running a component's hook or shutting down (a Scope); outside all of them, the newest world
    // still alive. So worlds can live side by side: each frame's code, its routines, tweens and
    // callbacks, and every hook read their own world (and its clock) without being told which.
    static World* Current();
    static World& Require();

    // Makes a world current while it lives; scopes nest, the innermost wins.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* _outer;
    };

    // ---- objects
    // Creates an active object under `parent` (null: a root of the active scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroyed at the end of the current frame, or of the next one when called between frames; until
    // then the object reads as destroyed. Never frees memory under a running hook.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // The object (a root) survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    std::vector<GameObject*> Roots() const;
    // An object by its name path from the roots ("Canvas/Menu/Play"), inactive ones included.
    GameObject* Find(std::string_view path) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : _roots) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : _roots)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    // Components created inside a batch get their creation hooks when the outermost batch ends, so a
    // tree is complete before any of its hooks runs (scene builders and prefabs use one).
    class CreationBatch {
    public:
        explicit CreationBatch(World& world);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        World& _world;
    };

    // ---- frames
    // Runs one frame of `deltaSeconds` real time.
    void Step(float deltaSeconds);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
    const Clock& GetClock() const { return _clock; }
    void SetTimeScale(float scale) { _clock.timeScale = scale; }
    bool InFrame() const { return _inFrame; }

    // ---- scenes
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    // Replaces the current scene: at the end of the frame, or at once when no frame is running.
    void LoadScene(int index);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);
    int ActiveSceneIndex() const { return _activeScene; }
    std::string ActiveSceneName() const;
    // Frames a background load takes to reach 0.9.
    void SetBackgroundLoadFrames(int frames) { _loadFrames = frames; }

    // ---- hooks for the systems of the layer (routines, tweens, web requests, input)
    Event<> OnPoll;        // after the clock advanced: outside services (finished web transfers) report
    Event<> OnFrameBegin;  // after OnPoll, before any Start (input)
    Event<> OnAfterUpdate; // after every Update (routines resume here)
    Event<> OnAfterLateUpdate;
    Event<> OnFrameEnd; // after destruction and scene switches
    // A component stopped being active in the hierarchy (its object was deactivated or destroyed).
    Event<Component*> OnComponentDeactivated;
    Event<Component*> OnComponentDestroyed;
    Event<int> OnSceneActivated;

    // The world's single instance of a system (routines, tweens, input...), built with `T(World&)` on
    // first use. Systems outlive every object: the world destroys its objects (running their
    // destruction hooks, which may still stop routines or tweens) first, then its systems, newest first.
    template <class T> T& GetSystem() {
        if (T* found = FindSystem<T>())
            return *found;
        // Built before it is listed, so a constructor may itself ask for other systems.
        SystemPtr instance(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T& ref = *static_cast<T*>(instance.get());
        _systems.push_back(SystemEntry{std::type_index(typeid(T)), std::move(instance)});
        return ref;
    }
    // The system if it was already created, else null.
    template <class T> T* FindSystem() const {
        for (auto& entry : _systems)
            if (entry.type == std::type_index(typeid(T)))
                return static_cast<T*>(entry.instance.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void Activated(Component* component);
    void RunAwake(Component* component);
    void RunEnable(Component* component);
    void RunDisable(Component* component, bool objectDeactivated);
    void DestroyTree(GameObject* object);
    void FlushDestroyQueue();
    void RunFrameHook(std::vector<Handle<Component>>& list, void (Component::*hook)(),
                      bool Component::*inherits, bool sweep);
    void ActivateScene(int index);
    void BuildScene(int index);
    std::vector<std::unique_ptr<GameObject>>& RootsList() { return _roots; }

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    Clock _clock;
    bool _inFrame = false;
    bool _shuttingDown = false;
    uint64_t _nextId = 0;
    int _batchDepth = 0;
    int _activeScene = -1;
    int _loadFrames = 3;
    int _pendingScene = -1;
    std::vector<std::unique_ptr<GameObject>> _roots;
    // The components the frame's Update and LateUpdate walks visit, in the order they were added; one
    // drops out once it has shown it has no such hook of its own, or is gone.
    std::vector<Handle<Component>> _updating;
    std::vector<Handle<Component>> _lateUpdating;
    // A component was destroyed since the last sweep of the walks' lists.
    bool _componentsGone = false;
    std::vector<Handle<Component>> _pendingAwake;
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<GameObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::map<int, SceneEntry> _scenes;
    std::vector<std::shared_ptr<SceneLoadOperation>> _loads;

    using SystemPtr = std::unique_ptr<void, void (*)(void*)>;
    struct SystemEntry {
        std::type_index type;
        SystemPtr instance;
    };
    std::vector<SystemEntry> _systems;
};

} // namespace engine
