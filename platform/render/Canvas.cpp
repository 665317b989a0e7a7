/*
 * Finds the root canvases, fits each to the screen and walks its tree, either to lay out
 * rectangles or to hand graphics to a visitor. Layout sets the canvas's own scale, position and
 * size first and then descends from parent to child, since each child is placed within its parent.
 * All the walks skip an inactive object together with everything below it.
 */
#include "platform/render/Canvas.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/ContentSizeFitter.h"
#include "platform/render/Graphic.h"
#include "platform/render/GridLayoutGroup.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransform.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(Canvas);

namespace {

bool IsLiveCanvas(const Canvas* canvas) {
    return canvas != nullptr && canvas->Enabled();
}

// Sizes come before positions: a fitted rectangle first takes its size, then its place in
// its parent, then its grid places the children, which are laid out after it.
void LayoutNode(GameObject* object) {
    if (!object->ActiveSelf()) {
        return;
    }
    if (RectTransform* rect = RectTransform::Of(object)) {
        if (auto* fitter = object->GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
            fitter->SetLayout();
        }
        rect->UpdateLocalPosition();
        if (auto* grid = object->GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) {
            grid->SetLayout();
        }
    }
    // Children are visited even when this object has no RectTransform, so rectangles deeper down
    // still get their layout.
    for (Transform* child : object->GetTransform().Children()) {
        LayoutNode(child->GetGameObject());
    }
}

void CollectRootCanvases(GameObject* object, std::vector<Canvas*>& out) {
    if (!object->ActiveSelf()) {
        return;
    }
    if (auto* canvas = object->GetComponent<Canvas>(); IsLiveCanvas(canvas)) {
        out.push_back(canvas);
        // The search stops at a live canvas, so canvases nested in it are not roots. A disabled
        // canvas does not stop it, which matches IsRootCanvas().
        return;
    }
    for (Transform* child : object->GetTransform().Children()) {
        CollectRootCanvases(child->GetGameObject(), out);
    }
}

// The clip is passed by value, so a mask narrows it for its own subtree and leaves siblings alone.
// An object's graphics are visited before its children.
void VisitNode(const GameObject* object, ClipRect clip,
               const std::function<void(Graphic&, const ClipRect&)>& visit) {
    if (!object->ActiveSelf()) {
        return;
    }
    for (const auto& component : object->Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->Enabled()) {
            visit(*graphic, clip);
        }
    }
    // Applied after the object's own graphics, so a mask clips its descendants but not the
    // graphics beside it.
    if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        clip = clip.Intersect(mask->ScreenRect());
    }
    for (Transform* child : object->GetTransform().Children()) {
        VisitNode(child->GetGameObject(), clip, visit);
    }
}

}  // namespace

float Canvas::ScaleFactor() const {
    const auto* scaler = GetGameObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(Screen::Width(), Screen::Height())
                                       : 1.0f;
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent()) {
        if (IsLiveCanvas(o->GetComponent<Canvas>())) {
            return false;
        }
    }
    return true;
}

void Canvas::UpdateLayout() {
    if (!IsRootCanvas()) {
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The floor keeps the divisions by scale below finite.
    const float scale = std::max(ScaleFactor(), 1e-4f);

    // The canvas covers the screen, and under it a world unit is a screen pixel.
    Transform& t = GetTransform();
    const Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
    // Divides out the parent's scale: a wanted scale of 2 under a parent scaled by 4 needs a local
    // scale of 0.5. A zero parent scale leaves the value undivided.
    auto over = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t.SetRotation(Quaternion::Identity());
    t.SetLocalScale({over(scale, parentScale.x), over(scale, parentScale.y), 1.0f});
    t.SetPosition({width * 0.5f, height * 0.5f, t.Position().z});
    RectTransform& rect = RectTransform::Ensure(GetGameObject());
    rect._anchorMin = {0.5f, 0.5f};
    rect._anchorMax = {0.5f, 0.5f};
    rect._pivot = {0.5f, 0.5f};
    // A 1080 x 1920 screen at scale 1.5 gives a canvas of 720 x 1280 units.
    rect._sizeDelta = {width / scale, height / scale};
    rect.FollowTransform();

    for (Transform* child : t.Children()) {
        LayoutNode(child->GetGameObject());
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : RootCanvasesInDrawOrder()) {
        canvas->UpdateLayout();
    }
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    for (GameObject* root : Scene::Active().Roots()) {
        CollectRootCanvases(root, canvases);
    }
    // Collection follows the hierarchy, and only a stable sort keeps that order among equal
    // SortingOrder values.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder < b->SortingOrder;
    });
    return canvases;
}

void Canvas::VisitGraphics(const std::function<void(Graphic&, const ClipRect&)>& visit) const {
    VisitNode(GetGameObject(), ClipRect{}, visit);
}

void Canvas::OnEnable() {
    // Placed at once, so that positions are screen pixels before the first frame is drawn.
    UpdateLayout();
}

void Canvas::Fields(FieldVisitor& v) {
    v.Field("SortingOrder", SortingOrder);
}

}  // namespace Engine
