// The orthographic camera that shows the world. Its size is half the visible height in world
// units; it converts between world points, screen pixels (origin bottom-left) and viewport
// coordinates (0..1 from the bottom-left) for the current screen size. It looks along +z, so
// a smaller z is nearer to it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class Camera : public Component {
public:
    float OrthographicSize = 5.0f;
    Engine::Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first active camera tagged "MainCamera", else the first active camera; null if none.
    static Camera* Main();

    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // A screen point's z is its distance in front of the camera, in world units.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void OnEnable() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine
