// A small content folder for the level tools: a 4 x 3 bag, the same bag with a divider down
// its right half, three item kinds, a world name text, and helpers to write records.
#pragma once

#include <string>

#include "tests/support/ContentFixture.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

// Each test starts from a folder holding bags, item kinds and the English text but no level or
// world; derived fixtures write those into content and call Use() again. The base SetUp runs
// first, then the files are written, then Use() points the engine at them.
class LevelFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteFixtureContent();
        content.Use();
    }

    // Kept apart from SetUp so that a test can call it again to put back templates and records
    // that an earlier case overwrote.
    void WriteFixtureContent() {
        content.Write("Sprites/bag.svg", Svg(440, 340));
        content.Write("Sprites/item.svg", Svg(100, 100));
        // The bag's object name, for its Bag component's reference to its own outline.
        auto bag = [](const std::string& name) {
            // The object's closing brace is left off, so the caller can end it with "}" or add
            // more keys first, as Split does with its children.
            return R"({"name": ")" + name + R"(", "components": [
            {"type": "SpriteRenderer", "Sprite": "Sprites/bag.svg"},
            {"type": "PolygonCollider2D", "Points": [[-2, -1.5], [2, -1.5], [2, 1.5], [-2, 1.5]]},
            {"type": "Bag", "_polygonCollider2D": {"ref": ")" +
                   name + R"(", "component": "PolygonCollider2D"}}])";
        };
        content.Write("templates/Bags/Box.json", bag("Box") + "}");
        // The divider is 0.2 wide at x 0.5, so it fills x 0.4 to 0.6 over the bag's full height.
        content.Write("templates/Bags/Split.json", bag("Split") + R"(, "children": [
            {"name": "Divider", "transform": {"position": [0.5, 0, 0]}, "components": [
                {"type": "PolygonCollider2D", "Points": [[-0.1, -1.5], [0.1, -1.5], [0.1, 1.5], [-0.1, 1.5]]}]}]})");
        WriteItem("Square", "[[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]", 1.0f, 1.0f,
                  1.0f);
        WriteItem("Bar", "[[-0.8, -0.2], [0.8, -0.2], [0.8, 0.2], [-0.8, 0.2]]", 0.64f, 1.6f, 0.4f);
        WriteItem("Tile", "[[-0.4, -0.4], [0.4, -0.4], [0.4, 0.4], [-0.4, 0.4]]", 0.64f, 0.8f,
                  0.8f);
        content.Write("Localization/en.json", R"({"type": "LocalizationData", "Language": "English",
            "Elements": [{"Key": "world_test", "Value": "Test"}]})");
    }

    static std::string Svg(int width, int height) {
        const std::string w = std::to_string(width), h = std::to_string(height);
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
               R"(" viewBox="0 0 )" + w + " " + h + R"("><rect width=")" + w + R"(" height=")" + h +
               R"(" fill="#56C26A"/></svg>)";
    }

    // The points are JSON text pasted in unchanged. Area, width and height must agree with them,
    // because the content check measures the outline again: Bar spans 1.6 by 0.4, which gives
    // 0.64.
    void WriteItem(const std::string& name, const std::string& points, float area, float width,
                   float height) {
        content.Write("templates/Items/" + name + ".json",
                      R"({"name": ")" + name + R"(", "tag": "Draggable",
            "components": [{"type": "SpriteRenderer", "Sprite": "Sprites/item.svg"},
                           {"type": "PolygonCollider2D", "Points": )" +
                          points + R"(}, {"type": "WorldItem", "_polygonCollider2D": {"ref": ")" +
                          name + R"(", "component": "PolygonCollider2D"}}]})");
        content.Write("Items/" + name + ".json",
                      R"({"type": "ItemData", "Prefab": "templates/Items/)" + name +
                          R"(.json", "SurfaceArea": )" + std::to_string(area) +
                          R"(, "RectWidth": )" + std::to_string(width) + R"(, "RectHeight": )" +
                          std::to_string(height) + "}");
    }

    ContentFolder content;
};

}  // namespace Testing
