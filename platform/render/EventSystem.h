// Routes the pointer to the canvases: the topmost raycast target under the pointer (the
// last one drawn) gets presses, clicks (down and up on the same object, no drag between),
// enter and exit, drags and wheel scrolls, through the handler interfaces of PointerEvents.h
// on it or on its nearest ancestor that handles the event. One per scene, processed in its
// Update; the pointer-over-UI test works without one.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/PointerEvents.h"

namespace Engine {

class Graphic;

class EventSystem : public Component {
public:
    // Screen pixels the pointer must move while down before a drag starts.
    int DragThreshold = 10;

    // Whether the primary pointer is over a raycast target.
    static bool IsPointerOverUI();
    // Whether the touch with this finger id is over a raycast target (false without it).
    static bool IsPointerOverUI(int fingerId);
    // The topmost raycast target at a screen point (origin bottom-left), or null.
    static Graphic* RaycastTop(Vector2 screen);
    // Every raycast target at a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screen);
    // Mouse wheel notches from a backend, delivered at the next update (positive away from the
    // user).
    static void QueueScroll(float notches);

    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    void Press(GameObject* hit);
    void Drag();
    void Release(GameObject* hit);
    void Hover(GameObject* hit);
    void Scroll(GameObject* hit);

    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hoverChain;  // the hovered object and its ancestors
    bool _pointerSeen = false;  // no hovering before the pointer has ever moved or pressed
    static inline float _queuedScroll = 0.0f;
};

}  // namespace Engine
