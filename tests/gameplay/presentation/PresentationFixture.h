// A headless board for the level presentation: a small content folder with two worlds (four
// levels, then two), flat sprites, a bag template, a sound; a camera and a canvas; helpers
// that build the presentation's components in code as the scene authors them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gameplay/board/Bag.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/media/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

// Each test gets its own fixture object: SetUp writes the content folder, points the engine at it
// and loads Scene. The test then reaches the loaded objects with Object and Get, adds bags and
// items from the templates, lets game time pass with Seconds and asks CountPlayed what was heard.
// The paths in Scene, in the templates and in WriteContent are plain strings that must agree, so
// renaming a sprite, sound or object means changing it in each of them.
class PresentationFixture : public EngineFixture {
protected:
    // The order matters: audio state is cleared first, then the folder is written and made the
    // content root, and only then is the scene loaded, because the scene names its sprites, sounds
    // and skeletons by paths inside that folder.
    void SetUp() override {
        EngineFixture::SetUp();
        // Every test uses the same relative clip names over a folder written anew, so clips kept
        // from an earlier test are dropped before any source asks for one.
        Engine::AudioClip::ClearCache();
        Engine::AudioPlayback::CloseDevice();
        Engine::AudioPlayback::Reset();
        WriteContent();
        _content.Use();
        // Set before the scene is loaded, so the canvas and its scaler start from a known portrait
        // screen whatever size an earlier test left behind.
        Engine::Screen::SetSize(1080, 1920);
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // half-built scene; TearDown still runs.
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson(Engine::Json::parse(Scene), "test", error))
            << error;
    }
    // Playback is reset after the base has torn down, so whatever that teardown does to the audio
    // is wiped too and the next test starts from nothing.
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::AudioPlayback::Reset();
    }

    // Scene gives this clip to the Ok, Error and Stamp sources alike, so a count of it tells how
    // many of those sounds played together, not which source played them.
    static constexpr const char* StampSound = "Sounds/stamp.wav";
    // Plays are counted by path, so this must stay equal to the Clip written in Scene, which is a
    // raw string and cannot use the constant.
    static constexpr const char* BagCloseSound = "Sounds/bag_close.wav";
    static constexpr const char* ConfettiSound = "Sounds/confetti.wav";

    // The presentation's components wired as the game scene wires them.
    static constexpr const char* Scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "OrthographicSize": 5}]},
      {"name": "Levels", "components": [{"type": "LevelsManager"}]},
      {"name": "Sfx", "children": [
        {"name": "Ok", "components": [{"type": "AudioSource", "Clip": "Sounds/stamp.wav"}]},
        {"name": "Error", "components": [{"type": "AudioSource", "Clip": "Sounds/stamp.wav"}]},
        {"name": "Confetti", "components": [{"type": "AudioSource", "Clip": "Sounds/confetti.wav"}]},
        {"name": "BagClose", "components": [{"type": "AudioSource", "Clip": "Sounds/bag_close.wav"}]},
        {"name": "Stamp", "components": [{"type": "AudioSource", "Clip": "Sounds/stamp.wav"}]}]},
      {"name": "GameplayAudio", "components": [{"type": "GameplayAudioController",
        "_okAudioSource": {"ref": "Sfx/Ok", "component": "AudioSource"},
        "_errorAudioSource": {"ref": "Sfx/Error", "component": "AudioSource"},
        "_confettiAudioSource": {"ref": "Sfx/Confetti", "component": "AudioSource"},
        "_bagClosingAudioSource": {"ref": "Sfx/BagClose", "component": "AudioSource"}}]},
      {"name": "Closing", "components": [{"type": "ClosingBagAnimation",
        "_gameplayAudio": {"ref": "GameplayAudio", "component": "GameplayAudioController"},
        "_smokeSprites": ["Sprites/smoke0.svg", "Sprites/smoke1.svg"]}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler"}],
       "children": [
        {"name": "Confetti", "components": [{"type": "RectTransform"}, {"type": "Confetti"}],
         "children": [
          {"name": "Left", "components": [{"type": "RectTransform"}, {"type": "ParticleEmitter",
            "Bursts": [{"Time": 0, "Count": 30}], "StartLifetime": {"Min": 2, "Max": 2}}]},
          {"name": "Right", "components": [{"type": "RectTransform"}, {"type": "ParticleEmitter",
            "Bursts": [{"Time": 0, "Count": 20}], "StartLifetime": {"Min": 2, "Max": 2}}]}]},
        {"name": "ProgressBar", "components": [{"type": "RectTransform"}, {"type": "WorldProgressBar",
          "_root": {"ref": "Canvas/ProgressBar/Root"},
          "_fill": {"ref": "Canvas/ProgressBar/Root/Fill", "component": "Image"},
          "_icon": {"ref": "Canvas/ProgressBar/Root/Icon", "component": "Image"},
          "_levels": {"ref": "Levels", "component": "LevelsManager"}}],
         "children": [{"name": "Root", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image",
            "Sprite": "Sprites/white.svg", "Type": "Filled", "FillMethod": "Horizontal"}]},
          {"name": "Icon", "active": false, "components": [{"type": "RectTransform"},
            {"type": "Image"}]}]}]},
        {"name": "Passport", "components": [{"type": "RectTransform"}, {"type": "PassportAnimation",
          "_passport": {"ref": "Canvas/Passport/Panel", "component": "RectTransform"},
          "_leftStickerImage": {"ref": "Canvas/Passport/Panel/Left", "component": "Image"},
          "_rightStickerImage": {"ref": "Canvas/Passport/Panel/Right", "component": "Image"},
          "_stickerImage": {"ref": "Canvas/Passport/Panel/Sticker", "component": "Image"},
          "_soundEffect": {"ref": "Sfx/Stamp", "component": "AudioSource"},
          "_questionMarkStickerFill": "Sprites/question_fill.svg",
          "_questionMarkStickerMonochromatic": "Sprites/question_mono.svg"}],
         "children": [{"name": "Panel", "components": [{"type": "RectTransform"},
            {"type": "Image", "Sprite": "Sprites/white.svg"}], "children": [
          {"name": "Left", "components": [{"type": "RectTransform", "AnchoredPosition": [-200, 0]},
            {"type": "Image"}]},
          {"name": "Right", "components": [{"type": "RectTransform", "AnchoredPosition": [200, 0]},
            {"type": "Image"}]},
          {"name": "Sticker", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
        {"name": "Labels", "components": [{"type": "RectTransform"}, {"type": "NextDestinationLabels",
          "_root": {"ref": "Canvas/Labels/Root"},
          "_texts": [{"ref": "Canvas/Labels/Root/Title", "component": "Text"},
                     {"ref": "Canvas/Labels/Root/Place", "component": "Text"},
                     {"ref": "Canvas/Labels/Root/World", "component": "Text"}],
          "_placeNameText": {"ref": "Canvas/Labels/Root/Place", "component": "Text"},
          "_worldNameText": {"ref": "Canvas/Labels/Root/World", "component": "Text"}}],
         "children": [{"name": "Root", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Place", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "World", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
        {"name": "LevelCompleted", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "ContinueButton", "components": [{"type": "RectTransform", "AnchoredPosition": [0, -600]},
          {"type": "ContinueButton"}]},
        {"name": "EndLevel", "components": [{"type": "RectTransform"}, {"type": "EndLevelAnimation",
          "_gameplayAudio": {"ref": "GameplayAudio", "component": "GameplayAudioController"},
          "_closingBagAnimation": {"ref": "Closing", "component": "ClosingBagAnimation"},
          "_passportAnimation": {"ref": "Canvas/Passport", "component": "PassportAnimation"},
          "_worldProgressBar": {"ref": "Canvas/ProgressBar", "component": "WorldProgressBar"},
          "_confetti": {"ref": "Canvas/Confetti", "component": "Confetti"},
          "_levelCompletedText": {"ref": "Canvas/LevelCompleted", "component": "Text"},
          "_continueButton": {"ref": "Canvas/ContinueButton", "component": "ContinueButton"},
          "_airplaneAnimation": {"ref": "Canvas/Flight", "component": "AirplaneAnimation"},
          "_nextDestinationLabels": {"ref": "Canvas/Labels", "component": "NextDestinationLabels"},
          "_levels": {"ref": "Levels", "component": "LevelsManager"}}]},
        {"name": "Flight", "components": [{"type": "RectTransform"}, {"type": "AirplaneAnimation",
          "_airplaneAnimation": {"ref": "Canvas/Flight/Airplane", "component": "SkeletonAnimation"},
          "_rocketAnimation": {"ref": "Canvas/Flight/Rocket", "component": "SkeletonAnimation"}}],
         "children": [
          {"name": "Airplane", "components": [{"type": "RectTransform"},
            {"type": "SkeletonAnimation", "Skeleton": "Animations/Airplane.json"}]},
          {"name": "Rocket", "components": [{"type": "RectTransform"},
            {"type": "SkeletonAnimation", "Skeleton": "Animations/Rocket.json"}]}]}]}
    ]})";

    // The object at a path of names from a top-level object ("Canvas/Passport/Panel").
    static Engine::GameObject* Object(const std::string& path) {
        // Only the first slash splits the path: "Canvas/Passport/Panel" gives the root name
        // "Canvas" and leaves "Passport/Panel" for the transform's own search. Without a slash the
        // position is npos, and the substr below then takes the whole path as the root name.
        const auto slash = path.find('/');
        for (Engine::GameObject* root : Engine::Scene::Active().Roots()) {
            if (root->Name() != path.substr(0, slash)) {
                continue;
            }
            if (slash == std::string::npos) {
                return root;
            }
            // A root with the right name but without the rest of the path does not end the search;
            // a later root of the same name still gets its turn.
            if (Engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
                return t->GetGameObject();
            }
        }
        // This marks the test as failed but does not stop it, so the caller goes on with a null
        // pointer.
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    // Finds a component by its object's path. A missing object is reported twice, by Object and
    // again here, while an object that merely lacks the component is reported once. Both cases
    // return null after a failure that does not stop the test, so a test that uses the result
    // unchecked would crash there.
    template <typename T>
    static T* Get(const std::string& path) {
        Engine::GameObject* object = Object(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return component;
    }
    // A bag (a 2 x 2 box) or an item (a 0.4 x 0.4 box) placed in the world.
    static Gameplay::Bag* MakeBag(Engine::Vector3 position) {
        std::string error;
        // The rotation keeps its default; only the position is chosen by the caller.
        Engine::SceneLoader::Placement placement{position, {}};
        // The template path is resolved in the test's content folder, so this works only after
        // SetUp has written it. The null argument leaves the bag without a parent.
        Engine::GameObject* bag =
            Engine::SceneLoader::Instantiate("templates/Bag.json", nullptr, error, &placement);
        // The failure does not end the test, which is why the return below checks the pointer
        // again before using it.
        EXPECT_NE(bag, nullptr) << error;
        return bag ? bag->GetComponent<Gameplay::Bag>() : nullptr;
    }
    // The angle turns the item about the z axis. It matters for fit tests: the box reaches 0.2
    // from its centre along x when upright, but about 0.28 when turned by 45 degrees.
    static Gameplay::WorldItem* MakeItem(Engine::Vector3 position, float degrees = 0.0f) {
        std::string error;
        Engine::SceneLoader::Placement placement{position, Engine::Quaternion::EulerZ(degrees)};
        Engine::GameObject* item =
            Engine::SceneLoader::Instantiate("templates/Item.json", nullptr, error, &placement);
        EXPECT_NE(item, nullptr) << error;
        return item ? item->GetComponent<Gameplay::WorldItem>() : nullptr;
    }
    // The count runs from the reset in SetUp, so a test that looks at one step has to compare the
    // values before and after it.
    static size_t CountPlayed(const std::string& clip) {
        return Engine::AudioPlayback::CountPlayed(clip);
    }

    // Runs whole frames until `seconds` of game time have passed since now.
    static void Seconds(double seconds) {
        // The microsecond taken off absorbs rounding in the summed frame times. With steps of 1/60
        // s, half a second takes 30 frames; if the sum ended a hair short of 0.5, a strict
        // comparison would run a 31st. Zero or negative seconds run no frame.
        const double until = Engine::Time::GameTimeDouble() + seconds - 1e-6;
        // The loop waits for the game clock, so it ends only if the frames move that clock; with
        // game time stopped it would go on forever.
        while (Engine::Time::GameTimeDouble() < until) {
            Engine::FrameLoop::RunFrame();
        }
    }

private:
    // Writes every file that Scene and the two templates refer to. The small ones are generated
    // here, while the sounds, skeletons and vehicle sprites come from the project's own content
    // folder.
    void WriteContent() {
        // One rectangle covers the whole picture, so the sprite is a flat colour whose native size
        // is exactly w by h.
        auto svg = [&](const std::string& path, const std::string& colour, int w = 100,
                       int h = 100) {
            _content.Write(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                     std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                     "\"><rect width=\"" + std::to_string(w) + "\" height=\"" +
                                     std::to_string(h) + "\" fill=\"" + colour + "\"/></svg>");
        };
        // The digit in icon, colour and mono is the index of the world whose record below names
        // the sprite. All the pictures are equally white, so a test can tell them apart by path
        // but not by pixels.
        for (const char* name : {"white", "icon0", "icon1", "colour0", "colour1", "mono0", "mono1",
                                 "question_fill", "question_mono", "smoke0", "smoke1", "lid"}) {
            // Wider than tall, so a swapped width and height shows up when a test compares sizes.
            svg(std::string("Sprites/") + name + ".svg", "#FFFFFF", 120, 80);
        }
        // The index goes into both the file name and the record, which keeps the two in step.
        auto level = [&](int index, int world) {
            _content.Write("Levels/Level_" + std::to_string(index) + ".json",
                           "{\"type\": \"Level\", \"LevelIndex\": " + std::to_string(index) +
                               ", \"WorldIndex\": " + std::to_string(world) + "}");
        };
        // Levels 0 to 3 belong to world 0, levels 4 and 5 to world 1. So level 3 is the last of
        // its world with another world after it, and level 5 is the last of all.
        for (int i = 0; i < 6; ++i) {
            level(i, i < 4 ? 0 : 1);
        }
        // The Levels list states the same split as the WorldIndex written into each level above;
        // change one and the other has to follow.
        _content.Write("Levels/World_0.json", R"({"type": "World", "WorldIndex": 0,
            "WorldNameLocalizationKey": "world_a", "AirplaneSkin": "Airplane",
            "Levels": ["Levels/Level_0.json", "Levels/Level_1.json", "Levels/Level_2.json",
                       "Levels/Level_3.json"],
            "StickerColor": "Sprites/colour0.svg", "StickerMonochromatic": "Sprites/mono0.svg",
            "WorldIcon": "Sprites/icon0.svg"})");
        // Differs from world 0 in its name key, skin, stickers and icon, so a test can see from
        // any of them which world is being shown.
        _content.Write("Levels/World_1.json", R"({"type": "World", "WorldIndex": 1,
            "WorldNameLocalizationKey": "world_b", "AirplaneSkin": "Rocket",
            "Levels": ["Levels/Level_4.json", "Levels/Level_5.json"],
            "StickerColor": "Sprites/colour1.svg", "StickerMonochromatic": "Sprites/mono1.svg",
            "WorldIcon": "Sprites/icon1.svg"})");

        // The corners lie one unit from the centre on each axis, which makes the 2 x 2 box. The
        // ref "Bag" names the template's own root, so renaming the root breaks the collider
        // reference.
        _content.Write("templates/Bag.json", R"({"name": "Bag", "components": [
            {"type": "SpriteRenderer", "Sprite": "Sprites/white.svg"},
            {"type": "PolygonCollider2D", "Points": [[-1, -1], [1, -1], [1, 1], [-1, 1]]},
            {"type": "Bag", "_polygonCollider2D": {"ref": "Bag", "component": "PolygonCollider2D"},
             "CoverSprite": "Sprites/lid.svg", "CoverOffset": [0, 0.2, 0]}]})");
        // Corners at 0.2 give a box a fifth as wide as the bag. An upright item therefore lies
        // wholly inside an unscaled bag while its centre is at most 0.8 from the bag's centre on
        // each axis.
        _content.Write("templates/Item.json",
                       R"({"name": "Item", "tag": "Draggable", "components": [
            {"type": "SpriteRenderer", "Sprite": "Sprites/white.svg"},
            {"type": "PolygonCollider2D", "Points": [[-0.2, -0.2], [0.2, -0.2], [0.2, 0.2], [-0.2, 0.2]]},
            {"type": "WorldItem",
             "_spriteRenderer": {"ref": "Item", "component": "SpriteRenderer"},
             "_polygonCollider2D": {"ref": "Item", "component": "PolygonCollider2D"}}]})");
        // With this argument the filesystem calls below report a failure through it instead of
        // throwing out of SetUp.
        std::error_code ec;
        // copy_file does not create missing folders, so this has to come first.
        std::filesystem::create_directories(_content.Root() / "Sounds");
        // Without overwrite_existing, a copy onto a file that is already there counts as an error.
        std::filesystem::copy_file(LUGORA_SOURCE_DIR "/content/Sounds/stamp.wav",
                                   _content.Root() / "Sounds" / "stamp.wav",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        for (const char* sound : {"bag_close.wav", "confetti.wav"}) {
            std::filesystem::copy_file(
                std::filesystem::path(LUGORA_SOURCE_DIR "/content/Sounds") / sound,
                _content.Root() / "Sounds" / sound,
                std::filesystem::copy_options::overwrite_existing, ec);
        }
        // A link rather than a copy: Animations/Airplane.json and Animations/Rocket.json, which
        // Scene names, are read straight from the project's folder. Writing below this path in a
        // test would change the real content.
        std::filesystem::create_directory_symlink(LUGORA_SOURCE_DIR "/content/Animations",
                                                  _content.Root() / "Animations", ec);
        // The link needs its parent folder to exist; the sprites written at the top of this method
        // have already created it.
        std::filesystem::create_directory_symlink(LUGORA_SOURCE_DIR "/content/Sprites/Vehicles",
                                                  _content.Root() / "Sprites" / "Vehicles", ec);
    }

    // Lives as long as the fixture object, so the files stay available through the test body and
    // TearDown.
    ContentFolder _content;
};

}  // namespace Testing
