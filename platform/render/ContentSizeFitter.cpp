/*
 * Copies the preferred size of a GridLayoutGroup on the same object onto its RectTransform, on the
 * axes set to PreferredSize. Nothing is remembered between calls, so SetLayout has to run again
 * after the grid's needs change.
 */
#include "platform/render/ContentSizeFitter.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GridLayoutGroup.h"
#include "platform/render/RectTransform.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::SetLayout() {
    const GridLayoutGroup* grid = GetGameObject()->GetComponent<GridLayoutGroup>();
    if (grid == nullptr) {
        return;
    }
    RectTransform& rect = RectTransform::Ensure(GetGameObject());
    // Read once before either axis is set, so resizing the width cannot alter the height applied
    // below.
    const Vector2 preferred = grid->PreferredSize();
    if (HorizontalFit == FitMode::PreferredSize) {
        rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    }
    if (VerticalFit == FitMode::PreferredSize) {
        rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
    }
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v.Field("HorizontalFit", HorizontalFit);
    v.Field("VerticalFit", VerticalFit);
}

}  // namespace Engine
