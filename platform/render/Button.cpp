/*
 * Turns pointer events into clicks and a fading tint. The handlers for press and hover only set
 * flags; Update() derives the goal colour from them, restarts the fade when that goal changes and
 * passes the tint to the target graphic.
 */
#include "platform/render/Button.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(Button);

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled();
}

Graphic* Button::Target() const {
    if (Graphic* target = TargetGraphic.Get()) {
        return target;
    }
    return GetGameObject()->GetComponent<Graphic>();
}

Color Button::StateColor() const {
    // The order sets the priority: disabled beats pressed, and pressed beats hovered, so a held
    // button stays pressed-coloured after the pointer leaves.
    if (!Interactable) {
        return DisabledColor;
    }
    if (_pressed) {
        return PressedColor;
    }
    return _hovered ? HighlightedColor : NormalColor;
}

void Button::ApplyTint() {
    if (Graphic* target = Target()) {
        target->StateTint = Transition == ButtonTransition::ColorTint ? _tint : Color::White();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        OnClick.Invoke();
    }
}

void Button::OnPointerDown(PointerEventData&) {
    _pressed = true;
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Button::OnPointerEnter(PointerEventData&) {
    _hovered = true;
}

void Button::OnPointerExit(PointerEventData&) {
    _hovered = false;
}

void Button::OnEnable() {
    _tint = StateColor();
    // Goal and tint start equal, so enabling shows the state's colour without a fade.
    _fadeGoal = _tint;
    ApplyTint();
}

void Button::Update() {
    const Color goal = StateColor();
    if (goal != _fadeGoal) {
        // Starting from the tint on show avoids a jump when the state changes mid-fade.
        _fadeFrom = _tint;
        _fadeGoal = goal;
        _fadeElapsed = 0.0f;
    }
    if (_tint == goal) {
        return;
    }
    _fadeElapsed += Time::DeltaTime();
    // With 0.1 s, 0.025 s elapsed gives t = 0.25. A duration of zero jumps straight to the goal.
    const float t = FadeDuration > 0.0f ? _fadeElapsed / FadeDuration : 1.0f;
    _tint = t >= 1.0f ? goal : Color::Lerp(_fadeFrom, goal, t);
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared because OnEnable() reads these flags and would otherwise show a stale state.
    _pressed = false;
    _hovered = false;
    _tint = Color::White();
    ApplyTint();
}

void Button::Fields(FieldVisitor& v) {
    v.Field("Interactable", Interactable);
    v.Field("Transition", Transition);
    v.Field("TargetGraphic", TargetGraphic);
    v.Field("NormalColor", NormalColor);
    v.Field("HighlightedColor", HighlightedColor);
    v.Field("PressedColor", PressedColor);
    v.Field("DisabledColor", DisabledColor);
    v.Field("FadeDuration", FadeDuration);
}

}  // namespace Engine
