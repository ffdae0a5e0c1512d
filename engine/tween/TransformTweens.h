#pragma once
// Tweens of a scene object's transform. The object is the tween's target: destroying it ends the
// tween, and KillTweensOf(&object) finds it. Rotations are z angles in degrees and are not wrapped,
// so a relative rotation may turn past 360.
#include "engine/core/GameObject.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/ValueTween.h"

#include <memory>
#include <vector>

namespace engine::tween {

std::shared_ptr<ValueTween<Vec3>> Move(GameObject& object, Vec3 end, float duration);
std::shared_ptr<ValueTween<Vec3>> LocalMove(GameObject& object, Vec3 end, float duration);
// One axis of the world position; the other axes stay free for others to change.
std::shared_ptr<ValueTween<float>> MoveX(GameObject& object, float end, float duration);
std::shared_ptr<ValueTween<float>> MoveY(GameObject& object, float end, float duration);
std::shared_ptr<ValueTween<float>> Rotate(GameObject& object, float endDegrees, float duration);
std::shared_ptr<ValueTween<float>> LocalRotate(GameObject& object, float endDegrees, float duration);
std::shared_ptr<ValueTween<Vec3>> Scale(GameObject& object, Vec3 end, float duration);
// Uniform scaling: every axis to `end`.
std::shared_ptr<ValueTween<Vec3>> Scale(GameObject& object, float end, float duration);
// Along a path from the object's position through `waypoints` (world space unless options.local).
std::shared_ptr<PathTween> MovePath(GameObject& object, std::vector<Vec3> waypoints, float duration,
                                    PathOptions options = {});

} // namespace engine::tween
