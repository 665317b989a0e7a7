// Scrolls a vertical scroll view just far enough to bring a target rectangle into view.
#pragma once

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Utils {

class ScrollRectUtils {
public:
    // A target above the view's top half moves the content down by its height and
    // `paddingTop`; one below the bottom half moves it up by its height and `paddingBottom`.
    static void ScrollToVertical(Engine::ScrollRect& scrollRect, Engine::RectTransform& target,
                                 float paddingTop, float paddingBottom);
};

}  // namespace Utils
