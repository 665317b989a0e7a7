// A burst of confetti: every particle emitter among its children restarts at once, now or
// after a delay. A new shot cancels one still waiting.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/particles/ParticleEmitter.h"

namespace Gameplay::Animations {

class Confetti : public Engine::Component {
public:
    // A delay of zero or more waits that long (zero: until a later frame); a negative delay
    // fires within the call.
    void Shoot(float delay);
    const std::vector<Engine::Ref<Engine::ParticleEmitter>>& ParticleSystems() const {
        return _particleSystems;
    }

    void Awake() override;

private:
    Engine::Routine ShootDelay(float delay);
    void Fire();

    std::vector<Engine::Ref<Engine::ParticleEmitter>> _particleSystems;
    Engine::RoutineHandle _pendingShot;
};

}  // namespace Gameplay::Animations
