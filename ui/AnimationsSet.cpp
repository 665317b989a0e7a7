/*
 * Turns the slide and scale settings into tweens on one element and tells the caller how long to
 * wait for them. Each enabled part picks its start and end from the hidden and resting poses, sets
 * the start at once and tweens to the end. The set itself keeps no state, so the caller supplies
 * the resting pose and may collect the tweens in order to stop them later.
 */
#include "ui/AnimationsSet.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::UI {

float AnimationsSet::Animate(Engine::RectTransform* rect, Engine::Vector2 initialAnchoredPosition,
                             Engine::Vector3 initialScale, bool animateIn,
                             std::vector<Engine::Tween>* started) const {
    float wait = 0.0f;
    if (BaseAnimationSlide.Enabled) {
        const Engine::Vector2 hidden =
            initialAnchoredPosition + BaseAnimationSlide.HiddenElementOffset;
        const Engine::Vector2 from = animateIn ? hidden : initialAnchoredPosition;
        const Engine::Vector2 to = animateIn ? initialAnchoredPosition : hidden;
        if (rect) {
            // Placed at the start before the tween is made, so that the element already sits there
            // while a delay runs.
            rect->SetAnchoredPosition(from);
            Engine::Tween tween = Engine::Tweens::To(
                rect, [rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); }, to,
                BaseAnimationSlide.Duration);
            tween.SetEase(BaseAnimationSlide.Easing).SetDelay(BaseAnimationSlide.Delay);
            if (started) {
                started->push_back(tween);
            }
        }
        // Counted even without a rect, so the caller's timing does not depend on whether anything
        // could be moved.
        wait += BaseAnimationSlide.Duration + BaseAnimationSlide.Delay;
    }
    if (BaseAnimationScale.Enabled) {
        const Engine::Vector3 from = animateIn ? BaseAnimationScale.HiddenScale : initialScale;
        const Engine::Vector3 to = animateIn ? initialScale : BaseAnimationScale.HiddenScale;
        if (rect) {
            Engine::Transform& transform = rect->GetTransform();
            transform.SetLocalScale(from);
            // The tween changes the transform but is registered on the rect, so killing the rect's
            // tweens stops the scale along with the slide.
            Engine::Tween tween = Engine::Tweens::To(
                rect, [&transform] { return transform.LocalScale(); },
                [&transform](Engine::Vector3 s) { transform.SetLocalScale(s); }, to,
                BaseAnimationScale.Duration);
            tween.SetEase(BaseAnimationScale.Easing).SetDelay(BaseAnimationScale.Delay);
            if (started) {
                started->push_back(tween);
            }
        }
        // With both parts at the default 0.5 s and no delay, the result is 1.0 although both
        // tweens end at 0.5. The sum is never shorter than the longer part as long as durations
        // and delays are not negative.
        wait += BaseAnimationScale.Duration + BaseAnimationScale.Delay;
    }
    return wait;
}

}  // namespace Gameplay::UI
