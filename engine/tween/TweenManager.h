#pragma once
// The per-world system that plays tweens: once per frame, after every Update, each running tween
// advances by the frame's scaled time (or real time when it asks for it). Tweens created during
// that pass first move in the next frame.
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {
class World;
class Trackable;
} // namespace engine

namespace engine::tween {

class TweenManager {
public:
    explicit TweenManager(World& world);
    // Tweens still alive are dropped without callbacks: their targets are already gone.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of World::Current(); throws when no world is running.
    static TweenManager& Current();

    void Add(const std::shared_ptr<Tween>& tween);
    // Kills every tween (not inside a sequence) that animates `target`, sequences whose tweens animate
    // it included; answers how many were killed.
    int KillTweensOf(const Trackable* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Trackable* target) const;
    // Running or paused tweens, sequences counted once (not their inner tweens).
    size_t ActiveCount() const;

    // One frame of play; the world calls it.
    void Update(float scaledSeconds, float unscaledSeconds);

private:
    std::vector<std::shared_ptr<Tween>> Live() const;
    void Sweep();

    World& _world;
    std::vector<std::shared_ptr<Tween>> _tweens;
    Subscription _frame;
};

// KillTweensOf on the current world (0 when none is running).
int KillTweensOf(const Trackable* target, bool complete = false);

} // namespace engine::tween
