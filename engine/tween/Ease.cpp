/*
 * Turns linear progress into an eased factor with one closed formula per curve. ApplyEase keeps no
 * state, so a tween can be evaluated at any progress in any order. The In curves start slowly, the
 * Out curves mirror them, and the InOut curves join two half-size copies at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {
constexpr double HALF_PI = 1.57079632679489661923;
constexpr double PI_D = 3.14159265358979323846;
// The usual overshoot of the Back curves (about 10 %).
constexpr double BACK = 1.70158;
// Each half of the in-out curve is scaled by 0.5, which would halve the overshoot too. The larger
// constant dips to about -0.2 before scaling, so about -0.1 remains.
constexpr double BACK_IN_OUT = BACK * 1.525;
} // namespace

double ApplyEase(Ease ease, double t) {
    // Past the end the formulas turn back: OutQuad at 1.5 would give 0.75.
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * HALF_PI);
    case Ease::OutSine:
        return std::sin(t * HALF_PI);
    case Ease::InOutSine:
        return -0.5 * (std::cos(PI_D * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const double u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InBack:
        // Negative early on: t = 0.5 gives about -0.088, so callers must accept factors outside
        // [0, 1].
        return t * t * ((BACK + 1) * t - BACK);
    case Ease::OutBack: {
        const double u = t - 1;
        return u * u * ((BACK + 1) * u + BACK) + 1;
    }
    case Ease::InOutBack: {
        if (t < 0.5) {
            const double u = 2 * t;
            return 0.5 * (u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT));
        }
        // Here u runs from -1 to 0, giving 0.5 at the join and 1 at the end.
        const double u = 2 * t - 2;
        return 0.5 * (u * u * ((BACK_IN_OUT + 1) * u + BACK_IN_OUT) + 2);
    }
    }
    // Reached only by a value that is no enumerator, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    }
    return "?";
}

} // namespace engine::tween
