/*
 * Moves a screen element through its states: animating in, idle, animating out and hidden. The
 * resting pose is captured once and is what the pose animations, the idle animation and its stop
 * all work from. AnimateIn and AnimateOut start pose tweens, wait for the time AnimationsSet
 * returns and then set the final state, which the canvas polls. A version counter lets the latest
 * of these calls win, while idle motion runs on the element's own routines or on tweens bound to
 * its rect.
 */
#include "ui/UIElement.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "ui/UIConditionalInitialTransform.h"
#include "ui/UIMasterCanvas.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(UIElement);

Engine::RectTransform* UIElement::Rect() {
    // Looked up on first use and kept; while none has been found, each call looks again.
    if (!_rectTransform) {
        _rectTransform = Engine::RectTransform::Of(GetGameObject());
    }
    return _rectTransform.Get();
}

void UIElement::OnEnable() {
    CaptureInitialTransform();
}

void UIElement::OnDisable() {
    // Routines end with the object; the idle animation is stopped with them, so that it
    // starts again the next time the element comes to rest.
    StopIdleAnimation();
    StopAllRoutines();
}

void UIElement::CaptureInitialTransform() {
    // Captured a single time: on a later enable the element may stand at a hidden or half-animated
    // pose, which must not become its resting place.
    if (_initialTransformInitialized) {
        return;
    }
    _initialTransformInitialized = true;
    // A matching conditional has already moved the object, and its values become the resting pose
    // directly.
    if (const auto* conditional = UIConditionalInitialTransform::Apply(*GetGameObject())) {
        InitialAnchoredPosition = conditional->InitialAnchoredPosition;
        InitialScale = conditional->InitialScale;
        return;
    }
    Engine::RectTransform* rect = Rect();
    InitialAnchoredPosition = rect ? rect->AnchoredPosition() : Engine::Vector2{};
    InitialScale = GetTransform().LocalScale();
}

Engine::Routine UIElement::AnimateIn() {
    return AnimateInRoutine(this);
}
Engine::Routine UIElement::AnimateOut() {
    return AnimateOutRoutine(this);
}

float UIElement::AnimatePose(const AnimationsSet& set, bool animateIn) {
    // A new pose animation takes over from one still running (shown again while leaving),
    // so that the older tweens cannot carry the element off its new end pose.
    for (Engine::Tween& tween : _poseTweens) {
        // Kills just the tweens this element started for its pose, not everything bound to the
        // rect.
        tween.Kill();
    }
    _poseTweens.clear();
    return set.Animate(Rect(), InitialAnchoredPosition, InitialScale, animateIn, &_poseTweens);
}

// The canvas hosts these, so the element may be destroyed while one waits: it is reached
// through a reference that reads empty then.
Engine::Routine UIElement::AnimateInRoutine(Engine::Ref<UIElement> self) {
    // Each in or out call takes a new number. If a show takes 1 and a hide takes 2 while the show
    // waits, the show wakes, finds 2 and leaves without setting Idle over the hide's state.
    const unsigned version = ++self->_animationVersion;
    // Without an in animation the element goes to Idle straight away, with no wait.
    if (self->EnableAnimationsIn) {
        self->ElementState = State::AnimatingIn;
        const float wait = self->AnimatePose(self->AnimationsIn, true);
        co_await Engine::Seconds(wait);
        // The reference is tested first, since the version can only be read from an element that
        // still exists.
        if (!self || self->_animationVersion != version) {
            co_return;
        }
    }
    self->StartIdleAnimation();
}

Engine::Routine UIElement::AnimateOutRoutine(Engine::Ref<UIElement> self) {
    const unsigned version = ++self->_animationVersion;
    // Has to come before the state changes: StopIdleAnimation restores the resting pose only while
    // the state is still Idle.
    self->StopIdleAnimation();
    if (self->EnableAnimationsOut) {
        self->ElementState = State::AnimatingOut;
        const float wait = self->AnimatePose(self->AnimationsOut, false);
        co_await Engine::Seconds(wait);
        if (!self || self->_animationVersion != version) {
            co_return;
        }
    }
    // Reached at once when out animations are off. The canvas's hide completes on this state.
    self->ElementState = State::Hidden;
}

void UIElement::StartIdleAnimation() {
    // Set before the checks below, so an element that is inactive or has no idle animation still
    // counts as arrived for its canvas.
    ElementState = State::Idle;
    // The flag keeps a second call from stacking another pulse or punch on the running one.
    if (!GetGameObject()->ActiveInHierarchy() || !EnableIdleAnimation || _animatingIdle) {
        return;
    }
    _animatingIdle = true;
    switch (IdleAnimation) {
        case IdleAnimationType::Pulsing:
            StartRoutine(PulsingAnimationCoroutine());
            break;
        case IdleAnimationType::PunchScale:
            // The punch is bound to the rect and loops without end, so it lasts until the rect's
            // tweens are killed in StopIdleAnimation. Without a rect there is no punch.
            if (Engine::RectTransform* rect = Rect()) {
                Engine::Transform* transform = &GetTransform();
                Engine::Tweens::Punch(
                    rect, [transform] { return transform->LocalScale(); },
                    [transform](Engine::Vector3 s) { transform->SetLocalScale(s); },
                    Engine::Vector3::One() * IdlePunchScale.Power, IdlePunchScale.Duration, 10,
                    1.0f)
                    .SetLoops(-1);
            }
            break;
        case IdleAnimationType::None:
            break;
    }
}

void UIElement::StopIdleAnimation() {
    // In any other state the pose belongs to an in or out animation, and resetting it here would
    // make the element jump.
    if (EnableIdleAnimation && ElementState == State::Idle) {
        // Ends the pulsing loop. The in and out routines started by the canvas are hosted there
        // and are not touched.
        StopAllRoutines();
        if (Engine::RectTransform* rect = Rect()) {
            Engine::Tweens::Kill(rect);
            // Idle motion can be cut off at any point of its cycle, so position and scale go back
            // to rest; the next animation or press then starts from a known pose.
            rect->SetAnchoredPosition(InitialAnchoredPosition);
        }
        GetTransform().SetLocalScale(InitialScale);
    }
    // Cleared in every case, so that the next StartIdleAnimation is free to begin again.
    _animatingIdle = false;
}

Engine::Routine UIElement::PulsingAnimationCoroutine() {
    // Has no end of its own: it runs until StopAllRoutines is called on the element.
    while (true) {
        const float t = Engine::Time::GameTime();
        // The phase comes from game time rather than from when the loop began, so elements with
        // equal settings pulse in step; TimeOffset shifts one against another.
        const float a = std::sin(t * IdlePulsing.SpeedComponent + IdlePulsing.TimeOffset);
        // Maps the sine from -1..1 to 0..1. With MinScale 0.9 and MaxScale 1.1, a sine of 0 gives
        // a blend of 0.5 and exactly the resting scale, and a sine of 1 gives 1.1 times it.
        const float blend = (a + 1.0f) * 0.5f;
        const Engine::Vector3 low = InitialScale * IdlePulsing.MinScale;
        const Engine::Vector3 high = InitialScale * IdlePulsing.MaxScale;
        GetTransform().SetLocalScale(low + (high - low) * blend);
        co_await Engine::NextFrame();
    }
}

void UIElement::Fields(Engine::FieldVisitor& v) {
    v.Field("MasterCanvas", MasterCanvas);
    v.Field("ElementState", ElementState);
    v.Field("InitialAnchoredPosition", InitialAnchoredPosition);
    v.Field("InitialScale", InitialScale);
    v.Field("EnableAnimationsIn", EnableAnimationsIn);
    v.Field("AnimationsIn", AnimationsIn);
    v.Field("EnableAnimationsOut", EnableAnimationsOut);
    v.Field("AnimationsOut", AnimationsOut);
    v.Field("EnableIdleAnimation", EnableIdleAnimation);
    v.Field("IdleAnimation", IdleAnimation);
    v.Field("IdlePunchScale", IdlePunchScale);
    v.Field("IdlePulsing", IdlePulsing);
}

}  // namespace Gameplay::UI
