// A clean engine with nothing playing, an empty record, the main mixer at 0 dB and no sound
// device; content from the repository, so that the game's own sounds are at hand.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/media/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AudioClip::ClearCache();
        Engine::AudioPlayback::CloseDevice();
        Engine::AudioPlayback::Reset();
        Engine::AudioMixer::Main().ResetVolumes();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::AudioPlayback::CloseDevice();
        Engine::AudioPlayback::Reset();
    }

    static Engine::AudioClip Clip(const std::string& path) {
        std::string error;
        Engine::AudioClip clip = Engine::AudioClip::Load(path, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    // A source on a new object; `configure` sets its fields before it is enabled.
    template <typename Configure>
    static Engine::AudioSource* Source(const std::string& name, Configure configure) {
        Engine::SceneBatch batch;
        Engine::GameObject* object = Engine::GameObject::Create(name);
        auto* source = object->AddComponent<Engine::AudioSource>();
        configure(*source);
        return source;
    }
};

}  // namespace Testing
