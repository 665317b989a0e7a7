// A screen-space canvas: the root of a tree of UI objects drawn over the world and filling
// the screen. Its rectangle is the screen in canvas units (pixels over the scale factor of
// its CanvasScaler), and world space under it is screen pixels, origin bottom-left. The
// layout pass (every frame before drawing, or on demand) sizes the canvas, fits content,
// lays out grids and places every rectangle.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"

namespace Engine {

class Graphic;

class Canvas : public Component {
public:
    // Among root canvases: lower orders draw first; equal orders draw in hierarchy order.
    int SortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Not inside another canvas.
    bool IsRootCanvas() const;

    // Lays out every active root canvas for the current screen size now.
    static void ForceUpdateCanvases();
    // Active root canvases in drawing order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Every active, enabled graphic of the canvas in drawing order, with the clip of the
    // masks above it.
    void VisitGraphics(const std::function<void(Graphic&, const ClipRect&)>& visit) const;

    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

private:
    void UpdateLayout();
};

}  // namespace Engine
