/*
 * Computes a rectangle from its parent's size, its anchors, pivot and size delta, and keeps the
 * anchored position in step with the object's Transform. The position lives in both places:
 * setters here write it to the Transform, and AdoptTransformPosition takes over moves made there
 * directly. _writtenLocal holds the last local position both sides agreed on, and _positioned says
 * whether that comparison means anything yet. Sizes are worked out on demand up the chain of
 * parents.
 */
#include "platform/render/RectTransform.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::Of(const GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::Ensure(GameObject* object) {
    if (RectTransform* existing = Of(object)) {
        return *existing;
    }
    // An object that gets its rectangle late keeps the place its Transform gave it.
    RectTransform* added = object->AddComponent<RectTransform>();
    added->FollowTransform();
    return *added;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // A move made through the Transform must be taken over while the old anchors still hold, since
    // the anchored position is measured from a point that depends on them. The other setters adopt
    // first for the same reason.
    AdoptTransformPosition();
    _anchorMin = v;
    UpdateLocalPosition();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptTransformPosition();
    _anchorMax = v;
    UpdateLocalPosition();
}

void RectTransform::SetPivot(Vector2 v) {
    AdoptTransformPosition();
    _pivot = v;
    UpdateLocalPosition();
}

Vector2 RectTransform::AnchoredPosition() const {
    AdoptTransformPosition();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    _positioned = false;  // the new value wins over anything the Transform holds
    UpdateLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptTransformPosition();
    _sizeDelta = v;
    UpdateLocalPosition();
}

Vector2 RectTransform::OffsetMin() const {
    Vector2 anchored = AnchoredPosition();
    return {anchored.x - _sizeDelta.x * _pivot.x, anchored.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 anchored = AnchoredPosition();
    return {anchored.x + _sizeDelta.x * (1.0f - _pivot.x),
            anchored.y + _sizeDelta.y * (1.0f - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 delta = v - OffsetMin();
    _sizeDelta -= delta;
    SetAnchoredPosition(_anchoredPosition +
                        Vector2{delta.x * (1.0f - _pivot.x), delta.y * (1.0f - _pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 delta = v - OffsetMax();
    _sizeDelta += delta;
    SetAnchoredPosition(_anchoredPosition + Vector2{delta.x * _pivot.x, delta.y * _pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vector2 parent = ParentSize();
    Vector2 delta = _sizeDelta;
    if (axis == RectAxis::Horizontal) {
        // The anchors' share of the parent is taken off: a size of 300 with anchors 0 to 1 in a
        // parent 400 wide needs a delta of -100.
        delta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    } else {
        delta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
    }
    SetSizeDelta(delta);
}

Vector2 RectTransform::Size() const {
    Vector2 parent = ParentSize();
    return {parent.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parent.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

// The local origin is the pivot, so a centred pivot on a width of 100 gives x from -50 to 50.
Rect RectTransform::GetRect() const {
    Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The order is bottom-left, top-left, top-right, bottom-right, which differs from the order of
// Image::ToScreen.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t.TransformPoint({r.x, r.yMax(), 0.0f});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = t.TransformPoint({r.xMax(), r.y, 0.0f});
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    Vector3 scale = GetTransform().LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;  // collapsed to a line or a point: nothing to hit
    }
    // Testing in local space keeps the hit exact for a rotated rectangle; the object's own z keeps
    // the point in its plane. Points on the edges count as inside.
    Vector3 local =
        GetTransform().InverseTransformPoint({point.x, point.y, GetTransform().Position().z});
    Rect r = GetRect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

// A parent without a rectangle counts as size zero, which leaves the size delta as the whole size.
Vector2 RectTransform::ParentSize() const {
    RectTransform* parent = Of(GetGameObject()->Parent());
    return parent ? parent->Size() : Vector2{};
}

Rect RectTransform::ParentRect() const {
    RectTransform* parent = Of(GetGameObject()->Parent());
    return parent ? parent->GetRect() : Rect{};
}

// The point, in the parent's local space, from which the anchored position is measured; with
// separate anchors the pivot picks the place between them.
Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    return {parent.x + parent.width * Mathf::Lerp(_anchorMin.x, _anchorMax.x, _pivot.x),
            parent.y + parent.height * Mathf::Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
}

void RectTransform::AdoptTransformPosition() const {
    if (!_positioned) {
        return;
    }
    Vector2 local = GetTransform().LocalPosition().XY();
    // Compared with the last agreed value, not a recomputed one, so a resized parent is not
    // mistaken for a move. With the reference at -100, a Transform moved to -50 gives an anchored
    // position of 50.
    if (local != _writtenLocal) {
        _anchoredPosition = local - AnchorReference();
        _writtenLocal = local;
    }
}

void RectTransform::FollowTransform() {
    Vector2 local = GetTransform().LocalPosition().XY();
    _anchoredPosition = local - AnchorReference();
    _writtenLocal = local;
    _positioned = true;
}

void RectTransform::UpdateLocalPosition() {
    // After a setter that has already adopted, this finds nothing new; after SetAnchoredPosition
    // it is skipped because _positioned is false.
    AdoptTransformPosition();
    Transform& t = GetTransform();
    Vector2 local = AnchorReference() + _anchoredPosition;
    t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
    _writtenLocal = local;
    _positioned = true;
}

void RectTransform::Fields(FieldVisitor& v) {
    AdoptTransformPosition();
    v.Field("AnchorMin", _anchorMin);
    v.Field("AnchorMax", _anchorMax);
    v.Field("Pivot", _pivot);
    v.Field("AnchoredPosition", _anchoredPosition);
    v.Field("SizeDelta", _sizeDelta);
    // Offsets are another view of the same rectangle; content may give them instead.
    Vector2 offsetMin = OffsetMin();
    Vector2 offsetMax = OffsetMax();
    v.Field("OffsetMin", offsetMin);
    v.Field("OffsetMax", offsetMax);
    if (v.IsLoading()) {
        // Stops OffsetMin below from replacing the loaded position with the one in the Transform.
        _positioned = false;
        // A difference from the offsets that follow from the loaded fields means the content gave
        // its own.
        if (offsetMin != OffsetMin()) {
            SetOffsetMin(offsetMin);
        }
        // SetOffsetMin keeps the upper corner in place, so the maximum read earlier still serves
        // for this comparison.
        if (offsetMax != OffsetMax()) {
            SetOffsetMax(offsetMax);
        }
        _positioned = false;  // the layout pass places the object once the tree is complete
    }
}

}  // namespace Engine
