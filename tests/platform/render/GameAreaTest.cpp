#include <gtest/gtest.h>

#include "platform/render/GameArea.h"

using Engine::GameArea;
using Engine::PixelArea;

// Portrait shapes from the tallest phone to a tablet keep the whole output; anything wider
// shows the 9:16 game between side bars, anything taller the 9:19.5 game between top and
// bottom bars, always centred.
TEST(GameArea, AWindowOfAnyShapeShowsThePortraitGameCentredBetweenBars) {
    struct Case {
        const char* name;
        int width, height;
        PixelArea area;
    };
    const Case cases[] = {
        {"the desktop window", 540, 960, {0, 0, 540, 960}},
        {"a 9:19.5 phone", 1125, 2436, {0, 0, 1125, 2436}},
        {"a 3:4 tablet", 1536, 2048, {0, 0, 1536, 2048}},
        {"a landscape window", 1920, 1080, {656, 0, 608, 1080}},
        {"a square window", 800, 800, {175, 0, 450, 800}},
        {"a landscape tablet", 2048, 1536, {592, 0, 864, 1536}},
        {"a strip taller than any phone", 300, 1200, {0, 275, 300, 650}},
        {"an output with no size yet", 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameArea::Fit(c.width, c.height), c.area) << c.name;
    }
}
