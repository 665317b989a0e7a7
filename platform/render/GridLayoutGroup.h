// Lays out the active children of a rectangle in a grid of equal cells, row by row from the
// top-left, within padding and with spacing between cells; the block of cells sits in the
// free space as ChildAlignment says. Typical use: the buttons in a scroll view's content.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/TextAnchor.h"

namespace Engine {

struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    float Horizontal() const { return static_cast<float>(Left + Right); }
    float Vertical() const { return static_cast<float>(Top + Bottom); }
    void Fields(FieldVisitor& v) {
        v.Field("Left", Left);
        v.Field("Right", Right);
        v.Field("Top", Top);
        v.Field("Bottom", Bottom);
    }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    RectOffset Padding;
    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    // Flexible: as many columns as fit the width.
    GridConstraint Constraint = GridConstraint::Flexible;
    int ConstraintCount = 2;

    // Columns and rows that the active children fill (at least 1 each).
    void GetGridSize(int& columns, int& rows) const;
    // The size the grid needs: padding, cells and spacing.
    Vector2 PreferredSize() const;
    // Places and sizes every active child in its cell.
    void SetLayout();

    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::GridConstraint, {Engine::GridConstraint::Flexible, "Flexible"},
                  {Engine::GridConstraint::FixedColumnCount, "FixedColumnCount"},
                  {Engine::GridConstraint::FixedRowCount, "FixedRowCount"});
