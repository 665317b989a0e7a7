/*
 * Checks the layout of canvases: scaling to the screen, anchored and stretched rectangles, grids
 * with a size fitter, and scroll views. Sizes and offsets are in canvas units, while world corners
 * come out in screen pixels, so the two differ by the canvas scale. Layout follows a changed
 * screen or setting in the next frame's layout pass or a forced update, which is why tests run one
 * before they read results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ContentSizeFitter.h"
#include "platform/render/GridLayoutGroup.h"
#include "platform/render/ScrollRect.h"
#include "tests/platform/render/RenderFixture.h"

using namespace Engine;
using Testing::RenderFixture;

namespace {

// As used here, index 0 is the bottom-left corner, 1 the top-left and 2 the top-right; the depth
// is dropped.
Vector2 WorldCorner(const RectTransform& rect, int index) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    return corners[index].XY();
}

}  // namespace

TEST_F(RenderFixture, CanvasScalesFromTheReferenceResolutionByTheWidthHeightMatch) {
    struct Case {
        int Width;
        int Height;
        float Match;
        float Scale;
    };
    // A match of 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean. For
    // 1125 x 2436 the ratios are about 1.0417 and 1.2688, which gives about 1.1496; the plain
    // average, about 1.1552, would fail the tolerance.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {1125, 2436, 0.0f, 1125.0f / 1080.0f},
        {1125, 2436, 1.0f, 2436.0f / 1920.0f},
        {1125, 2436, 0.5f, std::sqrt(1125.0f / 1080.0f * 2436.0f / 1920.0f)},
        {1536, 2048, 0.0f, 1536.0f / 1080.0f},
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},
        {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    // A 100 x 100 badge pinned to the top-right corner.
    GameObject* badge = GameObject::Create("Badge", canvas->GetGameObject());
    auto* rect = badge->AddComponent<RectTransform>();
    // Both anchors and the pivot sit at (1, 1), so the badge's own top-right corner stays on the
    // canvas corner at any size and scale.
    rect->SetAnchorMin({1.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({1.0f, 1.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " match " << c.Match);
        Screen::SetSize(c.Width, c.Height);
        canvas->GetGameObject()->GetComponent<CanvasScaler>()->MatchWidthOrHeight = c.Match;
        Frames(1);  // the layout pass of the frame follows the new size and match
        EXPECT_NEAR(canvas->ScaleFactor(), c.Scale, 1e-4f);
        // The canvas measures itself in scaled units: 1536 x 2048 at match 1 has a scale of about
        // 1.0667 and is 1440 units wide, which times the scale is 1536 pixels again.
        const Vector2 size = RectTransform::Of(canvas->GetGameObject())->Size();
        EXPECT_NEAR(size.x * c.Scale, static_cast<float>(c.Width), 0.01f);
        EXPECT_NEAR(size.y * c.Scale, static_cast<float>(c.Height), 0.01f);
        const Vector2 topRight = WorldCorner(*rect, 2);
        const Vector2 bottomLeft = WorldCorner(*rect, 0);
        EXPECT_NEAR(topRight.x, static_cast<float>(c.Width), 0.01f);
        EXPECT_NEAR(topRight.y, static_cast<float>(c.Height), 0.01f);
        EXPECT_NEAR(topRight.x - bottomLeft.x, 100.0f * c.Scale, 0.01f);
    }
}

TEST_F(RenderFixture, RectanglesFollowAnchorsOffsetsAndMovesOfTheirTransform) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->GetGameObject());
    auto* stretched = panel->AddComponent<RectTransform>();
    stretched->SetAnchorMin({0.0f, 0.0f});
    stretched->SetAnchorMax({1.0f, 1.0f});
    // Offsets are measured from the anchors, so with full stretch the maximum needs negative
    // values to stay inside: 1080 - 30 = 1050 and 1920 - 40 = 1880.
    stretched->SetOffsetMin({10.0f, 20.0f});
    stretched->SetOffsetMax({-30.0f, -40.0f});
    EXPECT_EQ(WorldCorner(*stretched, 0), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(WorldCorner(*stretched, 2), (Vector2{1050.0f, 1880.0f}));
    EXPECT_EQ(stretched->Size(), (Vector2{1040.0f, 1860.0f}));

    // A centred child of the panel, then moved through its Transform like a tween would.
    GameObject* button = GameObject::Create("Button", panel);
    auto* rect = button->AddComponent<RectTransform>();
    rect->SetSizeDelta({200.0f, 80.0f});
    rect->SetAnchoredPosition({0.0f, 100.0f});
    // The panel's centre is ((10 + 1050) / 2, (20 + 1880) / 2) = (530, 950), and the anchored
    // position adds 100 in y.
    EXPECT_EQ(button->GetTransform().Position().XY(), (Vector2{530.0f, 1050.0f}));
    button->GetTransform().SetLocalPosition({50.0f, -10.0f, 0.0f});
    // Read before any frame runs, so the move must show in the anchored position at once. Both
    // values agree because the button is anchored at the centre of its parent.
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{50.0f, -10.0f}));
    Frames(1);
    EXPECT_EQ(button->GetTransform().LocalPosition().XY(), (Vector2{50.0f, -10.0f}))
        << "the layout keeps the move";

    // A smaller screen: stretched rectangles shrink, anchored ones keep their offsets.
    Screen::SetSize(540, 960);
    Frames(1);
    // 540 x 960 at scale 0.5 is still 1080 x 1920 canvas units, so the size in units stays and
    // only the pixels halve, as the corner below shows.
    EXPECT_EQ(stretched->Size(), (Vector2{1040.0f, 1860.0f}))
        << "scale 0.5 on the same canvas units";
    EXPECT_EQ(WorldCorner(*stretched, 2), (Vector2{525.0f, 940.0f}));
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{50.0f, -10.0f}));
}

TEST_F(RenderFixture, GridLaysOutTheContentInRowsAndTheFitterGrowsItsHeight) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* content = GameObject::Create("Content", canvas->GetGameObject());
    auto* rect = content->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With anchors and pivot at the top edge, a growing height extends downwards and the top stays
    // at y = 1920. The height starts at 0, so the final value comes from the fitter.
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->CellSize = {200.0f, 100.0f};
    grid->Spacing = {20.0f, 30.0f};
    // Equal padding left and right does not shift the centred columns: 10 + (1060 - 860) / 2 is
    // 110, the same as (1080 - 860) / 2.
    grid->Padding = {10, 10, 40, 40};
    grid->Constraint = GridConstraint::FixedColumnCount;
    grid->ConstraintCount = 4;
    grid->ChildAlignment = TextAnchor::UpperCenter;
    content->AddComponent<ContentSizeFitter>()->VerticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(
            &RectTransform::Ensure(GameObject::Create("Level" + std::to_string(i), content)));
    }
    cells[9]->GetGameObject()->SetActive(false);  // inactive children take no cell

    // Lays out at once, without running a frame, so the sizes and corners can be read right away.
    Canvas::ForceUpdateCanvases();
    // 9 cells in 4 columns: 3 rows of 100 with 2 gaps of 30, and 40 above and below.
    EXPECT_FLOAT_EQ(rect->Size().y, 80.0f + 300.0f + 60.0f);
    // The 4 columns (860 wide) are centred in the 1080 content: the first starts at 110.
    const Vector2 first = WorldCorner(*cells[0], 1);  // top-left
    EXPECT_NEAR(first.x, 110.0f, 1e-3f);
    EXPECT_NEAR(first.y, 1920.0f - 40.0f, 1e-3f);
    // Cells fill row by row: index 5 is 4 + 1, one column step of 200 + 20 to the right and one
    // row step of 100 + 30 down, where y decreases.
    const Vector2 sixth = WorldCorner(*cells[5], 1);  // row 1, column 1
    EXPECT_NEAR(sixth.x, 110.0f + 220.0f, 1e-3f);
    EXPECT_NEAR(sixth.y, 1920.0f - 40.0f - 130.0f, 1e-3f);
    EXPECT_EQ(cells[5]->Size(), (Vector2{200.0f, 100.0f}));
}

TEST_F(RenderFixture, ScrollViewNormalizedPositionRunsFromTheBottomEndToTheTopEnd) {
    Canvas* canvas = MakeCanvas("Canvas");
    // The view is 1000 high and the content 3000, which leaves 2000 units to scroll.
    RectTransform* viewport =
        MakeRect("Viewport", canvas->GetGameObject(), {40.0f, 400.0f}, {1000.0f, 1000.0f});
    auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", viewport->GetGameObject());
    auto* rect = content->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0.0f, 3000.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    scroll->Content = rect;

    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f)
        << "content top at the view's top";
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 2000.0f, 1e-3f);
    // The position counts from the bottom end, so 0.25 leaves three quarters of the way from the
    // top: 0.75 * 2000 = 1500.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 1500.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);

    // Released past the end, elastic content springs back within a second.
    rect->SetAnchoredPosition({0.0f, 2600.0f});
    // The content starts 600 units beyond the end at 2000. The tolerance of 0.5 afterwards lets
    // the spring be almost, not exactly, at rest.
    FrameLoop::RunFor(1.0);
    EXPECT_NEAR(rect->AnchoredPosition().y, 2000.0f, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
}
