// The rectangle of a UI object within its parent's rectangle: anchors (fractions of the
// parent's rectangle), pivot, anchored position (of the pivot from the anchors' reference
// point) and size delta (the size beyond the anchors' span). The object's Transform keeps
// rotation and local scale; its local position follows the anchored position, and moving
// the Transform directly moves the anchored position with it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
public:
    // The object's rectangle transform, or null.
    static RectTransform* Of(const GameObject* object);
    // The object's rectangle transform, added when it has none.
    static RectTransform& Ensure(GameObject* object);

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Corners relative to the anchors: lower-left and upper-right.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in local space: its origin is the pivot.
    Engine::Rect GetRect() const;
    Vector2 Size() const;
    // World corners: bottom-left, top-left, top-right, bottom-right. Under a screen canvas
    // world space is screen pixels.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Whether a world point (screen pixels under a canvas) lies inside the rectangle.
    bool ContainsWorldPoint(Vector2 point) const;

    // Writes the local position that the anchored position gives in the parent's current
    // rectangle (taking over a position someone set on the Transform first).
    void UpdateLocalPosition();

    void Fields(FieldVisitor& v) override;

private:
    friend class Canvas;

    // Takes over a local position written to the Transform by others.
    void AdoptTransformPosition() const;
    // From now on the anchored position is where the Transform is.
    void FollowTransform();
    Vector2 ParentSize() const;
    Engine::Rect ParentRect() const;
    // Where the anchored position is measured from, in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _writtenLocal;     // the local position this component wrote last
    mutable bool _positioned = false;  // the Transform follows the anchored position
};

}  // namespace Engine
