/*
 * Checks what a launch of the shipped scene leads to: a first start against a later one, and the
 * music loop. The launch tests put the stored preferences they need in place before calling
 * Launch, then inspect the active scene, after two seconds of engine time where a level could have
 * spawned. Screen-shape detection needs no scene, just a size.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "gameplay/GameData.h"
#include "gameplay/levels/LevelSpawner.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

using Main::Game;

namespace {

class GameRoot : public Testing::EngineFixture {
protected:
    void TearDown() override {
        // The shape test ends on a square screen, so the portrait size is put back here.
        Engine::Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }
    // The shipped game scene, as a launch loads it.
    void Launch() {
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadScene("scenes/Game.json", error)) << error;
        Frames(1);
    }
};

}  // namespace

TEST_F(GameRoot, ScreenShapesFollowTheWidthOverHeightBands) {
    struct Case {
        int width, height;
        bool iPhoneX, iPad;
    };
    // 1080x2160 is 0.5, about 0.038 from the tall shape's 0.4618, so it counts as tall. The
    // tablets are 0.75 and 0.7496; the square, 1.0, lies outside both bands.
    const Case cases[] = {
        {1080, 1920, false, false},  // 0.5625 is 0.1007 from the tall shape: not below 0.1
        {1080, 2160, true, false},  {1125, 2436, true, false},  {1536, 2048, false, true},
        {2048, 2732, false, true},  {1080, 1080, false, false},
    };
    for (const auto& c : cases) {
        Engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Game::IsIPhoneX(), c.iPhoneX) << c.width << "x" << c.height;
        EXPECT_EQ(Game::IsIPad(), c.iPad) << c.width << "x" << c.height;
    }
}

TEST_F(GameRoot, FirstLaunchWritesTheKeyAndStartsLevelZero) {
    // Read before the launch, to show that zero is the value with nothing stored.
    EXPECT_EQ(Main::GameData::CurrentLevelIndex(), 0);
    Launch();
    EXPECT_EQ(Game::Instance->GetGameObject()->Name(), "Game");
    EXPECT_TRUE(Engine::Prefs::HasKey(Game::FirstBootKey));
    EXPECT_EQ(Engine::Prefs::GetInt(Game::FirstBootKey), 1);
    auto* spawner = Engine::Scene::Active().FindObjectOfType<Gameplay::Levels::LevelSpawner>();
    ASSERT_NE(spawner, nullptr);
    Engine::FrameLoop::RunFor(2.0);
    EXPECT_EQ(spawner->CurrentLevel().LevelIndex, 0);
    EXPECT_NE(spawner->MainBag(), nullptr);
    EXPECT_EQ(spawner->SpawnedItems().size(), spawner->CurrentLevel().ItemsToSpawn.size());
    EXPECT_FALSE(spawner->SpawnedItems().empty());
}

TEST_F(GameRoot, AStoredFirstBootKeyOfAnyValueMeansALaterLaunch) {
    // Zero is stored on purpose: it shows that the key's presence decides, since a test for a
    // nonzero value would take this for a first launch.
    Engine::Prefs::SetInt(Game::FirstBootKey, 0);
    Launch();
    Engine::FrameLoop::RunFor(2.0);
    auto* spawner = Engine::Scene::Active().FindObjectOfType<Gameplay::Levels::LevelSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->MainBag(), nullptr);
}

TEST_F(GameRoot, TheMusicLoopPlaysThroughTheMusicGroupFromTheFirstScreen) {
    Engine::Prefs::SetInt(Game::FirstBootKey, 1);  // a later launch opens on Home
    Engine::AudioMixer::Main().ResetVolumes();
    Launch();
    Engine::AudioSource* music = nullptr;
    // The search goes on after a match, so a second source on the group is caught too.
    for (auto* source : Engine::Scene::Active().FindObjectsOfType<Engine::AudioSource>()) {
        if (source->Output == "Music") {
            EXPECT_EQ(music, nullptr) << "one music source";
            music = source;
        }
    }
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Clip.Path(), "Sounds/music_loop.ogg");
    EXPECT_TRUE(music->Loop);
    EXPECT_TRUE(music->IsPlaying());
    const float gain = music->Gain();
    // Without an audible start, the silence expected at the end would prove nothing.
    EXPECT_GT(gain, 0.0f);
    // The music switch reaches it through the group; the effects switch does not.
    Engine::AudioMixer::Main().SetFloat("volume_sfx", Engine::AudioMixer::SilentDecibels);
    EXPECT_EQ(music->Gain(), gain);
    Engine::AudioMixer::Main().SetFloat("volume_music", Engine::AudioMixer::SilentDecibels);
    EXPECT_EQ(music->Gain(), 0.0f);
    // The mixer is shared, so the silenced groups are restored for later tests.
    Engine::AudioMixer::Main().ResetVolumes();
}
