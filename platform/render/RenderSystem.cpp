/*
 * Runs the draw stage of the frame loop, takes PNG screenshots and has rasters made ahead of a
 * camera change or a new object. Its functions share one State, so the renderer given to Attach
 * serves frames, captures and preparation alike. DrawFrame and CaptureNow lay out the canvases
 * first and then go through DrawInto, which rebuilds the shared draw list and hands it to the
 * renderer. The two Prepare methods draw nothing: they work out textures with the camera briefly
 * set to the coming size and pass them on.
 */
#include "platform/render/RenderSystem.h"

#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"

namespace Engine {

namespace {

// CaptureWaiting and CaptureDone are both false before the first request and again after a capture
// whose write failed.
struct State {
    bool Installed = false;
    Renderer* Target = nullptr;
    bool EveryFrame = true;
    DrawList List;
    std::string CaptureFile;
    double CaptureTime = 0.0;
    bool CaptureWaiting = false;
    bool CaptureDone = false;
};

State& Current() {
    static State state;
    return state;
}

// An output without a size draws nothing and returns false, so that no capture is taken from a
// frame that was not drawn.
bool DrawInto(Renderer& renderer) {
    int width = 0;
    int height = 0;
    renderer.OutputSize(width, height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    State& state = Current();
    state.List.Build(width, height);
    renderer.Draw(state.List);
    return true;
}

// The sprite that a template's root object draws, its colour and the root's scale; false when
// it draws none or mirrors it.
bool RootSprite(const Json& root, Sprite& sprite, Color& color, Vector2& scale) {
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) {
        return false;
    }
    for (const Json& component : root["components"]) {
        if (!component.is_object() || component.value("type", Json()) != "SpriteRenderer") {
            continue;
        }
        const Json path = component.value("Sprite", Json());
        // The first SpriteRenderer decides: if it is mirrored or has no sprite path, the search
        // ends here and does not go on to another.
        if (!path.is_string() || component.value("FlipX", false) != false ||
            component.value("FlipY", false) != false) {
            return false;
        }
        LoadContext ctx("preparing");
        if (component.contains("Color")) {
            FieldTraits<Color>::Load(component["Color"], color, ctx);
        }
        const Json size = root.value("transform", Json::object()).value("scale", Json());
        if (size.is_array() && size.size() >= 2 && size[0].is_number() && size[1].is_number()) {
            scale = {size[0].get<float>(), size[1].get<float>()};
        }
        std::string error;
        sprite = Sprite::Load(path.get<std::string>(), error);
        return sprite && !ctx.Failed();
    }
    return false;
}

}  // namespace

void RenderSystem::Install() {
    State& state = Current();
    if (state.Installed) {
        return;
    }
    state.Installed = true;
    FrameLoop::AddStage(FrameStage::Draw, [] { DrawFrame(); });
}

void RenderSystem::Attach(Renderer* renderer, bool everyFrame) {
    Current().Target = renderer;
    Current().EveryFrame = everyFrame;
}

void RenderSystem::PrepareCameraSize(float orthographicSize) {
    State& state = Current();
    Camera* camera = Camera::Main();
    int width = 0;
    int height = 0;
    if (state.Target != nullptr) {
        state.Target->OutputSize(width, height);
    }
    if (camera == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // The screen as it will look once the change has held: a list of its own, so that
    // everything in it counts as shown that way already.
    const float current = camera->OrthographicSize;
    // The coming size stays in the camera only while the preview is built; left there, it would
    // change the next frame drawn.
    camera->OrthographicSize = orthographicSize;
    DrawList preview;
    preview.Build(width, height);
    camera->OrthographicSize = current;
    state.Target->Prepare(preview);
}

void RenderSystem::PrepareTemplate(const TemplateRef& prefab, float rotationZ,
                                   float orthographicSize) {
    State& state = Current();
    Camera* camera = Camera::Main();
    if (state.Target == nullptr || camera == nullptr || prefab.Empty()) {
        return;
    }
    std::string error;
    const Json* root = SceneLoader::TemplateJson(prefab.Path, error);
    Sprite sprite;
    Color color = Color::White();
    Vector2 scale{1.0f, 1.0f};
    if (root == nullptr || !RootSprite(*root, sprite, color, scale)) {
        return;
    }
    const float current = camera->OrthographicSize;
    // The scale is read with the coming size in place. At 100 pixels per unit, a sprite 2 units
    // wide with scale 1.5 gets half.x = 2 * 1.5 * 50 = 150.
    camera->OrthographicSize = orthographicSize;
    const float pixels = camera->PixelsPerUnit();
    camera->OrthographicSize = current;
    // Where it stands does not change its raster, only its size and turn do.
    const Vector2 half =
        Vector2{sprite.WorldSize().x * scale.x, sprite.WorldSize().y * scale.y} * (0.5f * pixels);
    // The corners run counter-clockwise from the lower left. When rotationZ is 0 both passes ask
    // for the same texture, and the renderer skips a key it already holds or is making.
    for (const float degrees : {rotationZ, 0.0f}) {
        const float radians = degrees * Mathf::Deg2Rad;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        auto at = [&](float x, float y) { return Vector2{c * x - s * y, s * x + c * y}; };
        const Vector2 corners[4] = {at(-half.x, -half.y), at(half.x, -half.y), at(half.x, half.y),
                                    at(-half.x, half.y)};
        state.Target->Prepare(DrawList::HeldTexture(sprite, corners, color));
    }
}

// A new request replaces one that is still waiting and clears the result of the one before.
void RenderSystem::CaptureAt(std::string file, double gameTime) {
    State& state = Current();
    state.CaptureFile = std::move(file);
    state.CaptureTime = gameTime;
    state.CaptureWaiting = true;
    state.CaptureDone = false;
}

bool RenderSystem::CapturePending() {
    return Current().CaptureWaiting;
}

bool RenderSystem::CaptureWritten() {
    return Current().CaptureDone;
}

bool RenderSystem::CaptureNow(const std::string& file, std::string& error) {
    State& state = Current();
    if (state.Target == nullptr) {
        error = "no renderer to draw the screenshot with";
        return false;
    }
    Canvas::ForceUpdateCanvases();
    if (!DrawInto(*state.Target)) {
        error = "the screen has no size";
        return false;
    }
    return state.Target->SavePng(file, error);
}

void RenderSystem::DrawFrame() {
    State& state = Current();
    Canvas::ForceUpdateCanvases();
    // The small margin accepts a game time that rounding left just short: 2.9999999999 meets a
    // request for 3.0.
    const bool captureDue =
        state.CaptureWaiting && Time::GameTimeDouble() + 1e-9 >= state.CaptureTime;
    // When the frame cannot be drawn the request keeps waiting for a later one; once drawn, it is
    // finished even if the write fails.
    if (state.Target == nullptr || !(state.EveryFrame || captureDue) || !DrawInto(*state.Target)) {
        return;
    }
    if (captureDue) {
        state.CaptureWaiting = false;
        std::string error;
        state.CaptureDone = state.Target->SavePng(state.CaptureFile, error);
        if (!state.CaptureDone) {
            Log::Error(error);
        }
    }
}

}  // namespace Engine
