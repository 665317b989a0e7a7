/*
 * Checks that sound files are loaded into clips and that a bad file becomes a readable error. The
 * first test reads the game's own sounds through the fixture's Clip helper, while the other two
 * write files into a temporary content folder and switch to it before loading. The valid file
 * comes from Wav, which builds one in memory so that its length is known exactly. Failures are
 * provoked through the scene loader, so the tests see the whole message a scene author would get.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/SceneLoader.h"
#include "platform/media/audio/AudioClip.h"
#include "tests/platform/media/audio/AudioFixture.h"
#include "tests/support/ContentFixture.h"

using namespace Engine;

namespace {

class AudioClipTest : public Testing::AudioFixture {};

// A 16-bit PCM WAV file of silence.
std::string Wav(int frequency, int channels, int frames) {
    // Writes the low bytes of a value, least significant first, as WAV headers require. For
    // example le(22050, 2), which is 0x5622, gives the bytes 22 56.
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return out;
    };
    // Two bytes for each 16-bit sample: 11025 stereo frames give 11025 * 2 * 2 = 44100 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    // The RIFF size counts what follows its own 8-byte header: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data header make 36, plus the samples.
    return "RIFF" + le(36 + dataBytes, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) +
           le(channels, 2) + le(frequency, 4) + le(frequency * channels * 2, 4) +
           le(channels * 2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

}  // namespace

TEST_F(AudioClipTest, EveryGameSoundIsAShortMono44100HzFileWithinItsSizeLimit) {
    const std::string effects[] = {
        "ui_click.wav",      "ui_whoosh.wav",      "item_pick.wav", "item_drop_good.wav",
        "item_drop_bad.wav", "item_pop.wav",       "bag_drop.wav",  "bag_close.wav",
        "confetti.wav",      "level_complete.ogg", "stamp.wav",     "dustbin.wav",
        "hint.wav"};
    for (const auto& name : effects) {
        SCOPED_TRACE(name);
        AudioClip clip = Clip("Sounds/" + name);
        EXPECT_EQ(clip.Frequency(), 44100);
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_GT(clip.Length(), 0.05f);
        EXPECT_LE(clip.Length(), 1.5f);
        EXPECT_LT(std::filesystem::file_size(Content::Resolve(clip.Path())), 100'000u);
    }
    AudioClip music = Clip("Sounds/music_loop.ogg");
    // Twelve bars of four beats are 48 beats of 0.6 s each, which is 28.8 s. The tight tolerance
    // catches padding that would be heard as a gap when the track loops.
    EXPECT_NEAR(music.Length(), 28.8f, 1e-4f) << "twelve bars at 100 beats a minute";
    EXPECT_EQ(music.Frequency(), 44100);
    EXPECT_LT(std::filesystem::file_size(Content::Resolve(music.Path())), 1'500'000u);
}

TEST_F(AudioClipTest, AClipIsReadOnceAndSharedAndItsLengthComesFromItsSamples) {
    Testing::ContentFolder folder;
    folder.Write("Sounds/half.wav", Wav(22050, 2, 11025));
    folder.Use();
    AudioClip clip = Clip("Sounds/half.wav");
    // 11025 frames at 22050 Hz last 0.5 s. Counting the samples of both channels as frames would
    // give 1 s.
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    EXPECT_EQ(clip.Frequency(), 22050);
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(Clip("Sounds/half.wav"), clip);
    EXPECT_EQ(Clip("Sounds/half.wav").Id(), clip.Id());
}

TEST_F(AudioClipTest, AClipThatCannotBeLoadedIsAContentErrorNamingThePath) {
    Testing::ContentFolder folder;
    folder.Write("Sounds/broken.wav", "RIFF but nothing after it");
    folder.Write("Sounds/broken.ogg", "not an ogg");
    folder.Write("Sounds/notes.txt", "la la la");
    folder.Use();
    struct Case {
        const char* path;
        const char* reason;
    };
    // Each case pairs a path with the reason expected after it. The last path climbs out of the
    // content folder and is reported like a missing file.
    for (const Case& c : {Case{"Sounds/missing.wav", "sound file not found"},
                          Case{"Sounds/broken.wav", "cannot decode the sound"},
                          Case{"Sounds/broken.ogg", "cannot decode the sound (not an Ogg file)"},
                          Case{"Sounds/notes.txt", "expected a .wav or .ogg sound"},
                          Case{"../Sounds/escape.wav", "sound file not found"}}) {
        SCOPED_TRACE(c.path);
        const Json scene = {{"objects",
                             {{{"name", "Canvas"},
                               {"components", {{{"type", "AudioSource"}, {"Clip", c.path}}}}}}}};
        std::string error;
        EXPECT_FALSE(SceneLoader::LoadSceneJson(scene, "scenes/Test.json", error));
        EXPECT_NE(error.find("scenes/Test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(c.path) + ": " + c.reason), std::string::npos) << error;
        // The scene names one object, yet none may remain after the failed load, which also lets
        // the next case start from an empty scene.
        EXPECT_EQ(Scene::Active().ObjectCount(), 0u) << "nothing is left behind";
    }

    // No clip at all is allowed.
    const Json silent = {
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "AudioSource"}, {"Clip", nullptr}}}}}}}};
    std::string error;
    EXPECT_TRUE(SceneLoader::LoadSceneJson(silent, "scenes/Test.json", error)) << error;
}
