// The tween engine: eased changes of one property over seconds, and punches. Every tween
// has a target object; it dies with it, silently, and `Kill(target)` stops all of the
// target's tweens. Tweens step once per frame in the frame loop's tween stage, on game time.
//   Tweens::Scale(item->GetTransform(), Vector3::One(), 0.15f).SetEase(Ease::InOutBounce);
//   Tweens::To(image, [image] { return image->Alpha(); }, [image](float a) { ... }, 1.0f, 0.15f);
// Transform shortcuts target the transform's object.
#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

class Tweens {
public:
    // Any value through a getter and a setter, from the value read at the start to `end`.
    static Tween To(Object* target, std::function<float()> getter,
                    std::function<void(float)> setter, float end, float duration);
    static Tween To(Object* target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(Object* target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(Object* target, std::function<Color()> getter,
                    std::function<void(Color)> setter, Color end, float duration);

    // Swings the value away from its start by `amplitude` and back, `vibrato` times with a
    // shrinking reach, ending exactly at the start. `elasticity` (clamped to [0, 1]) scales
    // the swings past the start: 0 never crosses it, 1 crosses it as far as it swings out.
    static Tween Punch(Object* target, std::function<Vector3()> getter,
                       std::function<void(Vector3)> setter, Vector3 amplitude, float duration,
                       int vibrato = 10, float elasticity = 1.0f);

    // World position, local position, world x, local scale.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween MoveLocal(Transform& transform, Vector3 end, float duration);
    static Tween MoveX(Transform& transform, float x, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    // World rotation about z to `degrees`, the shortest way round (350 to 10 passes 0).
    static Tween RotateZ(Transform& transform, float degrees, float duration);
    // Punches of the local scale, the local position and the local rotation (Euler degrees).
    static Tween PunchScale(Transform& transform, Vector3 amplitude, float duration,
                            int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchPosition(Transform& transform, Vector3 amplitude, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Transform& transform, Vector3 degrees, float duration,
                               int vibrato = 10, float elasticity = 1.0f);

    // Stops every tween of the target (with `complete`: each jumps to its end and completes,
    // in the order they were made); returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens waiting or playing, on every target.
    static int ActiveCount();
};

}  // namespace Engine
