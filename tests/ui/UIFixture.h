// A clean engine for screen tests: a 1080 x 1920 screen with layout and pointer events,
// nothing playing and no haptics counted, and small screens described as scene JSON the way
// content describes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/render/EventSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Haptics.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIButton.h"
#include "ui/UICanvas.h"
#include "ui/UIElement.h"
#include "ui/UIMasterCanvas.h"

namespace Testing {

class UIFixture : public EngineFixture {
protected:
    using Json = Engine::Json;

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        Engine::RenderSystem::Install();
        Engine::AudioClip::ClearCache();
        Engine::AudioPlayback::CloseDevice();
        Engine::AudioPlayback::Reset();
        Engine::Haptics::Reset();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::AudioPlayback::Reset();
    }

    // A fresh engine with an empty scene inside one test, for tables of cases and for
    // screens of their own.
    void Restart() {
        Engine::Scene::Active().Clear();
        UIFixture::SetUp();
    }

    // Adds objects to the scene as a scene file would; the test fails on a content error.
    static void Load(const Json& objects) {
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneJson({{"objects", objects}}, "test.json", error))
            << error;
    }

    // A rectangle of 200 x 200 canvas units at an anchored position from the centre.
    static Json Rect(Engine::Vector2 position = {}) {
        return {{"type", "RectTransform"},
                {"AnchoredPosition", {position.x, position.y}},
                {"SizeDelta", {200, 200}}};
    }
    static Json Stretch() {
        return {{"type", "RectTransform"},
                {"AnchorMin", {0, 0}},
                {"AnchorMax", {1, 1}},
                {"SizeDelta", {0, 0}}};
    }
    // An element object; `fields` are the UIElement's (or UIButton's, with "type") fields.
    static Json Element(const std::string& name, Json fields = Json::object(),
                        Engine::Vector2 position = {}) {
        if (!fields.contains("type")) {
            fields["type"] = "UIElement";
        }
        Json components = Json::array({Rect(position)});
        if (fields["type"] == "UIButton") {
            components.push_back({{"type", "Image"}});
            components.push_back({{"type", "Button"}});
        }
        components.push_back(fields);
        return {{"name", name}, {"components", components}};
    }
    static Json Canvas(const std::string& name, Json children = Json::array(),
                       Json fields = Json::object()) {
        fields["type"] = "UICanvas";
        fields["_canvasName"] = name;
        return {{"name", name},
                {"components", Json::array({Stretch(), fields})},
                {"children", children}};
    }
    // A master canvas drawing on a screen canvas, with an audio source for its clicks.
    static Json Master(const std::string& name, Json canvases, bool audioSource = true) {
        Json components =
            Json::array({{{"type", "RectTransform"}},
                         {{"type", "Canvas"}},
                         {{"type", "CanvasScaler"}, {"ReferenceResolution", {1080, 1920}}}});
        Json master = {{"type", "UIMasterCanvas"}};
        if (audioSource) {
            components.push_back({{"type", "AudioSource"}});
            master["_audioSource"] = {{"ref", name}, {"component", "AudioSource"}};
        }
        components.push_back(master);
        return {{"name", name}, {"components", components}, {"children", canvases}};
    }
    // Slide and scale parts of an animation set.
    static Json Slide(float duration, float delay, Engine::Vector2 offset) {
        return {{"Enabled", true},
                {"Duration", duration},
                {"Delay", delay},
                {"HiddenElementOffset", {offset.x, offset.y}}};
    }
    static Json Scale(float duration, float delay, float hidden = 0.0f) {
        return {{"Enabled", true},
                {"Duration", duration},
                {"Delay", delay},
                {"HiddenScale", {hidden, hidden, hidden}}};
    }
    // Both directions with the same parts.
    static Json Animated(Json slide, Json scale, Json fields = Json::object()) {
        Json set = Json::object();
        if (!slide.is_null()) {
            set["BaseAnimationSlide"] = slide;
        }
        if (!scale.is_null()) {
            set["BaseAnimationScale"] = scale;
        }
        fields["EnableAnimationsIn"] = true;
        fields["AnimationsIn"] = set;
        fields["EnableAnimationsOut"] = true;
        fields["AnimationsOut"] = set;
        return fields;
    }

    template <typename T>
    static T* Find(const std::string& path) {
        Engine::GameObject* object = Engine::Scene::Active().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<T>() : nullptr;
    }
    static Gameplay::UI::UIMasterCanvas* MasterAt(const std::string& path) {
        return Find<Gameplay::UI::UIMasterCanvas>(path);
    }
    static bool Visible(const std::string& path) {
        return Engine::Scene::Active().Find(path)->ActiveSelf();
    }

    // Frames until the condition holds; false after `maxFrames`.
    static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return Engine::FrameLoop::RunUntil(done, maxFrames);
    }
    // A tap at a screen point: down in one frame, up in the next (the click lands then).
    static void Tap(Engine::Vector2 screen) {
        Engine::Input::QueuePointerDown(screen);
        Frames(1);
        Engine::Input::QueuePointerUp(screen);
        Frames(1);
    }
    static constexpr Engine::Vector2 ScreenCentre{540.0f, 960.0f};
};

}  // namespace Testing
