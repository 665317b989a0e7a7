// Gives the element on the same object another resting place on screens of one aspect
// ratio (tablets, tall phones), and if asked another size: a panel stretched over the screen
// that has to leave room for a notch. An object may carry several; the first that matches wins.
// A UI element takes its place when it records its resting place; any other object (a window
// that its parent slides in, the dust bin) is moved there when it first comes to life.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Gameplay::UI {

class UIConditionalInitialTransform : public Engine::Component {
public:
    // The screen's aspect ratio as width and height: (3, 4) for a tablet held upright.
    Engine::Vector2 Resolution{16.0f, 9.0f};
    Engine::Vector2 InitialAnchoredPosition;
    Engine::Vector3 InitialScale = Engine::Vector3::One();
    // Whether the rectangle also takes InitialSizeDelta (its size beyond its anchors' span).
    bool ResizesRect = false;
    Engine::Vector2 InitialSizeDelta;

    // Whether the screen's width over height is within 0.1 of Resolution.x / Resolution.y.
    bool MeetsTheRequirements() const;

    // Moves (and resizes) `object` to the place and scale of its first conditional that matches the
    // screen and returns that conditional; null, and nothing moved, when none matches.
    static const UIConditionalInitialTransform* Apply(Engine::GameObject& object);

    void Awake() override;

    // Authoring commands: copy the object's current anchored position or local scale.
    void CaptureAnchoredPosition();
    void CaptureScale();

    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Gameplay::UI
