// How a screen element comes into view and leaves it: a slide from an offset of its resting
// place and a scale from a hidden scale, each with its own duration, delay and easing.
#pragma once

#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/render/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Gameplay::UI {

struct BaseAnimationInOut {
    bool Enabled = false;
    float Duration = 0.5f;
    float Delay = 0.0f;
    Engine::Ease Easing = Engine::Ease::InOutQuad;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Enabled", Enabled);
        v.Field("Duration", Duration);
        v.Field("Delay", Delay);
        v.Field("Easing", Easing);
    }
};

struct AnimationInOutSlide : BaseAnimationInOut {
    // Where the element is hidden, from its resting anchored position.
    Engine::Vector2 HiddenElementOffset;

    void Fields(Engine::FieldVisitor& v) {
        BaseAnimationInOut::Fields(v);
        v.Field("HiddenElementOffset", HiddenElementOffset);
    }
};

struct AnimationInOutScale : BaseAnimationInOut {
    Engine::Vector3 HiddenScale;

    void Fields(Engine::FieldVisitor& v) {
        BaseAnimationInOut::Fields(v);
        v.Field("HiddenScale", HiddenScale);
    }
};

struct AnimationsSet {
    AnimationInOutSlide BaseAnimationSlide;
    AnimationInOutScale BaseAnimationScale;

    // Puts the element at the start pose at once and tweens it to the end pose: in from the
    // hidden pose to the resting place (`initialAnchoredPosition`, `initialScale`), or out the
    // other way. Returns how long the caller waits: the durations and delays of the enabled
    // parts added up, although the parts run side by side. The tweens started are added to
    // `started` when given.
    float Animate(Engine::RectTransform* rect, Engine::Vector2 initialAnchoredPosition,
                  Engine::Vector3 initialScale, bool animateIn,
                  std::vector<Engine::Tween>* started = nullptr) const;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("BaseAnimationSlide", BaseAnimationSlide);
        v.Field("BaseAnimationScale", BaseAnimationScale);
    }
};

}  // namespace Gameplay::UI
