// One screen (home, level selection, gameplay, a popup): a named set of UI elements that a
// master canvas shows and hides. Showing animates every element in and completes when all
// of them rest; hiding is the mirror image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "ui/UIElement.h"
#include "ui/UIEvent.h"

namespace Gameplay::UI {

class UIAttachedCanvas;
class UIMasterCanvas;

class UICanvas : public Engine::Component {
public:
    // Shown and hidden together with this canvas.
    std::vector<Engine::Ref<UIAttachedCanvas>> AttachedCanvases;
    UIEvent OnInAnimationStart;
    UIEvent OnInAnimationEnd;
    UIEvent OnOutAnimationStart;
    UIEvent OnOutAnimationEnd;
    // Set by the master canvas that owns this one.
    Engine::Ref<UIMasterCanvas> MasterCanvas;

    // The hash by which canvases are found; the same function serves names stored and searched.
    static std::int32_t StringHash(std::string_view text);

    const std::string& CanvasName() const { return _canvasName; }
    // Computed from the name on first use and kept: a later change of name is not seen.
    std::int32_t HashCode();

    // Builds the element list, once, and hands the master canvas to every element.
    void ValidateUIElements(UIMasterCanvas* masterCanvas);
    const std::vector<Engine::Ref<UIElement>>& Elements() const { return _elements; }

    // Routines that complete when every element is Idle (Show) or Hidden (Hide).
    Engine::Routine Show();
    Engine::Routine Hide();
    // True for an empty list; elements that no longer exist count as arrived.
    bool CheckAllElementsReachedDesiredState(UIElement::State desiredState) const;

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // Show and Hide; they reach the canvas through a reference, as the master canvas hosts them.
    static Engine::Routine AnimateElements(Engine::Ref<UICanvas> self, bool animateIn);

    std::string _canvasName = "Blank Canvas";
    // Only elements on the direct children take part.
    bool _rootsOnly = false;
    std::vector<Engine::Ref<UIElement>> _elements;
    bool _elementsBuilt = false;
    bool _setHashKey = false;
    std::int32_t _hashCode = 0;
};

}  // namespace Gameplay::UI
