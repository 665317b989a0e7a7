/*
 * Plays sounds for one scene object by holding voice ids from AudioPlayback: one for the main clip
 * and a list for one-shots. Play and PlayOneShot start voices, Update forgets one-shots that have
 * ended and passes on a changed Volume, and disabling the source stops them all. `_appliedVolume`
 * remembers which Volume the running voices were last given.
 */
#include "platform/media/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("Clip", Clip);
    v.Field("Volume", Volume);
    v.Field("Loop", Loop);
    v.Field("PlayOnAwake", PlayOnAwake);
    v.Field("Output", Output);
}

void AudioSource::Play() {
    // The old play ends first, even if the checks below then refuse the new one. An id of 0 is
    // ignored.
    AudioPlayback::Stop(_voice);
    _voice = 0;
    if (!Clip || !CanPlay("play")) {
        return;
    }
    // Running one-shots take up a changed Volume now. The new voice is started with Volume itself,
    // so the next Update finds nothing left to do for it.
    ApplyVolume();
    _voice = AudioPlayback::Play(Clip, Output, Volume, Loop, SourcePath());
}

void AudioSource::Stop() {
    AudioPlayback::Stop(_voice);
    _voice = 0;
    for (const auto& [voice, scale] : _oneShots) {
        AudioPlayback::Stop(voice);
    }
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return AudioPlayback::IsPlaying(_voice) ||
           std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const auto& shot) { return AudioPlayback::IsPlaying(shot.first); });
}

// Covers the main clip alone; one-shots do not count here, though they do in IsPlaying.
float AudioSource::Gain() const {
    return AudioPlayback::GainOf(_voice);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot without a clip on " + SourcePath());
        return;
    }
    if (!CanPlay("play a one-shot")) {
        return;
    }
    ApplyVolume();
    // The scale is kept beside the id because the voice stores only the product, from which a
    // later Volume change could not be worked out.
    _oneShots.emplace_back(
        AudioPlayback::Play(clip, Output, Volume * volumeScale, false, SourcePath()), volumeScale);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) {
        Play();
    }
}

void AudioSource::Update() {
    // Dropping first spares ApplyVolume the voices that have ended, and keeps the list from
    // growing with every shot.
    DropPlayedOut();
    ApplyVolume();
}

void AudioSource::DropPlayedOut() {
    std::erase_if(_oneShots,
                  [](const auto& shot) { return !AudioPlayback::IsPlaying(shot.first); });
}

// Setting Volume to 0.5 gives the clip 0.5 and a one-shot of scale 0.4 a volume of 0.2. An
// unchanged Volume returns early, so this is cheap to call every frame.
void AudioSource::ApplyVolume() {
    if (Volume == _appliedVolume) {
        return;
    }
    _appliedVolume = Volume;
    AudioPlayback::SetVolume(_voice, Volume);
    for (const auto& [voice, scale] : _oneShots) {
        AudioPlayback::SetVolume(voice, Volume * scale);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// `what` completes the logged sentence, as in "Cannot play a one-shot on a disabled audio source".
bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Error(std::string("Cannot ") + what + " on a disabled audio source: " + SourcePath());
    return false;
}

std::string AudioSource::SourcePath() const {
    // Empty for a component without an object, so log lines and play records can still be built.
    return GetGameObject() ? GetGameObject()->Path() : std::string();
}

}  // namespace Engine
