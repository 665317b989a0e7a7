/*
 * Tests the components behind the settings screen: sound switches, language button, version label,
 * platform-dependent images and canvas scaling. Each test builds a small scene from JSON, drives a
 * component directly, and compares what is shown with what is stored in Prefs or set on the mixer.
 * The mixer, the prefs and the language event are reached through static calls, so the fixture
 * resets the mixer around each test, and tests that loop over cases call Restart between them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/GameRoot.h"
#include "localization/LocalizationSystem.h"
#include "menu/AudioMuteToggle.h"
#include "menu/AudioSystem.h"
#include "menu/LanguageChanger.h"
#include "menu/VersionText.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "tests/ui/UIFixture.h"

using Gameplay::Audio::AudioSystem;

namespace {

// A root that only knows the audio system.
class AudioRoot : public Main::GameRoot {
public:
    // Level starts do nothing here; the root exists so that a scene can hand out its audio system.
    void StartLastLevel() override {}
    void StartLevel(int) override {}
    // Publishes this root through the static Instance, where code without a direct reference to it
    // can reach it.
    void OnEnable() override { Instance = this; }
    void OnDestroy() override {
        // Clears Instance only while it still points here, so destroying an old root after a newer
        // one was enabled does not wipe the newer one.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
    // Ties the member to the "_audioSystem" key, which the toggle test fills with a reference in
    // its scene JSON.
    void Fields(Engine::FieldVisitor& v) override { v.Field("_audioSystem", _audioSystem); }
};
// Registration lets scene data create the root by the type name "AudioRoot".
LUGORA_REGISTER_COMPONENT(AudioRoot);

class Settings : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The main mixer outlives a single test, so a channel left at -80 would otherwise leak
        // into the next one.
        Engine::AudioMixer::Main().ResetVolumes();
    }
    void TearDown() override {
        Engine::AudioMixer::Main().ResetVolumes();
        // The event is static as well, so it is reset here before the base fixture tears the scene
        // down.
        Localization::LocalizationSystem::OnLanguageChanged.Reset();
        UIFixture::TearDown();
    }
    static float Volume(const char* parameter) {
        // Starts at 1, a value no test expects, so a parameter that could not be read does not
        // pass for 0 or -80.
        float decibels = 1.0f;
        EXPECT_TRUE(Engine::AudioMixer::Main().GetFloat(parameter, decibels));
        return decibels;
    }
    static AudioSystem* LoadAudioSystem() {
        Load(Json::array(
            {{{"name", "Audio"},
              {"components", Json::array({{{"type", "AudioSystem"}, {"_audioMixer", "Main"}}})}}}));
        return Find<AudioSystem>("Audio");
    }
};

}  // namespace

TEST_F(Settings, TheSavedMuteSwitchesApplyToTheMixerFromTheFirstFrame) {
    struct Case {
        bool MuteMusic;
        bool MuteSfx;
        float Music;
        float Sfx;
    };
    // All four combinations are tried, which shows that the two switches act separately: -80 dB is
    // a muted channel and 0 dB is full volume.
    for (const Case& c : {Case{false, false, 0.0f, 0.0f}, Case{true, false, -80.0f, 0.0f},
                          Case{false, true, 0.0f, -80.0f}, Case{true, true, -80.0f, -80.0f}}) {
        SCOPED_TRACE(std::to_string(c.MuteMusic) + std::to_string(c.MuteSfx));
        Restart();
        // Without this, a channel muted in the previous case could still be at -80 when the next
        // one expects 0.
        Engine::AudioMixer::Main().ResetVolumes();
        if (c.MuteMusic || c.MuteSfx) {  // a first run stores nothing
            // Saved before the audio system exists, so the volumes checked below must come from
            // what it reads while starting. As soon as one switch is set, both are stored,
            // including the one that is false.
            AudioSystem::SetMuteMusic(c.MuteMusic);
            AudioSystem::SetMuteSfx(c.MuteSfx);
        }
        LoadAudioSystem();
        EXPECT_EQ(Volume("volume_music"), c.Music);
        EXPECT_EQ(Volume("volume_sfx"), c.Sfx);
    }
}

TEST_F(Settings, TogglingASwitchTwiceRestoresItAndItsVolume) {
    AudioSystem* audio = LoadAudioSystem();
    // The toggle returns whether the sound is on after the call, which is the opposite sense of
    // the stored "MuteMusic" value.
    EXPECT_FALSE(audio->ToggleMusic()) << "music is now off";
    EXPECT_TRUE(AudioSystem::MuteMusic());
    EXPECT_TRUE(Engine::Prefs::GetBool("MuteMusic"));
    EXPECT_EQ(Volume("volume_music"), -80.0f);
    EXPECT_EQ(Volume("volume_sfx"), 0.0f) << "the other switch is untouched";
    EXPECT_TRUE(audio->ToggleMusic());
    // The fallback of true makes a missing entry fail: switching back on has to store false, not
    // merely leave the key out.
    EXPECT_FALSE(Engine::Prefs::GetBool("MuteMusic", true));
    EXPECT_EQ(Volume("volume_music"), 0.0f);

    EXPECT_FALSE(audio->ToggleSfx());
    EXPECT_EQ(Volume("volume_sfx"), -80.0f);
    EXPECT_EQ(Volume("volume_music"), 0.0f);
    EXPECT_TRUE(audio->ToggleSfx());
    EXPECT_EQ(Volume("volume_sfx"), 0.0f);
}

TEST_F(Settings, TheLanguageButtonCyclesThroughEveryShippedLanguageShowingItsFlag) {
    // The language system is set up before the scene loads, so there is a current language whose
    // flag the button can show.
    Localization::LocalizationSystem::Initialize();
    Load(Json::array(
        {{{"name", "Language"},
          {"components",
           Json::array({Rect(),
                        {{"type", "Image"}},
                        {{"type", "LanguageChanger"},
                         {"_flag", {{"ref", "Language"}, {"component", "Image"}}}}})}}}));
    auto* changer = Find<Menu::LanguageChanger>("Language");
    auto* flag = Find<Engine::Image>("Language");
    // Kept as a pointer, because the last check compares identity: coming back round must yield
    // the same language object.
    const auto* first = Localization::LocalizationSystem::Current();
    EXPECT_EQ(flag->Sprite.Path(), first->FlagSprite);
    std::set<std::string> flags;
    // Eight steps that give eight different flags and end on the starting language mean that the
    // cycle visits each language once. A repeated flag would leave the set smaller than eight.
    for (int i = 0; i < 8; ++i) {
        changer->Next();
        EXPECT_EQ(flag->Sprite.Path(), Localization::LocalizationSystem::Current()->FlagSprite);
        flags.insert(flag->Sprite.Path());
        // The fallback of -1 keeps a missing entry apart from a language whose numeric value is 0.
        EXPECT_EQ(Engine::Prefs::GetInt("Localization_Language", -1),
                  static_cast<int>(Localization::LocalizationSystem::Current()->Language));
    }
    EXPECT_EQ(flags.size(), 8u) << "eight languages, each with its own flag";
    EXPECT_EQ(Localization::LocalizationSystem::Current(), first) << "eight steps come back round";
}

TEST_F(Settings, TheVersionLabelShowsTheBuildsVersion) {
    Load(
        Json::array({{{"name", "Version"},
                      {"components",
                       Json::array({Rect(),
                                    {{"type", "Text"}},
                                    {{"type", "VersionText"},
                                     {"_text", {{"ref", "Version"}, {"component", "Text"}}}}})}}}));
    // The macro is a string literal, so the compiler joins it to the "v" in front of it.
    EXPECT_EQ(Find<Engine::Text>("Version")->GetText(), "v" LUGORA_TEST_VERSION);
}

TEST_F(Settings, EachMuteToggleShowsItsSwitchAndFollowsEveryTap) {
    struct Case {
        const char* Type;
        const char* Parameter;
        const char* Key;
    };
    for (const Case& c :
         {Case{"Music", "volume_music", "MuteMusic"}, Case{"Sfx", "volume_sfx", "MuteSfx"}}) {
        SCOPED_TRACE(c.Type);
        Restart();
        Engine::AudioMixer::Main().ResetVolumes();
        // Builds the form in which scene data points at a component: the path of its object plus
        // the component's type name.
        auto ref = [](const char* path, const char* component) {
            return Json{{"ref", path}, {"component", component}};
        };
        // The toggle names no audio system in its own fields; the root object is what holds the
        // reference to it.
        Load(Json::array(
            {{{"name", "Audio"},
              {"components", Json::array({{{"type", "AudioSystem"}, {"_audioMixer", "Main"}}})}},
             {{"name", "Root"},
              {"components", Json::array({{{"type", "AudioRoot"},
                                           {"_audioSystem", ref("Audio", "AudioSystem")}}})}},
             {{"name", "Toggle"},
              {"components", Json::array({Rect(),
                                          {{"type", "Image"}},
                                          {{"type", "AudioMuteToggle"},
                                           {"_onSprite", "Sprites/UI/icon_music_on.svg"},
                                           {"_offSprite", "Sprites/UI/icon_music_off.svg"},
                                           {"_image", ref("Toggle", "Image")},
                                           {"_audioType", c.Type}}})}}}));
        auto* toggle = Find<Gameplay::Audio::AudioMuteToggle>("Toggle");
        auto* image = Find<Engine::Image>("Toggle");
        EXPECT_EQ(image->Sprite.Path(), "Sprites/UI/icon_music_on.svg") << "a first run is all on";
        toggle->HandleClick();
        EXPECT_EQ(image->Sprite.Path(), "Sprites/UI/icon_music_off.svg");
        EXPECT_TRUE(Engine::Prefs::GetBool(c.Key));
        EXPECT_EQ(Volume(c.Parameter), -80.0f);
        toggle->HandleClick();
        EXPECT_EQ(image->Sprite.Path(), "Sprites/UI/icon_music_on.svg");
        // As the fallback is true, this passes only if the second tap stored false.
        EXPECT_FALSE(Engine::Prefs::GetBool(c.Key, true));
        EXPECT_EQ(Volume(c.Parameter), 0.0f);

        // A toggle enabled later shows the saved switch.
        toggle->HandleClick();
        // The third tap left the sound muted, so the saved switch is off when the object is
        // disabled.
        toggle->GetGameObject()->SetActive(false);
        // Emptying the sprite while the object is inactive ensures that the icon seen afterwards
        // was set by enabling it, and is not left over from the last tap.
        image->Sprite = {};
        toggle->GetGameObject()->SetActive(true);
        EXPECT_EQ(image->Sprite.Path(), "Sprites/UI/icon_music_off.svg");
    }
}

TEST_F(Settings, PlatformControlsTakeTheirAndroidFaces) {
    auto ref = [](const char* path, const char* component) {
        return Json{{"ref", path}, {"component", component}};
    };
    // Each control gets different sprites for the two platforms, so picking the wrong one shows up
    // in the path.
    Load(Json::array({{{"name", "Badge"},
                       {"components", Json::array({Rect(),
                                                   {{"type", "Image"}},
                                                   {{"type", "PlatformBasedImage"},
                                                    {"_ios", "Sprites/UI/icon_star.svg"},
                                                    {"_android", "Sprites/UI/icon_play.svg"}}})}},
                      {{"name", "Board"},
                       {"components",
                        Json::array({Rect(),
                                     {{"type", "Image"}},
                                     {{"type", "LeaderBoardsButton"},
                                      {"_image", ref("Board", "Image")},
                                      {"_iosSprite", "Sprites/UI/icon_star.svg"},
                                      {"_androidSprite", "Sprites/UI/icon_leaderboard.svg"}}})}}}));
    auto* badge = Find<Engine::Image>("Badge");
    EXPECT_EQ(badge->Sprite.Path(), "Sprites/UI/icon_play.svg");
    // The badge's rectangle must take on the size of the chosen sprite; for the board only the
    // sprite is checked.
    EXPECT_EQ(Find<Engine::RectTransform>("Badge")->Size(), badge->Sprite.NativeSize())
        << "shown at its native size";
    EXPECT_EQ(Find<Engine::Image>("Board")->Sprite.Path(), "Sprites/UI/icon_leaderboard.svg");
}

TEST_F(Settings, OnlyA3To4ScreenScalesTheCanvasByItsHeight) {
    struct Case {
        int Width;
        int Height;
        float Match;
    };
    // 1536 / 2048 and 768 / 1024 are both 0.75, so the match becomes 1. The other two come to
    // 0.5625 and about 0.46 and keep the 0.5 written in the scene data.
    for (const Case& c : {Case{1536, 2048, 1.0f}, Case{768, 1024, 1.0f}, Case{1080, 1920, 0.5f},
                          Case{1125, 2436, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        Restart();
        // Set before loading, so the scaler component already meets this screen size when it
        // starts.
        Engine::Screen::SetSize(c.Width, c.Height);
        Load(Json::array(
            {{{"name", "Screens"},
              {"components",
               Json::array(
                   {{{"type", "Canvas"}},
                    {{"type", "CanvasScaler"}, {"MatchWidthOrHeight", 0.5}},
                    {{"type", "IPadCanvasScaler"},
                     {"_canvasScaler", {{"ref", "Screens"}, {"component", "CanvasScaler"}}}}})}}}));
        EXPECT_EQ(Find<Engine::CanvasScaler>("Screens")->MatchWidthOrHeight, c.Match);
    }
}
