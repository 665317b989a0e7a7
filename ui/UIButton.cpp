#include "ui/UIButton.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "ui/UIMasterCanvas.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(UIButton);

namespace {

// Lets another control (a back key) act exactly as a tap on this button would.
[[maybe_unused]] const bool clickRegistered = UIMethods::Register<UIButton>(
    "UIButton", "HandleButtonClick",
    [](UIButton& button, const std::string&) { button.HandleButtonClick(); });

}  // namespace

void UIButton::OnEnable() {
    UIElement::OnEnable();
    if (_button) {
        return;
    }
    _button = GetGameObject()->GetComponent<Engine::Button>();
    if (Engine::Button* button = _button.Get()) {
        button->OnClick += [self = Engine::Ref<UIButton>(this)] {
            if (UIButton* b = self.Get()) {
                b->HandleButtonClick();
            }
        };
    }
}

void UIButton::HandleButtonClick() {
    if (OnClickAudioClip) {
        if (UIMasterCanvas* master = MasterCanvas.Get()) {
            master->PlayAudioClip(OnClickAudioClip);
        } else {
            Engine::Log::Error("Master Canvas is not assigned on UI Element: " +
                               GetGameObject()->Name());
        }
    }
    Engine::Haptics::LightImpact();
    if (OnClickAnimation == OnClickAnimationType::None) {
        if (OnClick.HasListeners()) {
            OnClick.Invoke();
        }
        return;
    }
    StopIdleAnimation();
    Engine::RectTransform* rect = Rect();
    if (!rect) {
        OnClickBehaviour();
        return;
    }
    Engine::Tweens::Kill(rect);
    if (ElementState == State::AnimatingIn) {
        // The press takes over from the slide in; the button should not stay where the
        // slide was cut off.
        rect->SetAnchoredPosition(InitialAnchoredPosition);
    }
    Engine::Transform* transform = &GetTransform();
    auto getter = [transform] { return transform->LocalScale(); };
    auto setter = [transform](Engine::Vector3 s) { transform->SetLocalScale(s); };
    const Engine::Vector3 rest = InitialScale;
    const float half = OnClickAnimationScale.Duration * 0.5f;
    const Engine::Ease ease = OnClickAnimationScale.Easing;
    Engine::Tweens::To(rect, getter, setter, rest * OnClickAnimationScale.ScaleMultiplier, half)
        .SetEase(ease)
        .OnComplete([self = Engine::Ref<UIButton>(this), rect, getter, setter, rest, half, ease] {
            Engine::Tweens::To(rect, getter, setter, rest, half).SetEase(ease).OnComplete([self] {
                if (UIButton* button = self.Get()) {
                    button->OnClickBehaviour();
                }
            });
        });
}

void UIButton::OnClickBehaviour() {
    // A press that ends while its canvas takes it away leaves the state to that: the canvas
    // waits for the button to report Hidden.
    if (ElementState != State::AnimatingOut && ElementState != State::Hidden) {
        StartIdleAnimation();
    }
    if (OnClick.HasListeners()) {
        OnClick.Invoke();
    }
}

void UIButton::Fields(Engine::FieldVisitor& v) {
    UIElement::Fields(v);
    v.Field("OnClick", OnClick);
    v.Field("OnClickAudioClip", OnClickAudioClip);
    v.Field("OnClickAnimation", OnClickAnimation);
    v.Field("OnClickAnimationScale", OnClickAnimationScale);
}

}  // namespace Gameplay::UI
