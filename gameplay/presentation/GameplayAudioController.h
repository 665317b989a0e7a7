// The gameplay's four sound effects: an item packed, an item misplaced, the confetti burst and
// a bag closing. Each plays its own source from the start.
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
