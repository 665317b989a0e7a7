/*
 * Moves a content rectangle inside a viewport in answer to drags, the wheel and normalized
 * positions, and keeps it moving between events. Movement is worked out in the viewport's local
 * space, where the edge rules apply, then turned into the content's parent space and added to its
 * anchored position. Drag handlers place the content directly, while the per-frame update measures
 * its speed; once the drag ends, the same update spends that speed on gliding or springing back. A
 * drag must have begun before drag events take effect.
 */
#include "platform/render/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(ScrollRect);

namespace {

// Axis 0 is x and anything else is y. The reference lets the per-axis loops assign through the
// call.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far elastic content follows a pull past its edge: less and less the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
    // A view without size would put a zero under the division below.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but never reaches it. With a view of 500, a pull of 100 gives
    // (1 - 1 / 1.11) * 500, about 50.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`: the usual smooth-damp step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides agree when the step reached or passed the target from either direction; it then
    // lands exactly there and stops, so the spring cannot overshoot and swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// Maps both ends of the vector and subtracts, so translation cancels and rotation and scale
// remain. A null transform on either side stands for world space.
Vector2 MapVector(const Transform* from, const Transform* to, Vector2 v) {
    const Vector3 origin = from ? from->TransformPoint({}) : Vector3{};
    const Vector3 tip = from ? from->TransformPoint({v.x, v.y, 0.0f}) : Vector3{v.x, v.y, 0.0f};
    if (to == nullptr) {
        return (tip - origin).XY();
    }
    return (to->InverseTransformPoint(tip) - to->InverseTransformPoint(origin)).XY();
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = Viewport.Get()) {
        return view;
    }
    return &RectTransform::Ensure(GetGameObject());
}

bool ScrollRect::Bounds(Bounds2& view, Bounds2& content) const {
    RectTransform* contentRect = Content.Get();
    RectTransform* viewRect = ViewRect();
    if (contentRect == nullptr || viewRect == nullptr) {
        return false;
    }
    const Rect r = viewRect->GetRect();
    view = {{r.x, r.y}, {r.xMax(), r.yMax()}};
    Vector3 corners[4];
    contentRect->GetWorldCorners(corners);
    const Transform& viewTransform = viewRect->GetTransform();
    // Starts from a real corner, not from zero, which would wrongly pull the view's origin into
    // the box. Taking all four corners keeps the box right for rotated content.
    content.Min = content.Max = viewTransform.InverseTransformPoint(corners[0]).XY();
    for (const Vector3& corner : corners) {
        const Vector2 p = viewTransform.InverseTransformPoint(corner).XY();
        content.Min = {std::min(content.Min.x, p.x), std::min(content.Min.y, p.y)};
        content.Max = {std::max(content.Max.x, p.x), std::max(content.Max.y, p.y)};
    }
    // Content smaller than the view counts as filling it, from the side of its pivot.
    const Vector2 pivot = contentRect->Pivot();
    // The pivot decides which edge stays put. For a view of 500 and content of 200 with pivot y 1,
    // excess is 300 and shift 150: Min drops by 300 and Max stays, so short content rests at the
    // top.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.Size(), axis) - Axis(content.Size(), axis);
        if (excess > 0.0f) {
            const float shift = excess * (Axis(pivot, axis) - 0.5f);
            Axis(content.Min, axis) -= excess * 0.5f + shift;
            Axis(content.Max, axis) += excess * 0.5f - shift;
        }
    }
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds2 view;
    Bounds2 content;
    if (MovementType == Engine::MovementType::Unrestricted || !Bounds(view, content)) {
        return offset;
    }
    const bool axes[2] = {Horizontal, Vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        const float min = Axis(content.Min, axis) + Axis(delta, axis);
        const float max = Axis(content.Max, axis) + Axis(delta, axis);
        // A positive toMax is a gap at the top or right, a negative toMin one at the bottom or
        // left. With a view of 0..500, content of -300..500 and a delta of -40, Max becomes 460
        // and the offset is +40. Bounds has padded the content to at least the view's size, so
        // both gaps do not open together.
        const float toMax = Axis(view.Max, axis) - max;
        const float toMin = Axis(view.Min, axis) - min;
        if (toMax > 0.001f) {
            Axis(offset, axis) = toMax;
        } else if (toMin < -0.001f) {
            Axis(offset, axis) = toMin;
        }
    }
    return offset;
}

Vector2 ScrollRect::ViewToContentParent(Vector2 delta) const {
    const Transform* parent = Content ? Content->GetTransform().Parent() : nullptr;
    return MapVector(&ViewRect()->GetTransform(), parent, delta);
}

Vector2 ScrollRect::LocalCursor(Vector2 screen) const {
    return ViewRect()->GetTransform().InverseTransformPoint({screen.x, screen.y, 0.0f}).XY();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = Content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its present value, so callers may pass movement on both
    // axes.
    if (!Horizontal) {
        position.x = current.x;
    }
    if (!Vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds2 view;
    Bounds2 content;
    if (!Bounds(view, content)) {
        return 0.0f;
    }
    const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just one end or the
    // other.
    if (hidden <= 0.0f) {
        return Axis(view.Min, axis) > Axis(content.Min, axis) ? 1.0f : 0.0f;
    }
    // Not limited to 0..1: with a view of 0..500, content at -300..500 gives 1, and content pulled
    // down to -340..460 gives about 1.13.
    return (Axis(view.Min, axis) - Axis(content.Min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    Bounds2 view;
    Bounds2 content;
    if (!Bounds(view, content)) {
        return;
    }
    const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // Inverse of the division in NormalizedPosition: with 300 hidden and a view starting at 0, a
    // value of 0.25 puts the content's lower edge at -75.
    const float wantedMin = Axis(view.Min, axis) - value * hidden;
    Vector2 delta;
    Axis(delta, axis) = wantedMin - Axis(content.Min, axis);
    if (std::abs(Axis(delta, axis)) > 0.01f) {
        RectTransform* contentRect = Content.Get();
        const Vector2 moved = contentRect->AnchoredPosition() + ViewToContentParent(delta);
        // Takes over just the requested axis, since the mapping can spill into the other one when
        // the spaces are rotated. The Horizontal and Vertical switches are not consulted here.
        Vector2 position = contentRect->AnchoredPosition();
        Axis(position, axis) = Axis(moved, axis);
        contentRect->SetAnchoredPosition(position);
        // Otherwise a glide still under way would carry the content off the position just set.
        Axis(_velocity, axis) = 0.0f;
    }
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(0, value);
}
float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(1, value);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a glide before any drag begins. Elastic content past its edge still springs back until
    // _dragging is set.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !Content) {
        return;
    }
    // From where the pointer went down, so that the content stays under the finger.
    _pointerStart = LocalCursor(data.PressPosition);
    _contentStart = Content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = Content.Get();
    if (!_dragging || content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    const Vector2 pointerDelta = LocalCursor(data.Position) - _pointerStart;
    const Vector2 current = content->AnchoredPosition();
    // Work in viewport space: where the drag would put the content, then the edge rules.
    const Vector2 wanted = _contentStart + ViewToContentParent(pointerDelta);
    Vector2 delta =
        MapVector(content->GetTransform().Parent(), &ViewRect()->GetTransform(), wanted - current);
    const Vector2 offset = CalculateOffset(delta);
    delta += offset;
    if (MovementType == Engine::MovementType::Elastic) {
        Bounds2 view;
        Bounds2 bounds;
        // The result needs no check: a nonzero offset below means that Bounds already succeeded
        // inside CalculateOffset.
        Bounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0.0f) {
                // The offset has cancelled the whole overshoot; this gives back a damped part. An
                // overshoot of 40 in a view of 500 leaves about 21 showing.
                Axis(delta, axis) -= RubberDelta(Axis(offset, axis), Axis(view.Size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(current + ViewToContentParent(delta));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity stays, for Update to glide on with.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* content = Content.Get();
    if (content == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // A notch away from the user shows what lies above: the content moves down.
    const float amount = -data.ScrollDelta * ScrollSensitivity;
    // Vertical wins when both axes scroll. One notch of +1 at a sensitivity of 60 gives y -60, or
    // x +60 for a horizontal view. Elastic content may pass its edge here, and Update brings it
    // back.
    Vector2 delta = Vertical ? Vector2{0.0f, amount} : Vector2{-amount, 0.0f};
    if (MovementType == Engine::MovementType::Clamped) {
        delta += CalculateOffset(delta);
    }
    SetContentAnchoredPosition(content->AnchoredPosition() + ViewToContentParent(delta));
}

void ScrollRect::Update() {
    RectTransform* content = Content.Get();
    const float dt = Time::DeltaTime();
    // A frame without elapsed time must stop here, because the speed measurement below divides by
    // dt.
    if (content == nullptr || dt <= 0.0f) {
        return;
    }
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 move;
        const bool axes[2] = {Horizontal, Vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!axes[axis]) {
                Axis(_velocity, axis) = 0.0f;
                continue;
            }
            float& speed = Axis(_velocity, axis);
            if (MovementType == Engine::MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                // Springs from 0 to the offset, so the result is this frame's step, not a
                // position. The speed carries over between frames, including what a glide had when
                // it crossed the edge.
                Axis(move, axis) = SmoothDamp(0.0f, Axis(offset, axis), speed, Elasticity, dt);
                if (std::abs(speed) < 1.0f) {
                    speed = 0.0f;
                }
            } else if (Inertia) {
                // The power makes slowing independent of frame rate: at 0.135, a speed of 1000 is
                // 135 after one second, however many frames that took. The cutoff below ends the
                // long tail.
                speed *= std::pow(DecelerationRate, dt);
                if (std::abs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                Axis(move, axis) = speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (MovementType == Engine::MovementType::Clamped) {
            // Trims the step so that it ends exactly at the edge.
            move += CalculateOffset(move);
        }
        SetContentAnchoredPosition(content->AnchoredPosition() + ViewToContentParent(move));
    }
    const Vector2 position = content->AnchoredPosition();
    // Without an earlier position, the first frame would read the content's whole offset from zero
    // as movement.
    if (_dragging && Inertia && _hasPrevious) {
        const Vector2 moved = MapVector(content->GetTransform().Parent(),
                                        &ViewRect()->GetTransform(), position - _previousPosition);
        // Blends the measured speed in gradually, 16% at a dt of 0.016, so one jerky frame does
        // not set the glide. Holding the pointer still lets the speed fade before release.
        _velocity = Vector2::Lerp(_velocity, moved / dt, std::min(1.0f, dt * 10.0f));
    }
    // Recorded outside drags too, so the first frame of a drag measures just the movement since
    // the previous update.
    _previousPosition = position;
    _hasPrevious = true;
}

// Visits the settings alone; velocity and drag state are left out.
void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("Content", Content);
    v.Field("Viewport", Viewport);
    v.Field("Horizontal", Horizontal);
    v.Field("Vertical", Vertical);
    v.Field("MovementType", MovementType);
    v.Field("Elasticity", Elasticity);
    v.Field("Inertia", Inertia);
    v.Field("DecelerationRate", DecelerationRate);
    v.Field("ScrollSensitivity", ScrollSensitivity);
}

}  // namespace Engine
