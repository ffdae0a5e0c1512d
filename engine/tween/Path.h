#pragma once
// A Catmull-Rom spline through points, walked at constant speed: PointAt(p) is the point at the
// share p of the whole length. An open path gets mirrored end tangents; a closed one returns to its
// first point. The length is measured on `resolution` samples per segment.
#include "engine/core/Math.h"

#include <vector>

namespace engine::tween {

class Path {
public:
    Path(std::vector<Vec3> points, bool closed = false, int resolution = 10);

    // The point at `share` (clamped to [0, 1]) of the length, measured along the curve.
    Vec3 PointAt(double share) const;
    // The spline itself: segment i runs from point i (t = 0) to point i + 1 (t = 1).
    Vec3 SegmentPoint(size_t segment, double t) const;
    size_t SegmentCount() const { return _closed ? _points.size() : _points.size() - 1; }
    float Length() const { return static_cast<float>(_lengths.back()); }
    const std::vector<Vec3>& Points() const { return _points; }
    bool Closed() const { return _closed; }

private:
    Vec3 ControlPoint(long index) const;

    std::vector<Vec3> _points;
    bool _closed;
    int _resolution;
    std::vector<double> _lengths; // running length at each sample, starting with 0
};

} // namespace engine::tween
