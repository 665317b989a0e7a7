/*
 * Grows and shrinks the bin with scale tweens and, between them, pulses it from Update. The
 * _canPulse flag hands the scale over: Show and Hide clear it before starting a tween, and only
 * the end of the growing tween sets it. Pointer events drive Hovered, which picks the pulse range,
 * while leaving merely starts a countdown that Update finishes.
 */
#include "gameplay/board/DustBin.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(DustBin);

using Engine::Vector3;

void DustBin::Fields(Engine::FieldVisitor& v) {
    v.Field("_image", _image);
    v.Field("_iconSprite", _iconSprite);
    v.Field("_redIconSprite", _redIconSprite);
    v.Field("_tutorial", _tutorial);
    v.Field("Hovered", Hovered);
    v.Field("Highlight", Highlight);
}

void DustBin::Awake() {
    HideTutorial();
}

void DustBin::OnEnable() {
    HideTutorial();
}

void DustBin::OnDisable() {
    HideTutorial();
    // A hidden bin is under no pointer. Without this, a bin hidden right after a throw would
    // come back still "hovered" at the next pick-up and swallow an item released at once.
    Hovered = false;
    // Negative means no countdown is running.
    _exitTimer = -1.0f;
}

void DustBin::HideTutorial() {
    if (Engine::GameObject* tutorial = _tutorial.Get()) {
        tutorial->SetActive(false);
    }
}

void DustBin::Show() {
    _canPulse = false;
    GetGameObject()->SetActive(true);
    Engine::Transform& transform = GetTransform();
    transform.SetLocalScale({0, 0, 0});
    // A shrink still running from Hide would otherwise compete for the scale and, on completing,
    // deactivate the bin just shown.
    Engine::Tweens::Kill(transform);
    Engine::Tweens::Scale(transform, Vector3::One(), AppearDuration)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([this] { _canPulse = true; });
}

void DustBin::Hide() {
    _canPulse = false;
    // An inactive bin is already hidden, so there is nothing to shrink.
    if (!GetGameObject()->ActiveSelf()) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    Engine::Tweens::Kill(transform);
    Engine::Tweens::Scale(transform, {0, 0, 0}, AppearDuration)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([this] { GetGameObject()->SetActive(false); });
}

void DustBin::ShowTutorial(float duration) {
    if (Engine::GameObject* tutorial = _tutorial.Get()) {
        tutorial->SetActive(true);
    }
    StartRoutine(HideTutorialAfterSeconds(duration));
}

Engine::Routine DustBin::HideTutorialAfterSeconds(float time) {
    co_await Engine::Seconds(time);
    HideTutorial();
}

void DustBin::OnPointerEnter(Engine::PointerEventData&) {
    Hovered = true;
    _exitTimer = -1.0f;
}

void DustBin::OnPointerExit(Engine::PointerEventData&) {
    // Hovered stays true here; Update clears it once the grace runs out, and entering again before
    // that cancels the countdown.
    _exitTimer = ExitGrace;
}

void DustBin::Update() {
    if (Engine::Image* image = _image.Get()) {
        image->Sprite = Highlight ? _redIconSprite : _iconSprite;
    }
    const float dt = Engine::Time::DeltaTime();
    if (_canPulse) {
        const float low = Hovered ? 1.3f : 0.8f;
        const float high = Hovered ? 2.1f : 1.6f;
        // Maps the sine from [-1, 1] to [0, 1]: a sine of 0 gives 0.5, so the target is 1.2, or
        // 1.7 while hovered.
        const float t = (std::sin(Engine::Time::GameTime() * 15.0f) + 1.0f) * 0.5f;
        const float target = Engine::Mathf::Lerp(low, high, t);
        Engine::Transform& transform = GetTransform();
        // Covers only part of the gap each frame, so the scale trails the target and eases in from
        // the tween's 1. With dt 0.02 and target 1.6 it goes from 1 to 1.036.
        const float s = Engine::Mathf::Lerp(transform.LocalScale().x, target, 3.0f * dt);
        transform.SetLocalScale({s, s, 1});
    }
    if (Hovered && _exitTimer >= 0.0f) {
        _exitTimer -= dt;
        if (_exitTimer <= 0.0f) {
            Hovered = false;
        }
    }
}

}  // namespace Gameplay
