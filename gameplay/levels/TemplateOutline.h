// The polygon outline that a template's root collider declares, read from the template file
// without building it (the generator tests thousands of placements per level).
#pragma once

#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Math.h"

namespace Gameplay::Levels {

class TemplateOutline {
public:
    // The root's PolygonCollider2D points, in the root's local space; empty (with an error
    // line, once per template) when the template has none.
    static const std::vector<Engine::Vector2>& Of(const Engine::TemplateRef& templateRef);
};

}  // namespace Gameplay::Levels
