/*
 * Runs the item measurement on small polygons with known results. Area must not depend on winding
 * order, and width and height depend on where the shape lies about the origin. For the triangle
 * below and left, the area is 2 x 1 / 2 = 1, the width |-3| + |-1| = 4 and the height |-2| + |-1|
 * = 3.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/outline/ItemMeasurements.h"

using Engine::Vector2;

namespace {

TEST(ItemMeasurements, RectangleMeasuresSumTheExtentsOnEitherSideOfTheOrigin) {
    struct Case {
        const char* Name;
        std::vector<Vector2> Points;
        float Area, Width, Height;
    };
    const Case cases[] = {
        // x from -1 to 3 and from 1 to 3 both measure 4: the rule adds |min| and |max|.
        {"around the origin", {{-1, -1}, {3, -1}, {3, 1}, {-1, 1}}, 8, 4, 2},
        {"right of the origin", {{1, 0}, {3, 0}, {3, 2}, {1, 2}}, 4, 4, 2},
        {"clockwise", {{0, 0}, {0, 3}, {2, 3}, {2, 0}}, 6, 2, 3},
        {"counter-clockwise", {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 6, 2, 3},
        {"below and left", {{-3, -2}, {-1, -2}, {-1, -1}}, 1, 4, 3},
        {"no points", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tools::Outline::ItemMeasurements m = Tools::Outline::Calculate(c.Points);
        EXPECT_FLOAT_EQ(m.SurfaceArea, c.Area);
        EXPECT_FLOAT_EQ(m.RectWidth, c.Width);
        EXPECT_FLOAT_EQ(m.RectHeight, c.Height);
    }
}

}  // namespace
