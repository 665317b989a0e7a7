// A scroll view: drags and the mouse wheel move its content inside its viewport. Clamped
// content stops at the edges; elastic content may be pulled past them and springs back;
// released content glides on and slows down. The normalized position is 0 at the bottom
// (or left) end and 1 at the top (or right) end.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/RectTransform.h"

namespace Engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> Content;
    // Empty: the scroll view's own rectangle.
    Ref<RectTransform> Viewport;
    bool Horizontal = false;
    bool Vertical = true;
    Engine::MovementType MovementType = Engine::MovementType::Elastic;
    // Seconds the content takes to spring back.
    float Elasticity = 0.1f;
    bool Inertia = true;
    // Share of the speed kept after one second.
    float DecelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float ScrollSensitivity = 60.0f;

    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    // Content and view rectangles in the viewport's local space.
    struct Bounds2 {
        Vector2 Min;
        Vector2 Max;
        Vector2 Size() const { return Max - Min; }
    };
    RectTransform* ViewRect() const;
    bool Bounds(Bounds2& view, Bounds2& content) const;
    // How far the content must move (in viewport space) to be back in bounds after moving by
    // `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // Moves the content so that its anchored position becomes `position` (on the scrolling axes).
    void SetContentAnchoredPosition(Vector2 position);
    // A viewport-space vector in the content's parent's space.
    Vector2 ViewToContentParent(Vector2 delta) const;
    Vector2 LocalCursor(Vector2 screen) const;

    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStart;  // viewport space
    Vector2 _contentStart;  // anchored position
    Vector2 _previousPosition;
    bool _hasPrevious = false;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::MovementType, {Engine::MovementType::Unrestricted, "Unrestricted"},
                  {Engine::MovementType::Elastic, "Elastic"},
                  {Engine::MovementType::Clamped, "Clamped"});
