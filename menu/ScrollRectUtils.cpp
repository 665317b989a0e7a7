/*
 * Moves the content of a scroll view by one step when a target lies beyond the upper or lower half
 * of the view, and leaves its height alone otherwise.
 */
#include "menu/ScrollRectUtils.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ScrollRect.h"

namespace Utils {

void ScrollRectUtils::ScrollToVertical(Engine::ScrollRect& scrollRect,
                                       Engine::RectTransform& target, float paddingTop,
                                       float paddingBottom) {
    Engine::RectTransform* content = scrollRect.Content.Get();
    if (content == nullptr) {
        return;
    }
    // Pending layout has to be applied first, because the sizes and positions read below would
    // otherwise be those from before it.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::RectTransform& view = Engine::RectTransform::Ensure(scrollRect.GetGameObject());
    const float y =
        scrollRect.GetTransform().InverseTransformPoint(target.GetTransform().Position()).y;
    const float viewHeight = view.Size().y;
    const float targetHeight = target.Size().y;
    Engine::Vector3 position = content->GetTransform().LocalPosition();
    // With a view 600 high, a target 100 high and paddingTop 20, y = 350 is over 300 and lowers
    // the content by 120.
    if (y > viewHeight / 2.0f) {
        position.y -= targetHeight + paddingTop;
    }
    if (y < -viewHeight / 2.0f) {
        position.y += targetHeight + paddingBottom;
    }
    position.z = 0.0f;
    content->GetTransform().SetLocalPosition(position);
}

}  // namespace Utils
