// A sound source on a scene object: one clip that Play starts (again from the beginning,
// cutting the previous play off), plus any number of overlapping one-shots, all through one
// group of the main mixer. Everything it plays stops when it is disabled or destroyed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioPlayback.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioClip Clip;
    // 0..1; a change reaches the sounds already playing, one-shots too, at the next update.
    float Volume = 1.0f;
    // Read when the clip starts.
    bool Loop = false;
    // Plays the clip each time the source is enabled.
    bool PlayOnAwake = false;
    // The mixer group by name: "Music" or "SFX" (also read when a sound starts). Sounds go
    // through "SFX" unless told otherwise, so that the sound-effects switch reaches them.
    std::string Output = "SFX";

    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Whether the clip or any one-shot of this source is playing.
    bool IsPlaying() const;
    // Plays a clip once, at Volume times `volumeScale`, alongside whatever else plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // The gain the clip plays at now: Volume times its mixer group's gain; 0 when it is not
    // playing.
    float Gain() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    // Also runs when the source is destroyed.
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    void DropPlayedOut();
    // Brings the playing sounds in line with a changed Volume.
    void ApplyVolume();
    std::string SourcePath() const;

    AudioPlayback::VoiceId _voice = 0;
    std::vector<std::pair<AudioPlayback::VoiceId, float>> _oneShots;  // with their scales
    float _appliedVolume = 1.0f;
};

}  // namespace Engine
