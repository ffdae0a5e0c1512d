/*
 * Walks a spline by distance instead of by its own parameter. The constructor samples every
 * segment and stores the running length at each sample; PointAt searches that table, interpolates
 * inside the span it finds and evaluates the spline there. Speed is therefore even only to the
 * precision of the samples, and a higher resolution brings it closer.
 */
#include "engine/tween/Path.h"

#include <algorithm>
#include <stdexcept>

namespace engine::tween {

Path::Path(std::vector<Vec3> points, bool closed, int resolution)
    : _points(std::move(points)), _closed(closed), _resolution(resolution) {
    if (_points.size() < 2)
        throw std::invalid_argument("a path needs at least two points");
    if (resolution < 1)
        throw std::invalid_argument("a path's resolution must be at least 1");
    // Three open points at resolution 10 make 2 segments, 20 samples and 21 lengths. Sample 10 is
    // segment 0 at t = 1, and sample 11 is segment 1 at t = 0.1.
    const size_t samples = SegmentCount() * static_cast<size_t>(_resolution);
    _lengths.reserve(samples + 1);
    _lengths.push_back(0);
    Vec3 previous = _points.front();
    for (size_t i = 1; i <= samples; ++i) {
        const size_t segment = std::min((i - 1) / _resolution, SegmentCount() - 1);
        const double t = static_cast<double>(i - segment * _resolution) / _resolution;
        const Vec3 p = SegmentPoint(segment, t);
        _lengths.push_back(_lengths.back() + Vec3::Distance(previous, p));
        previous = p;
    }
}

Vec3 Path::ControlPoint(long index) const {
    const long n = static_cast<long>(_points.size());
    // The remainder of a negative index is negative in C++, hence the added n: with 4 points, -1
    // becomes 3.
    if (_closed)
        return _points[static_cast<size_t>(((index % n) + n) % n)];
    // Open ends: a phantom point mirrored through the end point keeps the end tangent natural.
    if (index < 0)
        return _points[0] + (_points[0] - _points[1]);
    if (index >= n)
        return _points[n - 1] + (_points[n - 1] - _points[n - 2]);
    return _points[static_cast<size_t>(index)];
}

// The curve passes through p1 and p2; p0 and p3 only shape the tangents, which neighbouring
// segments share, so the joins are smooth.
Vec3 Path::SegmentPoint(size_t segment, double t) const {
    const long i = static_cast<long>(segment);
    const Vec3 p0 = ControlPoint(i - 1), p1 = ControlPoint(i), p2 = ControlPoint(i + 1),
               p3 = ControlPoint(i + 2);
    const double t2 = t * t, t3 = t2 * t;
    auto axis = [&](float a, float b, float c, float d) {
        return static_cast<float>(
            0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3));
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)};
}

Vec3 Path::PointAt(double share) const {
    share = std::clamp(share, 0.0, 1.0);
    const double total = _lengths.back();
    if (total <= 0)
        return _points.front();
    // The end is answered before the search, which would find no greater length and leave no span
    // to read.
    if (share >= 1)
        return _closed ? _points.front() : _points.back();
    const double wanted = share * total;
    // The sample span holding that length, then the spline parameter inside it.
    const auto it = std::upper_bound(_lengths.begin(), _lengths.end(), wanted);
    // With lengths 0, 2, 6 and 3 wanted, the sample is 1 and within is 0.25; at resolution 10 that
    // is t = 0.125.
    const size_t sample = static_cast<size_t>(std::distance(_lengths.begin(), it)) - 1;
    const double spanLength = _lengths[sample + 1] - _lengths[sample];
    const double within = spanLength > 0 ? (wanted - _lengths[sample]) / spanLength : 0;
    const size_t segment = std::min(sample / _resolution, SegmentCount() - 1);
    const double t = (static_cast<double>(sample - segment * _resolution) + within) / _resolution;
    return SegmentPoint(segment, t);
}

} // namespace engine::tween
