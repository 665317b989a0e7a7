/*
 * Arranges active children in equal cells by working out the column and row counts first and then
 * writing each child's anchors, size and position. GetGridSize is the common base: PreferredSize
 * and SetLayout both take their counts from it, so the reported size and the placed block agree.
 * Results are not cached, so SetLayout has to run again after children, settings or the rectangle
 * change.
 */
#include "platform/render/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RectTransform.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(GridLayoutGroup);

namespace {

// Ensure adds a rectangle to a child that lacks one, so even counting the cells can add
// components. Only the child's own active flag is tested, not that of its parents.
std::vector<RectTransform*> LaidOutChildren(const GameObject* object) {
    std::vector<RectTransform*> out;
    for (Transform* child : object->GetTransform().Children()) {
        if (child->GetGameObject()->ActiveSelf()) {
            out.push_back(&RectTransform::Ensure(child->GetGameObject()));
        }
    }
    return out;
}

// Adding b - 1 before the division rounds up: 7 children in 3 columns give 9 / 3 = 3 rows. b must
// be above 0, which the callers ensure by raising it to at least 1.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::GetGridSize(int& columns, int& rows) const {
    const int count = static_cast<int>(LaidOutChildren(GetGameObject()).size());
    if (Constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, ConstraintCount);
        rows = std::max(1, CeilDiv(count, columns));
    } else if (Constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, ConstraintCount);
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        const RectTransform* rect = RectTransform::Of(GetGameObject());
        const float width = rect ? rect->Size().x : 0.0f;
        const float step = CellSize.x + Spacing.x;
        // The last cell has no spacing after it, so one spacing is added to the width before
        // dividing: width 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001
        // keeps float rounding from losing a column that fits exactly.
        columns =
            step > 0.0f
                ? std::max(1, static_cast<int>(std::floor(
                                  (width - Padding.Horizontal() + Spacing.x + 0.001f) / step)))
                : 1;
        rows = std::max(1, CeilDiv(count, columns));
    }
    // A row never has more cells than there are children; the block is as wide as it shows.
    columns = std::clamp(columns, 1, std::max(1, count));
}

// With a Flexible constraint the columns follow the rectangle's current width, so that width must
// be set before the height is read from here.
Vector2 GridLayoutGroup::PreferredSize() const {
    int columns = 1;
    int rows = 1;
    GetGridSize(columns, rows);
    return {Padding.Horizontal() + CellSize.x * static_cast<float>(columns) +
                Spacing.x * static_cast<float>(columns - 1),
            Padding.Vertical() + CellSize.y * static_cast<float>(rows) +
                Spacing.y * static_cast<float>(rows - 1)};
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    std::vector<RectTransform*> children = LaidOutChildren(GetGameObject());
    int columns = 1;
    int rows = 1;
    GetGridSize(columns, rows);
    const Vector2 size = rect->Size();
    const Vector2 required{
        CellSize.x * static_cast<float>(columns) + Spacing.x * static_cast<float>(columns - 1),
        CellSize.y * static_cast<float>(rows) + Spacing.y * static_cast<float>(rows - 1)};
    const Vector2 align = AnchorFractions(ChildAlignment);
    // The free space left after padding and cells is shared out by the alignment fraction. When
    // the block is larger than the space this is negative, and a fraction of 0.5 lets it overflow
    // equally on both sides.
    const float startX =
        static_cast<float>(Padding.Left) + (size.x - Padding.Horizontal() - required.x) * align.x;
    const float startY =
        static_cast<float>(Padding.Top) + (size.y - Padding.Vertical() - required.y) * align.y;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Cells are measured from the parent's top-left corner.
        const float left = startX + (CellSize.x + Spacing.x) * static_cast<float>(column);
        const float top = startY + (CellSize.y + Spacing.y) * static_cast<float>(row);
        // Both anchors on the parent's top-left corner make SizeDelta the child's whole size and
        // stop the parent's size from stretching it.
        child->SetAnchorMin({0.0f, 1.0f});
        child->SetAnchorMax({0.0f, 1.0f});
        child->SetSizeDelta(CellSize);
        const Vector2 pivot = child->Pivot();
        // The anchored position is that of the pivot, and y points up while `top` grows downwards,
        // hence the minus. A 100 x 100 cell at left 0, top 110 with a centred pivot goes to (50,
        // -160).
        child->SetAnchoredPosition(
            {left + CellSize.x * pivot.x, -(top + CellSize.y * (1.0f - pivot.y))});
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    v.Field("Padding", Padding);
    v.Field("CellSize", CellSize);
    v.Field("Spacing", Spacing);
    v.Field("ChildAlignment", ChildAlignment);
    v.Field("Constraint", Constraint);
    v.Field("ConstraintCount", ConstraintCount);
}

}  // namespace Engine
