/*
 * Slides the button between its resting place and a point HiddenDrop below it. OnEnable hides it
 * at once, which also records the resting place that Show later returns to. Show and Hide first
 * kill the button's running tweens, so a slide and a pulse from an earlier call do not compete
 * with the new one.
 */
#include "gameplay/presentation/ContinueButton.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(ContinueButton);

namespace {

Engine::Tween SlideY(Engine::RectTransform* rect, float y) {
    return Engine::Tweens::To(
               rect->GetGameObject(), [rect] { return rect->AnchoredPosition().y; },
               [rect](float v) {
                   rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
               },
               y, ContinueButton::SlideDuration)
        .SetEase(Engine::Ease::InOutQuad);
}

}  // namespace

void ContinueButton::Fields(Engine::FieldVisitor& v) {
    v.Field("_initialPosition", _initialPosition);
    v.Field("_initialPositionSet", _initialPositionSet);
}

void ContinueButton::OnEnable() {
    Hide(true);
}

Engine::RectTransform* ContinueButton::RectTransform() {
    if (!_rectTransform) {
        _rectTransform = Engine::RectTransform::Of(GetGameObject());
    }
    return _rectTransform.Get();
}

void ContinueButton::Hide(bool instant) {
    Engine::RectTransform* rect = RectTransform();
    if (!rect) {
        return;
    }
    // The resting place is where the button was authored, recorded before it first moves.
    if (!_initialPositionSet) {
        // Recorded once only: a button authored at y 120 hides at -880, and recording again while
        // hidden would put the next hiding place at -1880.
        _initialPosition = rect->AnchoredPosition();
        _initialPositionSet = true;
    }
    Engine::Tweens::Kill(GetGameObject());
    const float hiddenY = _initialPosition.y - HiddenDrop;
    if (instant) {
        rect->SetAnchoredPosition({_initialPosition.x, hiddenY});
    } else {
        SlideY(rect, hiddenY);
    }
}

void ContinueButton::Show() {
    Engine::RectTransform* rect = RectTransform();
    if (!rect) {
        return;
    }
    Engine::Tweens::Kill(GetGameObject());
    // A pulse killed midway can leave the scale off 1, so it is reset before the slide.
    GetTransform().SetLocalScale(Engine::Vector3::One());
    SlideY(rect, _initialPosition.y).OnComplete([this] { Pulse(); });
}

void ContinueButton::Pulse() {
    // Repeats until the next Hide kills every tween of the button.
    Engine::Tweens::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.5f, 5, 0.5f).SetLoops(-1);
}

}  // namespace Gameplay::UI
