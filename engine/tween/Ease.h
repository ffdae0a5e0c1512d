#pragma once
// Ease curves: map a tween's progress t in [0, 1] to an eased factor. The curves start at 0 and end
// at 1; the Back curves overshoot in between.
namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the default of every value tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// The eased factor at progress `t`; `t` is clamped to [0, 1].
double ApplyEase(Ease ease, double t);
const char* EaseName(Ease ease);

} // namespace engine::tween
