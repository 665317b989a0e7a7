// A piece of a screen (title, panel, button) that slides and scales in when its canvas is
// shown and out when it is hidden, from the resting place it records once, and may pulse
// or punch its scale while it rests. The canvas waits until every element reports the
// state it asked for.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/render/RectTransform.h"
#include "platform/tween/Tween.h"
#include "ui/AnimationsSet.h"

namespace Gameplay::UI {

class UIMasterCanvas;

class UIElement : public Engine::Component {
public:
    enum class State { Unknown = 0, Idle = 1, Hidden = 2, AnimatingIn = 3, AnimatingOut = 4 };
    enum class IdleAnimationType { None = 0, PunchScale = 1, Pulsing = 2 };

    struct IdleAnimationInfo {
        float Duration = 0.3f;
        void Fields(Engine::FieldVisitor& v) { v.Field("Duration", Duration); }
    };
    struct IdlePunchScaleInfo : IdleAnimationInfo {
        float Power = 0.25f;
        void Fields(Engine::FieldVisitor& v) {
            IdleAnimationInfo::Fields(v);
            v.Field("Power", Power);
        }
    };
    // The pulse follows the game clock; its Duration is not used.
    struct IdlePulsingInfo : IdleAnimationInfo {
        float MinScale = 0.9f;
        float MaxScale = 1.1f;
        float TimeOffset = 0.0f;
        float SpeedComponent = 1.25f;
        void Fields(Engine::FieldVisitor& v) {
            IdleAnimationInfo::Fields(v);
            v.Field("MinScale", MinScale);
            v.Field("MaxScale", MaxScale);
            v.Field("TimeOffset", TimeOffset);
            v.Field("SpeedComponent", SpeedComponent);
        }
    };

    // Set by the canvas that owns the element.
    Engine::Ref<UIMasterCanvas> MasterCanvas;
    State ElementState = State::Unknown;
    // The resting place, recorded the first time the element is enabled.
    Engine::Vector2 InitialAnchoredPosition;
    Engine::Vector3 InitialScale;

    bool EnableAnimationsIn = false;
    AnimationsSet AnimationsIn;
    bool EnableAnimationsOut = false;
    AnimationsSet AnimationsOut;
    bool EnableIdleAnimation = false;
    IdleAnimationType IdleAnimation = IdleAnimationType::None;
    IdlePunchScaleInfo IdlePunchScale;
    IdlePulsingInfo IdlePulsing;

    // The element's own rectangle, looked up once; null when the object has none.
    Engine::RectTransform* Rect();

    // Routines that the canvas runs with itself as host.
    Engine::Routine AnimateIn();
    Engine::Routine AnimateOut();

    void StartIdleAnimation();
    void StopIdleAnimation();
    // Endless, hosted by the element: the scale swings between MinScale and MaxScale times
    // the resting scale with the game clock.
    Engine::Routine PulsingAnimationCoroutine();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // Records the resting place once: from the first matching conditional transform, else
    // from the current pose.
    void CaptureInitialTransform();

    // Runs one direction of the in or out set, after stopping the one still running.
    float AnimatePose(const AnimationsSet& set, bool animateIn);
    static Engine::Routine AnimateInRoutine(Engine::Ref<UIElement> self);
    static Engine::Routine AnimateOutRoutine(Engine::Ref<UIElement> self);

    Engine::Ref<Engine::RectTransform> _rectTransform;
    bool _initialTransformInitialized = false;
    bool _animatingIdle = false;
    // Counts in and out animations: one that a newer one has replaced ends without touching
    // the state, so that a canvas waiting for the newer state is never left waiting.
    unsigned _animationVersion = 0;
    std::vector<Engine::Tween> _poseTweens;
};

}  // namespace Gameplay::UI

LUGORA_ENUM_NAMES(Gameplay::UI::UIElement::State,
                  {Gameplay::UI::UIElement::State::Unknown, "Unknown"},
                  {Gameplay::UI::UIElement::State::Idle, "Idle"},
                  {Gameplay::UI::UIElement::State::Hidden, "Hidden"},
                  {Gameplay::UI::UIElement::State::AnimatingIn, "AnimatingIn"},
                  {Gameplay::UI::UIElement::State::AnimatingOut, "AnimatingOut"});
LUGORA_ENUM_NAMES(Gameplay::UI::UIElement::IdleAnimationType,
                  {Gameplay::UI::UIElement::IdleAnimationType::None, "None"},
                  {Gameplay::UI::UIElement::IdleAnimationType::PunchScale, "PunchScale"},
                  {Gameplay::UI::UIElement::IdleAnimationType::Pulsing, "Pulsing"});
