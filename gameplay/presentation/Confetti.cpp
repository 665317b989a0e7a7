/*
 * Gathers the child emitters once in Awake and restarts them on each shot. _pendingShot holds the
 * one delayed shot that may be waiting, so calling Shoot again replaces it rather than adding a
 * second burst.
 */
#include "gameplay/presentation/Confetti.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(Confetti);

void Confetti::Awake() {
    for (Engine::ParticleEmitter* emitter :
         GetGameObject()->GetComponentsInChildren<Engine::ParticleEmitter>(true)) {
        _particleSystems.emplace_back(emitter);
    }
}

void Confetti::Shoot(float delay) {
    if (_pendingShot) {
        StopRoutine(_pendingShot);
        _pendingShot = {};
    }
    if (delay >= 0.0f) {
        _pendingShot = StartRoutine(ShootDelay(delay));
    } else {
        Fire();
    }
}

Engine::Routine Confetti::ShootDelay(float delay) {
    co_await Engine::Seconds(delay);
    // The wait is over, so the handle is cleared and the next Shoot finds nothing to stop.
    _pendingShot = {};
    Fire();
}

void Confetti::Fire() {
    for (const auto& emitter : _particleSystems) {
        if (emitter) {
            emitter->Stop();
            emitter->Play();
        }
    }
}

}  // namespace Gameplay::Animations
