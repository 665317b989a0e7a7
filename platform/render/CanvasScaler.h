// Scales a screen canvas from a reference resolution: a blend, in log space, of the width
// ratio and the height ratio, chosen by MatchWidthOrHeight (0 width, 1 height). It can be
// changed at run time; the canvas follows at the next layout.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFactorFor(int width, int height) const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine
