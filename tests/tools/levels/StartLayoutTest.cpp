/*
 * Checks that the start layout gives each item box a pivot inside the usable screen, apart from
 * the bags and the other items, and that it reports failure when there is too little room. Arrange
 * takes boxes relative to their pivots, so the test moves each box to its pivot before comparing.
 */
#include <gtest/gtest.h>

#include "tools/levels/ScreenArea.h"
#include "tools/levels/StartLayout.h"

using namespace Tools::Levels;
using Engine::Rect;

namespace {

Rect At(const Rect& box, Engine::Vector2 pivot) {
    return {box.x + pivot.x, box.y + pivot.y, box.width, box.height};
}

// Separation along one axis is enough. The 1e-4 slack absorbs float rounding when boxes sit
// exactly one gap apart.
bool Apart(const Rect& a, const Rect& b, float gap) {
    return a.xMax() + gap <= b.x + 1e-4f || b.xMax() + gap <= a.x + 1e-4f ||
           a.yMax() + gap <= b.y + 1e-4f || b.yMax() + gap <= a.y + 1e-4f;
}

}  // namespace

TEST(StartLayout, SpreadsItemsOverTheFreeScreenApartFromTheBagsAndEachOther) {
    const Rect area = ScreenArea::Usable(6.0f);
    const std::vector<Rect> bags = {{-2.0f, -1.5f, 4.0f, 3.0f}};
    // Boxes around off-centre pivots, as rotated outlines give.
    std::vector<Rect> boxes = {{-0.5f, -0.7f, 1.0f, 1.4f}, {-0.2f, -0.4f, 1.5f, 0.5f},
                               {-0.6f, -0.6f, 1.2f, 1.2f}, {-0.3f, -0.8f, 0.6f, 1.6f},
                               {-0.9f, -0.3f, 1.8f, 0.6f}, {-0.4f, -0.4f, 0.8f, 0.8f},
                               {-0.7f, -0.5f, 1.4f, 1.0f}};
    std::vector<Engine::Vector2> pivots;
    // Must stop here on failure, since the loop below indexes pivots by box.
    ASSERT_TRUE(StartLayout::Arrange(boxes, bags, area, pivots));
    int above = 0, below = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect placed = At(boxes[i], pivots[i]);
        EXPECT_TRUE(RectContains(area, placed)) << i;
        EXPECT_TRUE(Apart(placed, bags[0], StartLayout::Gap)) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_TRUE(Apart(placed, At(boxes[j], pivots[j]), StartLayout::Gap))
                << i << " and " << j;
        }
        (placed.y > 0.0f ? above : below)++;
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

TEST(StartLayout, FailsWhenTheItemsDoNotFit) {
    const Rect area = ScreenArea::Usable(5.0f);
    // Eight 1.2 squares need 11.52 square units beside a bag 5 wide and 6 high.
    const std::vector<Rect> bags = {{-2.5f, -3.0f, 5.0f, 6.0f}};
    std::vector<Rect> boxes(8, Rect{-0.6f, -0.6f, 1.2f, 1.2f});
    std::vector<Engine::Vector2> pivots;
    EXPECT_FALSE(StartLayout::Arrange(boxes, bags, area, pivots));
}
