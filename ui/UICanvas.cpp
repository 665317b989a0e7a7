/*
 * Gathers the UI elements below a canvas and runs their in and out animations as one step. The
 * element list is built once, on enabling or when ValidateUIElements is called, whichever comes
 * first. Show and Hide share one routine, which fires the start event, starts an animation on each
 * element and then polls the elements' states frame by frame until all have arrived, when it fires
 * the end event. The elements report back through ElementState alone, so an animation that never
 * reaches its final state keeps the routine waiting.
 */
#include "ui/UICanvas.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/UIAttachedCanvas.h"
#include "ui/UIMasterCanvas.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(UICanvas);
LUGORA_REGISTER_COMPONENT(UIAttachedCanvas);

std::int32_t UICanvas::StringHash(std::string_view text) {
    // 32-bit FNV-1a.
    std::uint32_t hash = 2166136261u;
    // Read as unsigned bytes: a signed char above 127 would be sign-extended and flip the upper
    // bits of the hash too.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t UICanvas::HashCode() {
    // A separate flag marks the hash as computed, since any value, 0 included, can be a real hash.
    if (!_setHashKey) {
        _hashCode = StringHash(_canvasName);
        _setHashKey = true;
    }
    return _hashCode;
}

void UICanvas::OnEnable() {
    ValidateUIElements(MasterCanvas.Get());
}

void UICanvas::ValidateUIElements(UIMasterCanvas* masterCanvas) {
    if (_elementsBuilt) {
        return;
    }
    _elementsBuilt = true;
    if (_rootsOnly) {
        // Goes one level down and takes at most one element from each child; elements nested
        // deeper are then not started or waited for by this canvas.
        for (Engine::Transform* child : GetTransform().Children()) {
            if (UIElement* element = child->GetGameObject()->GetComponent<UIElement>()) {
                _elements.emplace_back(element);
            }
        }
    } else {
        for (UIElement* element : GetGameObject()->GetComponentsInChildren<UIElement>()) {
            _elements.emplace_back(element);
        }
    }
    if (!masterCanvas) {
        Engine::Log::Error("Master Canvas is not specified!");
        return;
    }
    for (const auto& element : _elements) {
        if (UIElement* e = element.Get()) {
            e->MasterCanvas = masterCanvas;
        }
    }
}

bool UICanvas::CheckAllElementsReachedDesiredState(UIElement::State desiredState) const {
    for (const auto& element : _elements) {
        // A reference to a destroyed element reads null and is passed over, so that it cannot hold
        // up a show or hide.
        const UIElement* e = element.Get();
        if (e && e->ElementState != desiredState) {
            return false;
        }
    }
    return true;
}

Engine::Routine UICanvas::Show() {
    return AnimateElements(this, true);
}
Engine::Routine UICanvas::Hide() {
    return AnimateElements(this, false);
}

Engine::Routine UICanvas::AnimateElements(Engine::Ref<UICanvas> self, bool animateIn) {
    (animateIn ? self->OnInAnimationStart : self->OnOutAnimationStart).Invoke();
    // Elements run side by side, hosted by the canvas: stopping the show that started them
    // leaves them to finish.
    for (const auto& element : std::vector<Engine::Ref<UIElement>>(self->_elements)) {
        // The loop runs over a copy of the list, so a change to _elements while animations start
        // cannot upset the iteration.
        if (UIElement* e = element.Get()) {
            self->StartRoutine(animateIn ? e->AnimateIn() : e->AnimateOut());
        }
    }
    const UIElement::State desired = animateIn ? UIElement::State::Idle : UIElement::State::Hidden;
    do {
        // Waits at least one frame before the first check, so the end event comes a frame or more
        // after the start event even for an empty canvas.
        co_await Engine::NextFrame();
        // The canvas may have been destroyed during the wait, so the reference is tested before
        // the states are read.
        if (!self) {
            co_return;
        }
    } while (!self->CheckAllElementsReachedDesiredState(desired));
    (animateIn ? self->OnInAnimationEnd : self->OnOutAnimationEnd).Invoke();
}

// The element list, its built flag and the cached hash are left out: they are worked out at run
// time.
void UICanvas::Fields(Engine::FieldVisitor& v) {
    v.Field("_canvasName", _canvasName);
    v.Field("AttachedCanvases", AttachedCanvases);
    v.Field("_rootsOnly", _rootsOnly);
    v.Field("OnInAnimationStart", OnInAnimationStart);
    v.Field("OnInAnimationEnd", OnInAnimationEnd);
    v.Field("OnOutAnimationStart", OnOutAnimationStart);
    v.Field("OnOutAnimationEnd", OnOutAnimationEnd);
    v.Field("MasterCanvas", MasterCanvas);
}

}  // namespace Gameplay::UI
