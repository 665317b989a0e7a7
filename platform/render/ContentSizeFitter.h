// Sizes its rectangle to what its layout needs (the preferred size of a grid on the same
// object), along each axis where asked: a scroll view's content grows with its buttons.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace Engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    void SetLayout();
    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::FitMode, {Engine::FitMode::Unconstrained, "Unconstrained"},
                  {Engine::FitMode::PreferredSize, "PreferredSize"});
