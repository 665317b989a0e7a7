// The settings button that flips the music or the sound-effect switch and shows whether that
// sound is on or off.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"

namespace Engine {
class Image;
}

namespace Gameplay::Audio {

enum class AudioTypes { Music = 0, Sfx = 1 };

class AudioMuteToggle : public Engine::Component {
public:
    void HandleClick();

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void Show(bool on);

    Engine::Sprite _onSprite;
    Engine::Sprite _offSprite;
    Engine::Ref<Engine::Image> _image;
    AudioTypes _audioType = AudioTypes::Music;
};

}  // namespace Gameplay::Audio

LUGORA_ENUM_NAMES(Gameplay::Audio::AudioTypes, {Gameplay::Audio::AudioTypes::Music, "Music"},
                  {Gameplay::Audio::AudioTypes::Sfx, "Sfx"});
