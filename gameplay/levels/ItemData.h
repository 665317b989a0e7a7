// One kind of item (shirt, passport, ...): its board template and its measured outline.
#pragma once

#include <string>

#include "platform/engine/Content.h"

namespace Gameplay::Levels {

struct ItemData {
    static constexpr const char* RecordType = "ItemData";

    bool IgnoreThisItem = false;  // the generator never uses this kind
    Engine::TemplateRef Prefab;   // what is created on the board (a WorldItem template)
    float SurfaceArea = 0.0f;     // outline area in local units squared
    float RectWidth = 0.0f;
    float RectHeight = 0.0f;

    float RectArea() const { return RectWidth * RectHeight; }

    void Fields(Engine::FieldVisitor& v) {
        v.Field("IgnoreThisItem", IgnoreThisItem);
        v.Field("Prefab", Prefab);
        v.Field("SurfaceArea", SurfaceArea);
        v.Field("RectWidth", RectWidth);
        v.Field("RectHeight", RectHeight);
    }
};

}  // namespace Gameplay::Levels
