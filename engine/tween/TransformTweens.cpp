/*
 * Builds tweens of an object's position, rotation and scale, most of them from a getter and a
 * setter lambda. Each lambda holds its own copy of the handle, so it does not rely on the caller's
 * reference when it runs later. The getter and setter of a pair must use the same space and
 * component, or the tween would start from a value that does not fit what it writes.
 */
#include "engine/tween/TransformTweens.h"

namespace engine::tween {

namespace {
// Setters go through a handle, so a tween never writes to an object that is gone.
Handle<GameObject> Track(GameObject& object) {
    return Handle<GameObject>(&object);
}
} // namespace

std::shared_ptr<ValueTween<Vec3>> Move(GameObject& object, Vec3 end, float duration) {
    auto h = Track(object);
    // Both lambdas use world space, so the end stays a world point even if a parent moves
    // meanwhile.
    return To<Vec3>(
        &object, [h] { return h ? h->Position() : Vec3{}; },
        [h](Vec3 p) {
            if (h)
                h->SetPosition(p);
        },
        end, duration);
}

std::shared_ptr<ValueTween<Vec3>> LocalMove(GameObject& object, Vec3 end, float duration) {
    auto h = Track(object);
    return To<Vec3>(
        &object, [h] { return h ? h->LocalPosition() : Vec3{}; },
        [h](Vec3 p) {
            if (h)
                h->SetLocalPosition(p);
        },
        end, duration);
}

std::shared_ptr<ValueTween<float>> MoveX(GameObject& object, float end, float duration) {
    auto h = Track(object);
    return To<float>(
        &object, [h] { return h ? h->Position().x : 0.0f; },
        [h](float x) {
            if (!h)
                return;
            // The position is read again on each write so that only x changes: at (1, 2, 3), an x
            // of 5 gives (5, 2, 3), with y and z as other code last left them.
            Vec3 p = h->Position();
            p.x = x;
            h->SetPosition(p);
        },
        end, duration);
}

std::shared_ptr<ValueTween<float>> MoveY(GameObject& object, float end, float duration) {
    auto h = Track(object);
    return To<float>(
        &object, [h] { return h ? h->Position().y : 0.0f; },
        [h](float y) {
            if (!h)
                return;
            // Read anew as in MoveX, so that a MoveX and a MoveY can run on one object together.
            Vec3 p = h->Position();
            p.y = y;
            h->SetPosition(p);
        },
        end, duration);
}

std::shared_ptr<ValueTween<float>> Rotate(GameObject& object, float endDegrees, float duration) {
    auto h = Track(object);
    return To<float>(
        &object, [h] { return h ? h->Rotation() : 0.0f; },
        [h](float r) {
            if (h)
                h->SetRotation(r);
        },
        endDegrees, duration);
}

std::shared_ptr<ValueTween<float>> LocalRotate(GameObject& object, float endDegrees, float duration) {
    auto h = Track(object);
    return To<float>(
        &object, [h] { return h ? h->LocalRotation() : 0.0f; },
        [h](float r) {
            if (h)
                h->SetLocalRotation(r);
        },
        endDegrees, duration);
}

std::shared_ptr<ValueTween<Vec3>> Scale(GameObject& object, Vec3 end, float duration) {
    auto h = Track(object);
    // Works on the local scale, and falls back to one instead of zero when the object is gone.
    return To<Vec3>(
        &object, [h] { return h ? h->LocalScale() : Vec3::One(); },
        [h](Vec3 s) {
            if (h)
                h->SetLocalScale(s);
        },
        end, duration);
}

std::shared_ptr<ValueTween<Vec3>> Scale(GameObject& object, float end, float duration) {
    return Scale(object, Vec3{end, end, end}, duration);
}

std::shared_ptr<PathTween> MovePath(GameObject& object, std::vector<Vec3> waypoints, float duration,
                                    PathOptions options) {
    // Create throws for an empty waypoint list, a resolution below 1 or a negative duration.
    return PathTween::Create(object, std::move(waypoints), duration, options);
}

} // namespace engine::tween
