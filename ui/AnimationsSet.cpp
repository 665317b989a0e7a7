#include "ui/AnimationsSet.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::UI {

float AnimationsSet::Animate(Engine::RectTransform* rect, Engine::Vector2 initialAnchoredPosition,
                             Engine::Vector3 initialScale, bool animateIn) const {
    float wait = 0.0f;
    if (rect && (BaseAnimationSlide.Enabled || BaseAnimationScale.Enabled)) {
        // A new pose animation takes over from one still running, so that an element shown
        // again while it leaves does not end where the older tween puts it.
        Engine::Tweens::Kill(rect);
    }
    if (BaseAnimationSlide.Enabled) {
        const Engine::Vector2 hidden = initialAnchoredPosition + BaseAnimationSlide.HiddenElementOffset;
        const Engine::Vector2 from = animateIn ? hidden : initialAnchoredPosition;
        const Engine::Vector2 to = animateIn ? initialAnchoredPosition : hidden;
        if (rect) {
            rect->SetAnchoredPosition(from);
            Engine::Tweens::To(
                rect, [rect] { return rect->AnchoredPosition(); },
                [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); }, to, BaseAnimationSlide.Duration)
                .SetEase(BaseAnimationSlide.Easing)
                .SetDelay(BaseAnimationSlide.Delay);
        }
        wait += BaseAnimationSlide.Duration + BaseAnimationSlide.Delay;
    }
    if (BaseAnimationScale.Enabled) {
        const Engine::Vector3 from = animateIn ? BaseAnimationScale.HiddenScale : initialScale;
        const Engine::Vector3 to = animateIn ? initialScale : BaseAnimationScale.HiddenScale;
        if (rect) {
            Engine::Transform& transform = rect->GetTransform();
            transform.SetLocalScale(from);
            Engine::Tweens::To(
                rect, [&transform] { return transform.LocalScale(); },
                [&transform](Engine::Vector3 s) { transform.SetLocalScale(s); }, to, BaseAnimationScale.Duration)
                .SetEase(BaseAnimationScale.Easing)
                .SetDelay(BaseAnimationScale.Delay);
        }
        wait += BaseAnimationScale.Duration + BaseAnimationScale.Delay;
    }
    return wait;
}

}  // namespace Gameplay::UI
