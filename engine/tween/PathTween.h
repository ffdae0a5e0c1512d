#pragma once
// Moves an object along a Catmull-Rom path that starts where the object is when the tween starts
// and runs through the given waypoints, at constant speed (before easing).
#include "engine/core/GameObject.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::tween {

struct PathOptions {
    bool closed = false; // back to the starting point at the end
    int resolution = 10; // length samples per segment
    bool local = false;  // waypoints in the parent's space instead of world space
};

class PathTween final : public Tween {
public:
    static std::shared_ptr<PathTween> Create(GameObject& object, std::vector<Vec3> waypoints, float duration,
                                             PathOptions options = {});

    // The path once the tween has started (it begins at the object's position then).
    const Path* GetPath() const { return _path ? &*_path : nullptr; }

protected:
    double LoopDuration() const override { return _duration; }
    void Begin() override;
    void Render(double factor) override;
    void Rewind() override;

private:
    PathTween(GameObject& object, std::vector<Vec3> waypoints, double duration, PathOptions options);

    Handle<GameObject> _object;
    std::vector<Vec3> _waypoints;
    double _duration;
    PathOptions _options;
    std::optional<Path> _path;
};

} // namespace engine::tween
