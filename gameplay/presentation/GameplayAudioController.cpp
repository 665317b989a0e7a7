/*
 * Forwards each gameplay sound event to its own AudioSource, wired through Fields; the calls share
 * one helper, and a missing source simply stays silent.
 */
#include "gameplay/presentation/GameplayAudioController.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"

namespace Gameplay::Audio {

LUGORA_REGISTER_COMPONENT(GameplayAudioController);

namespace {

// Stop comes first so that a sound asked for again while it still plays begins anew: two quick Ok
// calls give one restarted sound, not two overlapping ones.
void PlayFromStart(const Engine::Ref<Engine::AudioSource>& source) {
    if (Engine::AudioSource* s = source.Get()) {
        s->Stop();
        s->Play();
    }
}

}  // namespace

void GameplayAudioController::Fields(Engine::FieldVisitor& v) {
    v.Field("_okAudioSource", _okAudioSource);
    v.Field("_errorAudioSource", _errorAudioSource);
    v.Field("_confettiAudioSource", _confettiAudioSource);
    v.Field("_bagClosingAudioSource", _bagClosingAudioSource);
}

void GameplayAudioController::Ok() {
    PlayFromStart(_okAudioSource);
}

void GameplayAudioController::Error() {
    PlayFromStart(_errorAudioSource);
}

void GameplayAudioController::PlayConfettiSoundEffect() {
    PlayFromStart(_confettiAudioSource);
}

void GameplayAudioController::PlayBagClosingEffect() {
    PlayFromStart(_bagClosingAudioSource);
}

}  // namespace Gameplay::Audio
