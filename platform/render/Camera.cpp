/*
 * Picks the main camera and converts between world, screen and viewport points. The conversions
 * place the camera's position at the middle of the screen and scale by PixelsPerUnit(); the
 * camera's rotation plays no part. The viewport versions go through the screen ones, so the two
 * pairs stay consistent.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(Camera);

Camera* Camera::Main() {
    auto cameras = Scene::Active().FindObjectsOfType<Camera>();
    auto tagged = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) {
        return c->GetGameObject()->CompareTag("MainCamera");
    });
    if (tagged != cameras.end()) {
        return *tagged;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect() const {
    return Screen::Height() > 0
               ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
               : 1.0f;
}

float Camera::PixelsPerUnit() const {
    // The visible height is twice the size: 1920 pixels at size 5 give 1920 / 10 = 192 pixels per
    // unit. A size of zero or less falls back to 1.
    return OrthographicSize > 0.0f
               ? static_cast<float>(Screen::Height()) / (2.0f * OrthographicSize)
               : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - static_cast<float>(Screen::Width()) * 0.5f) / ppu,
            eye.y + (screen.y - static_cast<float>(Screen::Height()) * 0.5f) / ppu,
            eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    // At 192 pixels per unit on a screen 1080 wide, a point 2 units right of the camera lands at x
    // = 2 * 192 + 540 = 924; ScreenToWorldPoint() undoes this.
    return {(world.x - eye.x) * ppu + static_cast<float>(Screen::Width()) * 0.5f,
            (world.y - eye.y) * ppu + static_cast<float>(Screen::Height()) * 0.5f, world.z - eye.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 screen = WorldToScreenPoint(world);
    // The floor of 1 avoids dividing by zero on an empty screen.
    return {screen.x / static_cast<float>(std::max(1, Screen::Width())),
            screen.y / static_cast<float>(std::max(1, Screen::Height())), screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * static_cast<float>(Screen::Width()),
                               viewport.y * static_cast<float>(Screen::Height()), viewport.z});
}

void Camera::OnEnable() {
    // Input scripts and bots give points in world units through the main camera of the moment.
    Input::SetWorldToScreen([](Vector2 world) {
        // The lambda captures nothing and looks the camera up on each call, so it does not depend
        // on the camera that installed it. Without a camera the point passes through unchanged.
        Camera* main = Camera::Main();
        return main ? main->WorldToScreenPoint(world).XY() : world;
    });
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("OrthographicSize", OrthographicSize);
    v.Field("BackgroundColor", BackgroundColor);
}

}  // namespace Engine
