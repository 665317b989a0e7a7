/*
 * Computes a canvas scale from the screen size and a reference resolution, falling back to 1 when
 * a dimension is not positive.
 */
#include "platform/render/CanvasScaler.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFactorFor(int width, int height) const {
    if (width <= 0 || height <= 0 || ReferenceResolution.x <= 0.0f ||
        ReferenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(static_cast<float>(width) / ReferenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(height) / ReferenceResolution.y);
    // With reference 1080 x 1920, a 2160 x 1920 screen gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(MatchWidthOrHeight)));
}

void CanvasScaler::Fields(FieldVisitor& v) {
    v.Field("ReferenceResolution", ReferenceResolution);
    v.Field("MatchWidthOrHeight", MatchWidthOrHeight);
}

}  // namespace Engine
