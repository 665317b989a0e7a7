// A clean engine for drawing and UI tests: a 1080 x 1920 screen, the draw stage installed,
// and a small content folder of flat-colour sprites (fonts come from the repository).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/media/Sprite.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Sprite::ClearCache();
        Engine::Content::SetRoot(ContentFolder());
        Engine::RenderSystem::Install();
    }

    // 100 x 100 px sprites of one colour; "frame" is red with a white middle and a 20 px border.
    static std::filesystem::path ContentFolder() {
        static const std::filesystem::path root = [] {
            auto dir = std::filesystem::temp_directory_path() /
                       ("lugora-render-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir / "Sprites");
            auto solid = [&](const std::string& name, const std::string& color) {
                std::ofstream(dir / "Sprites" / (name + ".svg"))
                    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                       "viewBox=\"0 0 100 "
                       "100\"><rect width=\"100\" height=\"100\" fill=\""
                    << color << "\"/></svg>";
            };
            solid("red", "#FF0000");
            solid("green", "#00FF00");
            solid("blue", "#0000FF");
            solid("white", "#FFFFFF");
            std::ofstream(dir / "Sprites" / "frame.svg")
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                   "viewBox=\"0 0 100 100\">"
                   "<rect width=\"100\" height=\"100\" fill=\"#FF0000\"/>"
                   "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"#FFFFFF\"/></svg>";
            std::ofstream(dir / "Sprites" / "frame.svg.json")
                << R"({"Border": {"Left": 20, "Bottom": 20, "Right": 20, "Top": 20}})";
            // The folder may be left from another checkout's run with the same process id:
            // its fonts link must point at this checkout's fonts.
            std::error_code ec;
            std::filesystem::remove(dir / "Fonts", ec);
            std::filesystem::create_directory_symlink(LUGORA_SOURCE_DIR "/content/Fonts",
                                                      dir / "Fonts", ec);
            return dir;
        }();
        return root;
    }

    static Engine::GameObject* MakeCamera(float size = 5.0f,
                                          Engine::Vector3 position = {0.0f, 0.0f, -10.0f}) {
        Engine::GameObject* object = Engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform().SetPosition(position);
        object->AddComponent<Engine::Camera>()->OrthographicSize = size;
        return object;
    }

    static Engine::SpriteRenderer* MakeSprite(const std::string& name, const std::string& sprite,
                                              Engine::Vector3 position, int order = 0) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        renderer->Sprite = Engine::Sprite::Load("Sprites/" + sprite + ".svg");
        renderer->SortingOrder = order;
        return renderer;
    }

    static Engine::Canvas* MakeCanvas(const std::string& name, float match = 0.0f) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto* canvas = object->AddComponent<Engine::Canvas>();
        object->AddComponent<Engine::CanvasScaler>()->MatchWidthOrHeight = match;
        return canvas;
    }

    // A rectangle anchored at its parent's bottom-left corner: position and size in canvas units.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::GameObject* parent,
                                           Engine::Vector2 position, Engine::Vector2 size) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    static Engine::Image* MakeImage(const std::string& name, Engine::GameObject* parent,
                                    Engine::Vector2 position, Engine::Vector2 size,
                                    Engine::Color color = Engine::Color::White()) {
        auto* rect = MakeRect(name, parent, position, size);
        auto* image = rect->GetGameObject()->AddComponent<Engine::Image>();
        image->Color = color;
        return image;
    }

    // The scene drawn once into a new image: composed straight into it when it can be, or
    // blitted by SDL's software renderer when `compose` is false.
    static Engine::SurfacePtr RenderFrame(bool compose = true) {
        std::string error;
        auto target = Engine::OffscreenTarget::Create(Engine::Screen::Width(),
                                                      Engine::Screen::Height(), error);
        EXPECT_TRUE(target) << error;
        if (!target) {
            return nullptr;
        }
        Engine::Canvas::ForceUpdateCanvases();
        Engine::DrawList list;
        list.Build(Engine::Screen::Width(), Engine::Screen::Height());
        Engine::Renderer renderer(target->Renderer(), compose ? target->Surface() : nullptr);
        renderer.Draw(list);
        Engine::SurfacePtr pixels = renderer.ReadPixels(error);
        EXPECT_TRUE(pixels) << error;
        return pixels;
    }

    // The colour at a screen pixel, counted from the bottom-left like input and the canvases.
    static Engine::Color PixelAt(const SDL_Surface* surface, int x, int y) {
        const auto* p = static_cast<const Uint8*>(surface->pixels) +
                        (surface->h - 1 - y) * surface->pitch + x * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

// Colours compared channel by channel with a tolerance of a few steps of 255.
inline ::testing::AssertionResult ColorNear(const Engine::Color& actual,
                                            const Engine::Color& expected,
                                            float tolerance = 3.0f / 255.0f) {
    auto near = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

}  // namespace Testing
