// The sound device through SDL_mixer, on SDL's dummy driver (no sound card needed) and on a
// driver that does not exist.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/audio/MixerOutput.h"
#include "tests/platform/media/audio/AudioFixture.h"

using namespace Engine;

namespace {

class AudioDeviceTest : public Testing::AudioFixture {
protected:
    // SDL reads this variable when its audio starts, so call this before OpenDevice. The last
    // argument replaces a value that is already set, including one left by the other test.
    void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
};

}  // namespace

TEST_F(AudioDeviceTest, WithoutASoundDeviceSoundsAreStillTrackedAndNothingFails) {
    UseDriver("lugora-no-such-driver");
    // Capturing starts before the device is opened, so that the line written by the failed open is
    // counted.
    LogCapture log;
    EXPECT_FALSE(AudioPlayback::OpenDevice());
    EXPECT_FALSE(AudioPlayback::HasDevice());
    ASSERT_EQ(log.Entries().size(), 1u) << "one line says so";
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Info);
    // rfind with position 0 matches only at the start of the message, so this is a prefix check.
    // The reason after the colon is left unchecked.
    EXPECT_EQ(
        log.Entries()[0].Message.rfind("No sound device, sounds are tracked but not heard: ", 0),
        0u);

    AudioSource* source = Source("Canvas", [](AudioSource&) {});
    source->PlayOneShot(Clip("Sounds/ui_click.wav"));
    const auto voice =
        AudioPlayback::Play(Clip("Sounds/music_loop.ogg"), "Music", 1.0f, true, "Music");
    EXPECT_TRUE(AudioPlayback::IsPlaying(voice));
    // A voice without a mixer channel answers -1, although it still counts as playing.
    EXPECT_EQ(AudioPlayback::ChannelOf(voice), -1);
    Frames(10);
    EXPECT_EQ(AudioPlayback::CountPlayed("Sounds/ui_click.wav"), 1u);
    AudioPlayback::CloseDevice();
    // Still the single line from the failed open: playing two sounds, running frames and closing
    // have added nothing to the log.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(AudioDeviceTest, OnADeviceEverySoundHoldsAChannelWhoseVolumeFollowsTheMixer) {
    UseDriver("dummy");
    ASSERT_TRUE(AudioPlayback::OpenDevice());
    EXPECT_TRUE(AudioPlayback::HasDevice());

    const auto music =
        AudioPlayback::Play(Clip("Sounds/music_loop.ogg"), "Music", 0.5f, true, "Music");
    const auto click =
        AudioPlayback::Play(Clip("Sounds/ui_click.wav"), "SFX", 1.0f, false, "Canvas");
    const int musicChannel = AudioPlayback::ChannelOf(music);
    const int clickChannel = AudioPlayback::ChannelOf(click);
    ASSERT_GE(musicChannel, 0) << "Ogg Vorbis decodes";
    ASSERT_GE(clickChannel, 0) << "WAV decodes";
    EXPECT_NE(musicChannel, clickChannel);
    // SDL_mixer keeps volume as a whole number from 0 to 128, so a gain read back from a channel
    // can be off by up to one such step.
    EXPECT_NEAR(MixerOutput::ChannelGain(musicChannel), 0.5f, 1.0f / 128);

    // -80 dB counts as silence, so the channel must reach exactly 0, not merely a small gain. The
    // frame run afterwards gives playback the chance to pass the new mixer value on to the
    // channel.
    AudioMixer::Main().SetFloat("volume_music", -80.0f);
    Frames(1);
    EXPECT_EQ(MixerOutput::ChannelGain(musicChannel), 0.0f);
    AudioMixer::Main().SetFloat("volume_music", 0.0f);
    Frames(1);
    // Back at 0 dB the channel returns to the 0.5 given to Play, so muting has not overwritten the
    // voice's own volume.
    EXPECT_NEAR(MixerOutput::ChannelGain(musicChannel), 0.5f, 1.0f / 128);

    // The click has played out in game time: its channel is handed back; stopping the music
    // frees its channel at once.
    Frames(10);
    // A gain of -1 marks a channel that holds no sound, which keeps it apart from the 0 of a muted
    // one.
    EXPECT_EQ(MixerOutput::ChannelGain(clickChannel), -1.0f);
    AudioPlayback::Stop(music);
    EXPECT_EQ(MixerOutput::ChannelGain(musicChannel), -1.0f);

    AudioPlayback::CloseDevice();
    EXPECT_FALSE(AudioPlayback::HasDevice());
    // Playing after the close takes the same path as having had no device from the start: the
    // voice is tracked but gets no channel.
    const auto after =
        AudioPlayback::Play(Clip("Sounds/ui_click.wav"), "SFX", 1.0f, false, "Canvas");
    EXPECT_TRUE(AudioPlayback::IsPlaying(after)) << "tracked after the device closed";
    EXPECT_EQ(AudioPlayback::ChannelOf(after), -1);
}
