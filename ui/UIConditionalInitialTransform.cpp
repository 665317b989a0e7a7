/*
 * Picks a resting pose for an object by comparing the screen's aspect ratio with the one each
 * conditional names. Apply does the choosing and moving, and is reached by two paths: Awake calls
 * it for objects without a UIElement, while a UIElement calls it when it records its resting pose.
 * The returned conditional lets that element take the pose from the settings instead of reading it
 * back.
 */
#include "ui/UIConditionalInitialTransform.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/RectTransform.h"
#include "ui/UIElement.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(UIConditionalInitialTransform);

bool UIConditionalInitialTransform::MeetsTheRequirements() const {
    // Guards both divisions below; a conditional with a zero height never matches.
    if (Engine::Screen::Height() <= 0 || Resolution.y == 0.0f) {
        return false;
    }
    const float screen =
        static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // For (3, 4) the target is 0.75: a 1536 by 2048 screen gives 0.75 and matches, while 1080 by
    // 1920 gives 0.5625, which is 0.1875 off, and does not.
    return std::abs(screen - Resolution.x / Resolution.y) < 0.1f;
}

const UIConditionalInitialTransform* UIConditionalInitialTransform::Apply(
    Engine::GameObject& object) {
    // The order of the components decides when two ratios lie close enough for both to match.
    for (const auto* conditional : object.GetComponents<UIConditionalInitialTransform>()) {
        if (conditional->MeetsTheRequirements()) {
            if (auto* rect = Engine::RectTransform::Of(&object)) {
                rect->SetAnchoredPosition(conditional->InitialAnchoredPosition);
                if (conditional->ResizesRect) {
                    rect->SetSizeDelta(conditional->InitialSizeDelta);
                }
            }
            // Scale belongs to the transform, so an object without a rect still gets it and still
            // counts as matched.
            object.GetTransform().SetLocalScale(conditional->InitialScale);
            return conditional;
        }
    }
    return nullptr;
}

void UIConditionalInitialTransform::Awake() {
    // A UI element applies its conditionals itself, when it records its resting place.
    if (!GetGameObject()->GetComponent<UIElement>()) {
        Apply(*GetGameObject());
    }
}

void UIConditionalInitialTransform::CaptureAnchoredPosition() {
    // Without a rect the stored position stays as it was.
    if (const auto* rect = Engine::RectTransform::Of(GetGameObject())) {
        InitialAnchoredPosition = rect->AnchoredPosition();
    }
}

void UIConditionalInitialTransform::CaptureScale() {
    InitialScale = GetTransform().LocalScale();
}

void UIConditionalInitialTransform::Fields(Engine::FieldVisitor& v) {
    v.Field("Resolution", Resolution);
    v.Field("InitialAnchoredPosition", InitialAnchoredPosition);
    v.Field("InitialScale", InitialScale);
    v.Field("ResizesRect", ResizesRect);
    v.Field("InitialSizeDelta", InitialSizeDelta);
}

}  // namespace Gameplay::UI
