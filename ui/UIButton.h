// A screen element that is also a button: a tap plays the click sound through the master
// canvas, gives a light haptic tap, plays a short press animation and only then runs the
// button's listeners.
#pragma once

#include "platform/media/audio/AudioClip.h"
#include "platform/render/Button.h"
#include "platform/tween/Ease.h"
#include "ui/UIElement.h"
#include "ui/UIEvent.h"

namespace Gameplay::UI {

class UIButton : public UIElement {
public:
    enum class OnClickAnimationType { None = 0, Scale = 1 };

    struct BaseOnClickAnimation {
        float Duration = 0.3f;
        Engine::Ease Easing = Engine::Ease::InOutQuad;
        void Fields(Engine::FieldVisitor& v) {
            v.Field("Duration", Duration);
            v.Field("Easing", Easing);
        }
    };
    // Down to ScaleMultiplier times the resting scale in half the duration, back in the other half.
    struct OnClickAnimationScaleInfo : BaseOnClickAnimation {
        float ScaleMultiplier = 0.8f;
        void Fields(Engine::FieldVisitor& v) {
            BaseOnClickAnimation::Fields(v);
            v.Field("ScaleMultiplier", ScaleMultiplier);
        }
    };

    UIEvent OnClick;
    Engine::AudioClip OnClickAudioClip;
    OnClickAnimationType OnClickAnimation = OnClickAnimationType::None;
    OnClickAnimationScaleInfo OnClickAnimationScale;

    // Registered on the engine button's click.
    void HandleButtonClick();
    // After the press animation: the rest pose comes back to life, then the listeners run.
    void OnClickBehaviour();

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Button> _button;
};

}  // namespace Gameplay::UI

LUGORA_ENUM_NAMES(Gameplay::UI::UIButton::OnClickAnimationType,
                  {Gameplay::UI::UIButton::OnClickAnimationType::None, "None"},
                  {Gameplay::UI::UIButton::OnClickAnimationType::Scale, "Scale"});
