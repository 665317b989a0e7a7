/*
 * Checks how audio sources start, stop and mix their sounds, without a sound device. Sounds are
 * observed through AudioPlayback, which keeps what is playing now apart from the record of what
 * was played; several tests compare the two. The gain of a sound is the source's volume, times the
 * scale of a one-shot, times the gain of its mixer group. Game time moves only when a test runs
 * frames, so sounds end at predictable points.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/SceneDump.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "tests/platform/media/audio/AudioFixture.h"

using namespace Engine;

namespace {

class AudioSourceTest : public Testing::AudioFixture {
protected:
    AudioSource* Music() {
        // The fixture runs this before the source is enabled. PlayOnAwake takes effect on
        // enabling, so setting it on a source that is already live would not start the music here.
        return Source("Music", [this](AudioSource& s) {
            s.Clip = Clip("Sounds/music_loop.ogg");
            s.Loop = true;
            s.PlayOnAwake = true;
            s.Output = "Music";
        });
    }
    AudioSource* Sfx(const std::string& name = "Canvas") {
        return Source(name, [](AudioSource&) {});
    }
};

// Half gain in decibels: 20 * log10(0.5) is about -6.0206.
constexpr float HalfGainDecibels = -6.0206f;

}  // namespace

TEST(AudioMixer, DecibelsBecomeLinearGainWithMinusEightyAsSilence) {
    struct Case {
        float decibels;
        float gain;
    };
    // The cases around -80 show a cut-off: -79.9 dB still gives 10^(-79.9 / 20), about 1.01e-4,
    // while -80 and below give 0. At the top, 40 dB gives 10 and not 100, because the input is
    // capped at 20 dB.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{HalfGainDecibels, 0.5f}, Case{-20.0f, 0.1f},
          Case{-79.9f, 1.0116e-4f}, Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{40.0f, 10.0f}}) {
        SCOPED_TRACE(c.decibels);
        // The tolerance scales with the expected gain, so the silent cases have none and must be
        // exactly 0.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f);
    }
}

TEST_F(AudioSourceTest, PlayOneShotIsRecordedWithItsGroupTimeAndGain) {
    ASSERT_TRUE(AudioMixer::Main().SetFloat("volume_sfx", HalfGainDecibels));
    // Moves game time on before the sound starts, so that the recorded time is checked against a
    // clock that has run.
    Frames(3);
    AudioSource* source = Source("Canvas", [](AudioSource& s) { s.Volume = 0.5f; });
    source->PlayOneShot(Clip("Sounds/ui_click.wav"), 0.5f);

    ASSERT_EQ(AudioPlayback::Played().size(), 1u);
    const PlayedSound& played = AudioPlayback::Played().front();
    EXPECT_EQ(played.Clip, "Sounds/ui_click.wav");
    EXPECT_EQ(played.Group, "SFX");
    EXPECT_EQ(played.Source, "Canvas");
    EXPECT_DOUBLE_EQ(played.Time, Time::GameTimeDouble());
    // Volume leaves the mixer out: 0.5 of the source times 0.5 of the one-shot is 0.25. Gain
    // includes the group's half, which makes 0.125.
    EXPECT_FLOAT_EQ(played.Volume, 0.25f);
    EXPECT_NEAR(played.Gain, 0.125f, 1e-5f);
    EXPECT_FALSE(played.Loop);
    EXPECT_EQ(AudioPlayback::CountPlayed("Sounds/ui_click.wav"), 1u);
    EXPECT_TRUE(source->IsPlaying());

    // The click lasts 70 ms: gone after five frames, and still played only once.
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioPlayback::Playing().size(), 0u);
    EXPECT_EQ(AudioPlayback::CountPlayed("Sounds/ui_click.wav"), 1u);

    const Json dump = SceneDump::Build();
    // The click is no longer playing at this point, so the dump must take its sounds from the
    // played record.
    ASSERT_EQ(dump["sounds"].size(), 1u) << dump.dump();
    EXPECT_EQ(dump["sounds"][0]["clip"], "Sounds/ui_click.wav");
    EXPECT_EQ(dump["sounds"][0]["group"], "SFX");
}

TEST_F(AudioSourceTest, MixerParametersChangeTheGainOfMusicThatIsAlreadyPlaying) {
    AudioSource* music = Music();
    ASSERT_TRUE(music->IsPlaying()) << "plays when enabled";
    EXPECT_FLOAT_EQ(music->Gain(), 1.0f);

    EXPECT_TRUE(AudioMixer::Main().SetFloat("volume_sfx", -80.0f));
    EXPECT_FLOAT_EQ(music->Gain(), 1.0f) << "the sound-effects group is another group";

    EXPECT_TRUE(AudioMixer::Main().SetFloat("volume_music", -80.0f));
    // No frame has run since SetFloat, so the gain is worked out from the mixer's present value
    // when it is asked for.
    EXPECT_FLOAT_EQ(music->Gain(), 0.0f);
    EXPECT_TRUE(music->IsPlaying()) << "muted music goes on, silently";
    // Starts at a value the mixer does not hold, which proves that GetFloat writes its result.
    float decibels = 1.0f;
    ASSERT_TRUE(AudioMixer::Main().GetFloat("volume_music", decibels));
    EXPECT_FLOAT_EQ(decibels, -80.0f);

    // 2400 frames are 40 s at 60 frames a second, against a track of 28.8 s.
    Frames(60 * 40);  // longer than the track: it loops
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_TRUE(AudioMixer::Main().SetFloat("volume_music", 0.0f));
    EXPECT_FLOAT_EQ(music->Gain(), 1.0f);
    EXPECT_EQ(AudioPlayback::CountPlayed("Sounds/music_loop.ogg"), 1u) << "a loop is one sound";

    // Values outside the range are clamped; an unknown parameter is reported and changes nothing.
    EXPECT_TRUE(AudioMixer::Main().SetFloat("volume_music", -500.0f));
    ASSERT_TRUE(AudioMixer::Main().GetFloat("volume_music", decibels));
    EXPECT_FLOAT_EQ(decibels, AudioMixer::SilentDecibels);
    LogCapture log;
    EXPECT_FALSE(AudioMixer::Main().SetFloat("volume_voice", 0.0f));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Audio mixer has no exposed parameter: volume_voice"));
    EXPECT_FALSE(AudioMixer::Main().GetFloat("volume_voice", decibels));
}

TEST_F(AudioSourceTest, EverythingASourcePlaysStopsWhenItIsDisabledOrDestroyed) {
    // Each entry pairs a name for the trace with one way of silencing the source. The third one
    // reaches the source through its parent, which is why the test puts the music under another
    // object.
    const std::pair<const char*, std::function<void(AudioSource*)>> ways[] = {
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"object deactivated", [](AudioSource* s) { s->GetGameObject()->SetActive(false); }},
        {"parent deactivated",
         [](AudioSource* s) { s->GetGameObject()->Parent()->SetActive(false); }},
        {"object destroyed", [](AudioSource* s) { Destroy(s->GetGameObject()); }},
    };
    for (const auto& [way, stop] : ways) {
        SCOPED_TRACE(way);
        GameObject* parent = GameObject::Create("Screen");
        AudioSource* music = Music();
        music->GetTransform().SetParent(&parent->GetTransform());
        music->PlayOneShot(Clip("Sounds/confetti.wav"));
        // The looping clip and the one-shot are both counted, so each way has to stop both kinds
        // of sound.
        ASSERT_EQ(AudioPlayback::Playing().size(), 2u);

        stop(music);
        // Neither sound could run out within one frame: the music loops and the confetti lasts
        // longer than 0.05 s. An empty list therefore means that they were stopped.
        Frames(1);
        EXPECT_EQ(AudioPlayback::Playing().size(), 0u);
        // Removes the objects of this case, so the next one again starts from an empty scene.
        Scene::Active().Clear();
    }
}

TEST_F(AudioSourceTest, PlayStartsTheClipAgainCuttingItOffWhileOneShotsOverlap) {
    AudioSource* canvas = Sfx();
    canvas->Clip = Clip("Sounds/ui_whoosh.wav");
    canvas->Play();
    // Changing the clip does not touch the sound in progress; the Play that follows is what cuts
    // it off.
    canvas->Clip = Clip("Sounds/ui_click.wav");
    canvas->Play();
    ASSERT_EQ(AudioPlayback::Playing().size(), 1u) << "one UI sound at a time";
    EXPECT_EQ(AudioPlayback::Playing()[0].Clip, "Sounds/ui_click.wav");
    // The sound that was cut off stays in the record, so two were played while one is playing.
    EXPECT_EQ(AudioPlayback::Played().size(), 2u);

    canvas->PlayOneShot(Clip("Sounds/item_pop.wav"));
    canvas->PlayOneShot(Clip("Sounds/item_pop.wav"));
    // One sound from Play and two one-shots of the same clip: a one-shot replaces neither the main
    // sound nor an equal one-shot.
    EXPECT_EQ(AudioPlayback::Playing().size(), 3u);

    // Stop ends the one-shots too, not just the sound started by Play.
    canvas->Stop();
    EXPECT_FALSE(canvas->IsPlaying());
    EXPECT_EQ(AudioPlayback::Playing().size(), 0u);
}

TEST_F(AudioSourceTest, AVolumeChangeReachesTheSoundsThatArePlaying) {
    AudioSource* music = Music();
    music->PlayOneShot(Clip("Sounds/hint.wav"), 0.5f);
    // Volume is a plain field, so the sounds already started have to pick the change up later; the
    // test gives them one frame.
    music->Volume = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(music->Gain(), 0.25f);
    // The one-shot keeps its scale of the source's volume.
    const auto playing = AudioPlayback::Playing();
    // The list keeps the order in which sounds started, so the one-shot is at index 1, behind the
    // music.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[1].Clip, "Sounds/hint.wav");
    // 0.25 of the source times the one-shot's own 0.5 is 0.125. Had the volume been fixed at the
    // start, this would still be 0.5.
    EXPECT_FLOAT_EQ(playing[1].Gain, 0.125f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
    const Json scene = {{"objects",
                         {{{"name", "Music"},
                           {"components",
                            {{{"type", "AudioSource"},
                              {"Clip", "Sounds/music_loop.ogg"},
                              {"Volume", 0.6},
                              {"Loop", true},
                              {"PlayOnAwake", true},
                              {"Output", "Music"}}}}}}}};
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadSceneJson(scene, "scenes/Test.json", error)) << error;
    auto* music = Scene::Active().Find("Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Gain(), 0.6f);

    music->GetGameObject()->SetActive(false);
    // Switching the object off ended the first loop and switching it on starts a second, hence two
    // sounds played but one playing.
    music->GetGameObject()->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(AudioPlayback::CountPlayed("Sounds/music_loop.ogg"), 2u);
    EXPECT_EQ(AudioPlayback::Playing().size(), 1u);

    const Json dumped = SceneDump::Build()["objects"][0]["components"][0];
    EXPECT_EQ(dumped["Clip"], "Sounds/music_loop.ogg");
    EXPECT_EQ(dumped["Output"], "Music");
    EXPECT_EQ(dumped["Loop"], true);
}

TEST_F(AudioSourceTest, MistakesAreReportedAndPlayGoesOn) {
    LogCapture log;
    AudioSource* source = Source("Speaker", [](AudioSource& s) { s.Output = "Voices"; });
    source->PlayOneShot(Clip("Sounds/stamp.wav"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Unknown audio mixer group \"Voices\" on Speaker, playing through Master"));
    ASSERT_EQ(AudioPlayback::Played().size(), 1u);
    // The record holds the group that was really used, not the name the source asked for.
    EXPECT_EQ(AudioPlayback::Played().back().Group, "Master");

    source->PlayOneShot(AudioClip());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayOneShot without a clip on Speaker"));

    source->SetEnabled(false);
    source->PlayOneShot(Clip("Sounds/stamp.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot play a one-shot on a disabled audio source: Speaker"));
    // Refused one-shots leave no entry: of the three attempts, just the first one counts.
    EXPECT_EQ(AudioPlayback::Played().size(), 1u) << "nothing more was played";

    source->SetEnabled(true);
    source->Clip = AudioClip();
    source->Play();  // no clip: nothing to play, and nothing to report
    // The stamp from the start of the test was ended by disabling the source, and enabling it
    // again does not bring it back.
    EXPECT_FALSE(source->IsPlaying());
}
