/*
 * Places a finger object in one of two modes that share _animationType and the _animationT clock.
 * Pointing is refreshed by Update from the stored target, so one call is enough. The move guide is
 * placed only when its setter is called, while Update just advances the clock, so the caller has
 * to repeat that call to keep the finger sliding.
 */
#include "gameplay/board/FingerController.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(FingerController);

using Engine::Vector3;

namespace {

float InOutQuad(float t) {
    // Two parabolas that meet at 0.5, for a slow start and a slow stop: 0.25 gives 0.125 and 0.75
    // gives 0.875.
    return t < 0.5f ? 2.0f * t * t : t * (4.0f - 2.0f * t) - 1.0f;
}

}  // namespace

void FingerController::Fields(Engine::FieldVisitor& v) {
    v.Field("_finger", _finger);
    v.Field("_animationType", _animationType);
    v.Field("_targetA", _targetA);
    v.Field("_targetB", _targetB);
    v.Field("_animationT", _animationT);
}

void FingerController::Awake() {
    SetVisibility(false);
}

bool FingerController::Visible() const {
    const Engine::GameObject* finger = _finger.Get();
    return finger && finger->ActiveSelf();
}

void FingerController::SetVisibility(bool visible) {
    if (Engine::GameObject* finger = _finger.Get()) {
        finger->SetActive(visible);
    }
    if (!visible) {
        _animationType = AnimationTypes::None;
    }
}

void FingerController::UpdateFingerPositionAndRotation(Vector3 pointsAt, Vector3 direction,
                                                       float distance) {
    Engine::GameObject* finger = _finger.Get();
    if (!finger) {
        return;
    }
    Engine::Transform& transform = finger->GetTransform();
    // The direction is not normalized, so its length scales the distance.
    const Vector3 position = pointsAt - direction * distance;
    transform.SetPosition(position);
    const Vector3 towards = pointsAt - position;
    transform.SetEulerZ(std::atan2(towards.y, towards.x) * Engine::Mathf::Rad2Deg);
}

void FingerController::UpdateFingerPositionAndRotation(Vector3 pointsAt) {
    const float t = (std::sin(Engine::Time::GameTime() * 5.0f) + 1.0f) * 0.5f;
    // Stepping back along "down" puts the finger above the point, turned to -90 degrees. A sine of
    // 0 gives the middle distance, 2.5.
    UpdateFingerPositionAndRotation(
        pointsAt, {0, -1, 0}, Engine::Mathf::Lerp(MinDistanceFromTarget, MaxDistanceFromTarget, t));
}

void FingerController::SetTargetToPointAt(Engine::GameObject* target) {
    _targetA = target;
    SetVisibility(true);
    _animationType = AnimationTypes::Pointing;
    if (target) {
        UpdateFingerPositionAndRotation(target->GetTransform().Position());
    }
}

void FingerController::SetPositionsToMoveGuide(Vector3 posA, Vector3 posB) {
    // A guide that appears anew starts at posA. This has to be tested before SetVisibility below
    // makes the finger visible.
    if (!Visible()) {
        _animationT = 0.0f;
    }
    SetVisibility(true);
    _animationType = AnimationTypes::GuideToMove;
    const Vector3 p = Vector3::Lerp(posA, posB, InOutQuad(_animationT));
    // Sits 1.5 back on each axis, below and left of the point at about 2.12 in the plane, turned
    // to 45 degrees.
    UpdateFingerPositionAndRotation(p, {1, 1, 1}, 1.5f);
}

void FingerController::SetTargetsToMoveGuide(Engine::GameObject* targetA,
                                             Engine::GameObject* targetB) {
    _targetA = targetA;
    _targetB = targetB;
    // With either object missing, the finger keeps its current place, mode and visibility.
    if (targetA && targetB) {
        SetPositionsToMoveGuide(targetA->GetTransform().Position(),
                                targetB->GetTransform().Position());
    }
}

void FingerController::Update() {
    if (Visible() && _animationType == AnimationTypes::Pointing) {
        if (Engine::GameObject* target = _targetA.Get()) {
            UpdateFingerPositionAndRotation(target->GetTransform().Position());
        }
    }
    // The clock runs in every mode, gaining 0.5 per second, and drops to 0 on reaching 1, so the
    // guide jumps back to its start.
    _animationT += Engine::Time::DeltaTime() / GuideCycleSeconds;
    if (_animationT >= 1.0f) {
        _animationT = 0.0f;
    }
}

}  // namespace Gameplay
