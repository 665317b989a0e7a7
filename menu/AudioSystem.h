// The two saved mute switches, music and sound effects, applied to the game's audio mixer:
// a muted group is set to -80 dB, otherwise to 0 dB.
#pragma once

#include "platform/engine/Component.h"

namespace Engine {
class AudioMixer;
}

namespace Gameplay::Audio {

class AudioSystem : public Engine::Component {
public:
    static constexpr const char* MuteMusicKey = "MuteMusic";
    static constexpr const char* MuteSfxKey = "MuteSfx";
    static constexpr const char* MusicVolumeParameter = "volume_music";
    static constexpr const char* SfxVolumeParameter = "volume_sfx";
    static constexpr float MutedDecibels = -80.0f;

    // Read and written straight in the preference store.
    static bool MuteMusic();
    static void SetMuteMusic(bool muted);
    static bool MuteSfx();
    static void SetMuteSfx(bool muted);

    // Flip a switch and apply it; true when that sound is now on.
    bool ToggleMusic();
    bool ToggleSfx();
    void UpdateVolumes();

    void OnEnable() override;
    void Start() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::AudioMixer* _audioMixer = nullptr;
};

}  // namespace Gameplay::Audio
