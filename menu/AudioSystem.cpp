/*
 * Keeps the two mute switches in the preference store and mirrors them into mixer volumes. The
 * component holds no copy: a toggle writes the store first and UpdateVolumes then reads it back,
 * so reversing the two would apply the old state.
 */
#include "menu/AudioSystem.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/storage/Prefs.h"

namespace Gameplay::Audio {

LUGORA_REGISTER_COMPONENT(AudioSystem);

bool AudioSystem::MuteMusic() {
    // A switch that was never saved reads as not muted.
    return Engine::Prefs::GetBool(MuteMusicKey, false);
}
void AudioSystem::SetMuteMusic(bool muted) {
    Engine::Prefs::SetBool(MuteMusicKey, muted);
}
bool AudioSystem::MuteSfx() {
    return Engine::Prefs::GetBool(MuteSfxKey, false);
}
void AudioSystem::SetMuteSfx(bool muted) {
    Engine::Prefs::SetBool(MuteSfxKey, muted);
}

bool AudioSystem::ToggleMusic() {
    SetMuteMusic(!MuteMusic());
    UpdateVolumes();
    // Read back after the write: starting unmuted, the store now says true and this returns false.
    return !MuteMusic();
}

bool AudioSystem::ToggleSfx() {
    SetMuteSfx(!MuteSfx());
    UpdateVolumes();
    return !MuteSfx();
}

void AudioSystem::UpdateVolumes() {
    if (_audioMixer == nullptr) {
        return;  // a scene without a mixer plays nothing to mute
    }
    _audioMixer->SetFloat(MusicVolumeParameter, MuteMusic() ? MutedDecibels : 0.0f);
    _audioMixer->SetFloat(SfxVolumeParameter, MuteSfx() ? MutedDecibels : 0.0f);
}

void AudioSystem::OnEnable() {
    UpdateVolumes();
}

void AudioSystem::Start() {
    UpdateVolumes();
}

void AudioSystem::Fields(Engine::FieldVisitor& v) {
    v.Field("_audioMixer", _audioMixer);
}

}  // namespace Gameplay::Audio
