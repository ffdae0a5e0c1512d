/*
 * Create checks its arguments, sets the object as target and registers the tween with the current
 * world's manager. Begin then builds the curve on the first frame played, and Render places the
 * object on it for a given factor. Until Begin has run there is no path, and Render does nothing.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <stdexcept>

namespace engine::tween {

PathTween::PathTween(GameObject& object, std::vector<Vec3> waypoints, double duration, PathOptions options)
    : _object(&object), _waypoints(std::move(waypoints)), _duration(duration), _options(options) {}

std::shared_ptr<PathTween> PathTween::Create(GameObject& object, std::vector<Vec3> waypoints, float duration,
                                             PathOptions options) {
    if (waypoints.empty())
        throw std::invalid_argument("a path tween needs at least one waypoint");
    if (options.resolution < 1)
        throw std::invalid_argument("a path's resolution must be at least 1");
    // The negated test also rejects NaN, which `duration < 0` would let through.
    if (!(duration >= 0))
        throw std::invalid_argument("tween duration must be zero or positive");
    std::shared_ptr<PathTween> tween(new PathTween(object, std::move(waypoints), duration, options));
    tween->SetTarget(&object);
    Register(tween);
    return tween;
}

void PathTween::Begin() {
    GameObject* object = _object.Get();
    if (!object)
        return;
    std::vector<Vec3> points;
    points.reserve(_waypoints.size() + 1);
    // The start must be read in the same space as the waypoints, since it joins them on one curve.
    points.push_back(_options.local ? object->LocalPosition() : object->Position());
    points.insert(points.end(), _waypoints.begin(), _waypoints.end());
    _path.emplace(std::move(points), _options.closed, _options.resolution);
}

void PathTween::Render(double factor) {
    GameObject* object = _object.Get();
    if (!object || !_path)
        return;
    const Vec3 p = _path->PointAt(std::clamp(factor, 0.0, 1.0));
    if (_options.local)
        object->SetLocalPosition(p);
    else
        object->SetPosition(p);
}

void PathTween::Rewind() {
    if (Begun())
        Render(0);
}

} // namespace engine::tween
