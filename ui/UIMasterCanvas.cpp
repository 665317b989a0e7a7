/*
 * Switches canvases by running their hides and shows as routines on this component, with the
 * active flag of each canvas's object as the record of what is up. OnEnable gathers the canvases
 * from this object's hierarchy and turns them off. Show then finds one by name, stops the running
 * routines and starts one that hides what is visible, activates the target with its attached
 * canvases and plays it in. Attached canvases sit in a separate list that names do not reach.
 */
#include "ui/UIMasterCanvas.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneDump.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(UIMasterCanvas);

namespace {

// What screens may bind their controls to.
[[maybe_unused]] const bool showRegistered = UIMethods::Register<UIMasterCanvas>(
    "UIMasterCanvas", "Show",
    [](UIMasterCanvas& master, const std::string& name) { master.Show(name); });
[[maybe_unused]] const bool hideAllRegistered = UIMethods::Register<UIMasterCanvas>(
    "UIMasterCanvas", "HideAll",
    [](UIMasterCanvas& master, const std::string&) { master.HideAll(); });

// Scene dumps list the names of the canvases that are up, on every master canvas.
[[maybe_unused]] const bool dumpRegistered = [] {
    Engine::SceneDump::AddSection("visibleCanvases", [] {
        Engine::Json names = Engine::Json::array();
        for (const UIMasterCanvas* master :
             Engine::Scene::Active().FindObjectsOfType<UIMasterCanvas>()) {
            for (const UICanvas* canvas : master->VisibleCanvases()) {
                names.push_back(canvas->CanvasName());
            }
        }
        return names;
    });
    return true;
}();

// Reads the object's own active flag, so a canvas still counts as visible during its out
// animation, until HideCanvasRoutine switches it off.
bool IsVisible(const UICanvas* canvas) {
    return canvas && canvas->GetGameObject()->ActiveSelf();
}

}  // namespace

void UIMasterCanvas::OnEnable() {
    _canvases.clear();
    _attachedCanvases.clear();
    // Attached canvases are collected first: the search for UICanvas below returns them too, and
    // comparing with this list keeps them out of _canvases.
    for (UIAttachedCanvas* attached :
         GetGameObject()->GetComponentsInChildren<UIAttachedCanvas>(true)) {
        _attachedCanvases.emplace_back(attached);
    }
    for (UICanvas* canvas : GetGameObject()->GetComponentsInChildren<UICanvas>(true)) {
        const bool attached = std::any_of(_attachedCanvases.begin(), _attachedCanvases.end(),
                                          [canvas](const auto& a) { return a.Get() == canvas; });
        if (!attached) {
            _canvases.emplace_back(canvas);
        }
    }
    for (const auto& canvas : _canvases) {
        canvas->MasterCanvas = this;
        canvas->GetGameObject()->SetActive(false);
    }
    for (const auto& attached : _attachedCanvases) {
        attached->MasterCanvas = this;
        attached->GetGameObject()->SetActive(false);
    }
}

bool UIMasterCanvas::AnyCanvasVisible() const {
    return std::any_of(_canvases.begin(), _canvases.end(),
                       [](const auto& c) { return IsVisible(c.Get()); });
}

std::vector<UICanvas*> UIMasterCanvas::VisibleCanvases() const {
    std::vector<UICanvas*> out;
    for (const auto& canvas : _canvases) {
        if (IsVisible(canvas.Get())) {
            out.push_back(canvas.Get());
        }
    }
    return out;
}

std::vector<UICanvas*> UIMasterCanvas::FindVisibleCanvases() const {
    std::vector<UICanvas*> out;
    for (UICanvas* canvas : VisibleCanvases()) {
        if (!dynamic_cast<UIAttachedCanvas*>(canvas)) {
            out.push_back(canvas);
        }
    }
    return out;
}

void UIMasterCanvas::Show(const std::string& canvasName, ShowCanvasMode mode) {
    const std::int32_t hash = UICanvas::StringHash(canvasName);
    UICanvas* found = nullptr;
    for (const auto& canvas : _canvases) {
        if (UICanvas* c = canvas.Get(); c && c->HashCode() == hash) {
            found = c;
            break;
        }
    }
    // An unknown name leaves before the routines are stopped, so a switch under way carries on.
    if (!found) {
        Engine::Log::Error("Couldn't find canvas by name: " + canvasName);
        return;
    }
    // A canvas interrupted in its hide is still active, so the new routine lists it as visible and
    // hides it again.
    StopAllRoutines();
    StartRoutine(ShowCanvasRoutine(found, mode));
}

void UIMasterCanvas::HideAll() {
    // Stopping first also cancels a pending show, which would otherwise bring its canvas in after
    // the hides.
    StopAllRoutines();
    for (UICanvas* canvas : FindVisibleCanvases()) {
        StartRoutine(HideCanvasRoutine(canvas));
    }
}

Engine::Routine UIMasterCanvas::ShowCanvasRoutine(Engine::Ref<UICanvas> canvas,
                                                  ShowCanvasMode mode) {
    // Taken once: the target itself is in it when it is visible, and is hidden first.
    std::vector<Engine::Ref<UICanvas>> visible;
    for (UICanvas* c : FindVisibleCanvases()) {
        visible.emplace_back(c);
    }
    // With two visible canvases that take 0.2 and 0.3 seconds to leave, SingleSync reaches the
    // target after about 0.5 seconds, while SingleAsync goes on without waiting.
    for (const auto& c : visible) {
        if (mode == ShowCanvasMode::SingleSync) {
            co_await HideCanvasRoutine(c);
        } else {
            StartRoutine(HideCanvasRoutine(c));
        }
    }
    // Resolved only now because the canvas may have been destroyed during the waits above.
    UICanvas* target = canvas.Get();
    if (!target) {
        co_return;
    }
    target->GetGameObject()->SetActive(true);
    ShowAttachedCanvases(target->AttachedCanvases);
    co_await target->Show();
}

Engine::Routine UIMasterCanvas::HideCanvasRoutine(Engine::Ref<UICanvas> canvas) {
    if (!canvas) {
        co_return;
    }
    // Iterates a copy, so a change to the canvas's list while the hides start cannot break the
    // loop.
    for (const auto& attached :
         std::vector<Engine::Ref<UIAttachedCanvas>>(canvas->AttachedCanvases)) {
        if (attached) {
            StartRoutine(HideCanvasRoutine(attached));
        }
    }
    co_await canvas->Hide();
    // Looked up again, as the canvas may be gone by the time its hide ends.
    if (UICanvas* c = canvas.Get()) {
        c->GetGameObject()->SetActive(false);
    }
}

void UIMasterCanvas::ShowAttachedCanvases(
    const std::vector<Engine::Ref<UIAttachedCanvas>>& canvases) {
    for (const auto& attached : std::vector<Engine::Ref<UIAttachedCanvas>>(canvases)) {
        if (UIAttachedCanvas* a = attached.Get()) {
            a->GetGameObject()->SetActive(true);
            StartRoutine(a->Show());
        }
    }
}

void UIMasterCanvas::PlayAudioClip(const Engine::AudioClip& clip) {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        Engine::Log::Error("Audio Source component is not specified! Cannot play audio clip.");
        return;
    }
    // Cleared on every play, so a source set to loop in content still plays the clip once.
    source->Loop = false;
    source->Clip = clip;
    source->Play();
}

// Only the audio source comes from content; OnEnable rebuilds the canvas lists.
void UIMasterCanvas::Fields(Engine::FieldVisitor& v) {
    v.Field("_audioSource", _audioSource);
}

}  // namespace Gameplay::UI
