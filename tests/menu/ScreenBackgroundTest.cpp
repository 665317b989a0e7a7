/*
 * Checks how a picture drawn for one screen shape is scaled to fill an area of another shape. The
 * fixture writes two SVG files of known size, and LoadArea builds a scene in which a stretched
 * child of the area carries the Image and the ScreenBackground. The tests then read the result
 * from that child's RectTransform. The content folder is put to use before a scene is loaded, and
 * again after each Restart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menu/ScreenBackground.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "tests/support/ContentFixture.h"
#include "tests/ui/UIFixture.h"

namespace {

// A full-screen picture of 1080 x 1920 (the portrait phone the art is drawn for) in an area
// of any size.
class ScreenBackgroundCover : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        content.Write("Sprites/tall.svg", Svg(1080, 1920));
        content.Write("Sprites/square.svg", Svg(400, 400));
        content.Use();
    }
    static std::string Svg(int width, int height) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
               "\" height=\"" + std::to_string(height) +
               "\"><rect width=\"100%\" height=\"100%\"/></svg>";
    }
    void LoadArea(Engine::Vector2 size) {
        Load(Json::array(
            {{{"name", "Area"},
              {"components",
               Json::array({{{"type", "RectTransform"}, {"SizeDelta", {size.x, size.y}}}})},
              {"children",
               Json::array(
                   {{{"name", "Picture"},
                     {"components",
                      Json::array({Stretch(),
                                   {{"type", "Image"}, {"Sprite", "Sprites/tall.svg"}},
                                   {{"type", "ScreenBackground"},
                                    {"_image",
                                     {{"ref", "Area/Picture"}, {"component", "Image"}}}}})}}})}}}));
        // One frame passes after loading, so sizes are read once the components have had a turn to
        // run.
        Frames(1);
    }
    static Engine::Vector2 PictureSize() {
        return Engine::RectTransform::Of(Engine::Scene::Active().Find("Area/Picture"))->Size();
    }

    Testing::ContentFolder content;
};

}  // namespace

// The picture keeps its proportions and covers the whole area: as wide as the area on a wider
// screen (cut at the top and bottom), as tall as it on a taller one (cut at the sides), centred.
TEST_F(ScreenBackgroundCover, ThePictureCoversEveryScreenShapeKeepingItsProportions) {
    struct Case {
        const char* Shape;
        Engine::Vector2 Area;
        Engine::Vector2 Expected;
    };
    // The scale is the larger of area width / 1080 and area height / 1920. For 1170 x 2532 these
    // are 1.0833 and 1.31875, so the height decides and the width becomes 1080 * 1.31875 =
    // 1424.25. For 1536 x 2048 they are 1.4222 and 1.0667, so the width decides and the height
    // becomes 2730.67.
    const Case cases[] = {
        {"9:16", {1080, 1920}, {1080, 1920}},
        {"9:19.5", {1170, 2532}, {1424.25f, 2532}},
        {"3:4", {1536, 2048}, {1536, 2730.67f}},
        {"landscape", {1920, 1080}, {1920, 3413.33f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shape);
        Restart();
        content.Use();
        LoadArea(c.Area);
        const Engine::Vector2 size = PictureSize();
        EXPECT_NEAR(size.x, c.Expected.x, 0.5f);
        EXPECT_NEAR(size.y, c.Expected.y, 0.5f);
        EXPECT_NEAR(size.x / size.y, 1080.0f / 1920.0f, 1e-3f);
        // The area is given no position in the scene data, so a centred picture has its middle at
        // the origin.
        const Engine::Rect rect =
            Engine::RectTransform::Of(Engine::Scene::Active().Find("Area/Picture"))->GetRect();
        EXPECT_NEAR(rect.Center().x, 0.0f, 0.5f) << "centred on the area";
        EXPECT_NEAR(rect.Center().y, 0.0f, 0.5f);
    }
}

TEST_F(ScreenBackgroundCover, AnotherPictureIsCoveredByItsOwnShapeAndTheAuthoredOneComesBack) {
    LoadArea({1170, 2532});
    auto* background =
        Engine::Scene::Active().Find("Area/Picture")->GetComponent<Menu::ScreenBackground>();
    auto* image = Engine::Scene::Active().Find("Area/Picture")->GetComponent<Engine::Image>();
    background->Show("Sprites/square.svg");
    EXPECT_EQ(image->Sprite.Path(), "Sprites/square.svg");
    // The square's scales are 1170 / 400 = 2.925 and 2532 / 400 = 6.33; the larger one gives 2532
    // on both sides.
    EXPECT_NEAR(PictureSize().x, 2532.0f, 0.5f);
    EXPECT_NEAR(PictureSize().y, 2532.0f, 0.5f);
    // After this call the size has to follow the tall picture's proportions again, not keep the
    // square's.
    background->Show("");
    EXPECT_EQ(image->Sprite.Path(), "Sprites/tall.svg");
    EXPECT_NEAR(PictureSize().y, 2532.0f, 0.5f);
    EXPECT_NEAR(PictureSize().x, 1424.25f, 0.5f);
}
