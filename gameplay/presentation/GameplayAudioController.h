// The four sound effects of the board: a good drop, a bad drop, the confetti and a bag
// closing. Each plays its own authored source from the start.
#pragma once

#include "platform/engine/Component.h"
#include "platform/media/audio/AudioSource.h"

namespace Gameplay::Audio {

class GameplayAudioController : public Engine::Component {
public:
    void Ok();
    void Error();
    void PlayConfettiSoundEffect();
    void PlayBagClosingEffect();

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::AudioSource> _okAudioSource;
    Engine::Ref<Engine::AudioSource> _errorAudioSource;
    Engine::Ref<Engine::AudioSource> _confettiAudioSource;
    Engine::Ref<Engine::AudioSource> _bagClosingAudioSource;
};

}  // namespace Gameplay::Audio
