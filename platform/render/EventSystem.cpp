/*
 * Turns each frame's pointer state into calls on handler interfaces. Update finds the topmost
 * graphic under the pointer, then runs Press, Hover, Drag, Release and Scroll in that order, so a
 * press and release within one frame can still make a click. These steps share _pointer, which
 * carries the pressed and dragged objects from frame to frame, while _hoverChain remembers what
 * was hovered last.
 */
#include "platform/render/EventSystem.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(EventSystem);

namespace {

template <typename Handler>
bool HasHandler(const GameObject* object) {
    // A disabled handler does not count, so FindHandler goes on to the parent and the event can
    // land there.
    for (const auto& component : object->Components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of this kind.
template <typename Handler>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (HasHandler<Handler>(o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls every active handler of this kind on the object, in component order.
template <typename Handler, typename Call>
void Execute(GameObject* object, Call call) {
    // Null is accepted so that callers can pass on the result of FindHandler directly.
    if (object == nullptr) {
        return;
    }
    // Works on a copy because a handler may add or remove components, which would upset a loop
    // over the object's own list. Each is checked just before its call, so one that an earlier
    // handler disabled is skipped.
    std::vector<Ref<Component>> components;
    for (const auto& component : object->Components()) {
        components.emplace_back(component.get());
    }
    for (auto& ref : components) {
        Component* component = ref.Get();
        if (auto* handler = dynamic_cast<Handler*>(component);
            handler && component->IsActiveAndEnabled()) {
            call(*handler);
        }
    }
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        canvas->VisitGraphics([&](Graphic& graphic, const ClipRect& clip) {
            // A graphic cannot be hit where its clip hides it, even if its own shape covers the
            // point.
            if (graphic.RaycastTarget && clip.Contains(screen) && graphic.Raycast(screen)) {
                hits.push_back(&graphic);
            }
        });
    }
    std::reverse(hits.begin(), hits.end());  // the last drawn is on top
    return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI() {
    return RaycastTop(Input::PointerPosition()) != nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.FingerId == fingerId) {
            return RaycastTop(touch.Position) != nullptr;
        }
    }
    return false;
}

void EventSystem::QueueScroll(float notches) {
    // Calls between two updates add up, and opposite turns cancel out. The sum is static, so it
    // can be filled without an instance at hand.
    _queuedScroll += notches;
}

void EventSystem::Update() {
    const Vector2 position = Input::PointerPosition();
    _pointerSeen = _pointerSeen || Input::AnyInputThisFrame() || Input::PointerHeld();
    // Position is tracked even before the pointer counts as seen, so the first frame that is
    // handled does not report a jump from the origin. Delta must be taken before Position is
    // overwritten.
    _pointer.Delta = position - _pointer.Position;
    _pointer.Position = position;
    if (!_pointerSeen) {
        return;
    }
    Graphic* top = RaycastTop(position);
    GameObject* hit = top ? top->GetGameObject() : nullptr;
    if (Input::PointerDown()) {
        Press(hit);
    }
    Hover(hit);
    // Runs before Release, which clears the drag, so that movement in the frame of the release is
    // still delivered.
    Drag();
    if (Input::PointerUp()) {
        Release(hit);
    }
    Scroll(hit);
}

void EventSystem::Press(GameObject* hit) {
    _pointer.PressPosition = _pointer.Position;
    // Movement that led up to the press is not part of a drag; with a zero delta, Drag sends no
    // OnDrag in this frame.
    _pointer.Delta = {};
    _pointer.EligibleForClick = true;
    _pointer.Dragging = false;
    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(pressed,
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // Without a down handler, the press belongs to whatever takes the click.
    _pointer.PointerPress = pressed ? pressed : FindHandler<IPointerClickHandler>(hit);
    // Looked up apart from the press, so a button can hold the press while an ancestor, such as a
    // scrolling area, stands ready to drag.
    GameObject* dragger = FindHandler<IDragHandler>(hit);
    _pointer.PointerDrag = dragger;
    Execute<IInitializePotentialDragHandler>(dragger, [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(_pointer);
    });
}

void EventSystem::Drag() {
    GameObject* dragger = _pointer.PointerDrag.Get();
    if (dragger == nullptr || !(Input::PointerHeld() || Input::PointerUp())) {
        return;
    }
    // Measured in a straight line from the press, not along the path: with a threshold of 10,
    // being 6 across and 8 up starts the drag.
    if (!_pointer.Dragging && Vector2::Distance(_pointer.Position, _pointer.PressPosition) >=
                                  static_cast<float>(DragThreshold)) {
        Execute<IBeginDragHandler>(dragger, [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        _pointer.Dragging = true;
        // A drag cancels the press on anything else: no click comes of it.
        GameObject* pressed = _pointer.PointerPress.Get();
        // An object that is both pressed and dragged keeps its press: it gets its up in Release
        // and can still be clicked there.
        if (pressed != dragger) {
            Execute<IPointerUpHandler>(pressed,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
            _pointer.EligibleForClick = false;
            _pointer.PointerPress = nullptr;
        }
    }
    // A pointer held still sends nothing. In the frame where the drag begins, OnDrag follows
    // OnBeginDrag with that frame's movement.
    if (_pointer.Dragging && _pointer.Delta != Vector2{}) {
        Execute<IDragHandler>(dragger, [&](IDragHandler& h) { h.OnDrag(_pointer); });
    }
}

void EventSystem::Release(GameObject* hit) {
    GameObject* pressed = _pointer.PointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    // The click handler nearest to the release point must be the pressed object itself. If a child
    // took the press through a down handler and only its parent handles clicks, the two differ and
    // no click is sent.
    if (pressed != nullptr && _pointer.EligibleForClick &&
        FindHandler<IPointerClickHandler>(hit) == pressed) {
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    if (_pointer.Dragging) {
        // The end of the drag comes after up and click, and goes to the dragged object wherever
        // the pointer was released.
        Execute<IEndDragHandler>(_pointer.PointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    _pointer.PointerPress = nullptr;
    _pointer.PointerDrag = nullptr;
    _pointer.Dragging = false;
    _pointer.EligibleForClick = false;
}

void EventSystem::Hover(GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    // Runs from the innermost object to the root. Moving from child B to child C of the same
    // parent A compares {B, A} with {C, A}: B gets an exit, C an enter, and A neither.
    for (GameObject* o = hit; o; o = o->Parent()) {
        chain.emplace_back(o);
    }
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* object) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == object; });
    };
    // Exits first, from the innermost object out; then enters, likewise.
    for (auto& old : _hoverChain) {
        if (GameObject* o = old.Get(); o && !contains(chain, o)) {
            Execute<IPointerExitHandler>(
                o, [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
        }
    }
    // Changed between the two loops, so exit handlers still see the previous object here and enter
    // handlers the new one.
    _pointer.PointerEnter = hit;
    for (auto& fresh : chain) {
        if (GameObject* o = fresh.Get(); o && !contains(_hoverChain, o)) {
            Execute<IPointerEnterHandler>(
                o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
        }
    }
    _hoverChain = std::move(chain);
}

void EventSystem::Scroll(GameObject* hit) {
    const float notches = _queuedScroll;
    // Emptied before any handler runs, so notches queued by a handler wait for the next update,
    // and those turned over nothing are dropped.
    _queuedScroll = 0.0f;
    if (notches == 0.0f) {
        return;
    }
    _pointer.ScrollDelta = notches;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit),
                            [&](IScrollHandler& h) { h.OnScroll(_pointer); });
    _pointer.ScrollDelta = 0.0f;
}

void EventSystem::OnDisable() {
    // The exits are sent before _pointer is reset, because the handlers receive it. Afterwards
    // nothing is hovered until new input marks the pointer as seen again.
    for (auto& old : _hoverChain) {
        Execute<IPointerExitHandler>(old.Get(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
    }
    _hoverChain.clear();
    _pointer = {};
    _pointerSeen = false;
}

void EventSystem::Fields(FieldVisitor& v) {
    v.Field("DragThreshold", DragThreshold);
}

}  // namespace Engine
