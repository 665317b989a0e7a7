/*
 * Shows one saved mute switch as an on or off sprite and flips it on a tap. Enabling reads the
 * stored switch through static getters, so it needs no audio system, while a tap goes through the
 * live one, which also updates the mixer.
 */
#include "menu/AudioMuteToggle.h"

#include <string>

#include "gameplay/GameRoot.h"
#include "menu/AudioSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace Gameplay::Audio {

LUGORA_REGISTER_COMPONENT(AudioMuteToggle);

namespace {

[[maybe_unused]] const bool clickRegistered = Gameplay::UI::UIMethods::Register<AudioMuteToggle>(
    "AudioMuteToggle", "HandleClick",
    [](AudioMuteToggle& toggle, const std::string&) { toggle.HandleClick(); });

}  // namespace

void AudioMuteToggle::OnEnable() {
    // The store keeps "muted" but the sprites mean "on", hence the negation below: a muted switch
    // ends in Show(false).
    const bool muted =
        _audioType == AudioTypes::Music ? AudioSystem::MuteMusic() : AudioSystem::MuteSfx();
    Show(!muted);
}

void AudioMuteToggle::HandleClick() {
    AudioSystem* audio = Main::GameRoot::AudioSystem();
    if (audio == nullptr) {
        return;  // a scene without the audio system has no switches to flip
    }
    // The toggles already return the new "on" state, so it is passed without negation.
    Show(_audioType == AudioTypes::Music ? audio->ToggleMusic() : audio->ToggleSfx());
}

void AudioMuteToggle::Show(bool on) {
    if (Engine::Image* image = _image.Get()) {
        image->Sprite = on ? _onSprite : _offSprite;
    }
}

void AudioMuteToggle::Fields(Engine::FieldVisitor& v) {
    v.Field("_onSprite", _onSprite);
    v.Field("_offSprite", _offSprite);
    v.Field("_image", _image);
    v.Field("_audioType", _audioType);
}

}  // namespace Gameplay::Audio
