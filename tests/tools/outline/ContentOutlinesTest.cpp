// The committed item and bag content agrees with its sources: run tools/outline/trace_all.sh
// after changing a sprite or a bag source.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/outline/ItemMeasurements.h"
#include "tools/outline/OutlineCommands.h"
#include "tools/outline/PolygonChecks.h"

using nlohmann::json;

namespace {

// LUGORA_SOURCE_DIR must be defined by the build. Root has to stay above ContentDir, because
// globals in one source file are initialised in order.
const std::filesystem::path Root = LUGORA_SOURCE_DIR;
const std::filesystem::path ContentDir = Root / "content";

// Parses without exceptions: a missing file or bad JSON gives a discarded value, which the tests
// catch by asserting is_object().
json Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The extension includes its dot. A missing folder gives an empty list, so callers must check the
// count or their loops would pass without testing anything. Sorting is needed because
// directory_iterator promises no order.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder, const char* ext) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ext) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Turns a sprite's file name into its template's name, for example wooden_box into WoodenBox. The
// underscore is dropped and the next character raised.
std::string PascalCase(const std::string& snake) {
    std::string out;
    bool upper = true;
    for (char c : snake) {
        if (c == '_') {
            upper = true;
        } else {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return out;
}

// Returns the first component of that type, or nullptr. The pointer leads into the object passed
// in, so that object must outlive it and stay unchanged.
const json* Component(const json& object, const std::string& type) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) {
        return nullptr;
    }
    for (const json& component : *components) {
        if (component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

// Reads the points as floats, the precision that Calculate works in. An object without a collider
// gives no points, which ExpectUsableOutline then reports.
std::vector<Engine::Vector2> Outline(const json& object) {
    std::vector<Engine::Vector2> points;
    if (const json* collider = Component(object, "PolygonCollider2D")) {
        for (const json& p : collider->value("Points", json::array())) {
            points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        }
    }
    return points;
}

// Uses EXPECT throughout, so one bad outline does not hide later ones; the caller's SCOPED_TRACE
// says which file it belongs to.
void ExpectUsableOutline(const std::vector<Engine::Vector2>& points) {
    std::vector<Tools::Outline::Point> polygon;
    for (const auto& p : points) {
        polygon.push_back({p.x, p.y});
    }
    EXPECT_GE(points.size(), 3u);
    EXPECT_LE(points.size(), Tools::Outline::MaxOutlinePoints);
    EXPECT_TRUE(Tools::Outline::IsSimple(polygon));
}

// The sprites lead: each one must have a template and a record under its PascalCase name. A
// template without a sprite is not noticed here.
TEST(ContentOutlines, EveryItemSpriteHasATemplateAndARecordMeasuredFromIt) {
    std::vector<std::filesystem::path> sprites = Files(ContentDir / "Sprites/Items", ".svg");
    ASSERT_FALSE(sprites.empty());
    for (const auto& sprite : sprites) {
        const std::string stem = sprite.stem().string();
        const std::string name = PascalCase(stem);
        SCOPED_TRACE(stem);
        json item = Load(ContentDir / "templates/Items" / (name + ".json"));
        json record = Load(ContentDir / "Items" / (name + ".json"));
        ASSERT_TRUE(item.is_object());
        ASSERT_TRUE(record.is_object());

        EXPECT_EQ(item.value("name", ""), name);
        EXPECT_EQ(item.value("tag", ""), "Draggable");
        const json* renderer = Component(item, "SpriteRenderer");
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->value("Sprite", ""), "Sprites/Items/" + stem + ".svg");
        EXPECT_NE(Component(item, "WorldItem"), nullptr);
        std::vector<Engine::Vector2> points = Outline(item);
        ExpectUsableOutline(points);

        Tools::Outline::ItemMeasurements m = Tools::Outline::Calculate(points);
        EXPECT_EQ(record.value("type", ""), "ItemData");
        EXPECT_EQ(record.value("Prefab", ""), "templates/Items/" + name + ".json");
        // Exact equality works because the stored measures and the fresh ones are both
        // single-precision results from the same points. The -1 default makes a missing measure
        // fail, as no real one is negative.
        EXPECT_EQ(record.value("SurfaceArea", -1.0f), m.SurfaceArea);
        EXPECT_EQ(record.value("RectWidth", -1.0f), m.RectWidth);
        EXPECT_EQ(record.value("RectHeight", -1.0f), m.RectHeight);
    }
}

TEST(ContentOutlines, EveryBagSourceHasATemplateWithItsInsideAndLid) {
    std::vector<std::filesystem::path> sources = Files(Root / "tools/outline/bags", ".json");
    // A minimum count keeps a moved or emptied source folder from passing unnoticed.
    ASSERT_GE(sources.size(), 6u);
    for (const auto& sourceFile : sources) {
        const std::string name = sourceFile.stem().string();
        SCOPED_TRACE(name);
        json source = Load(sourceFile);
        json bag = Load(ContentDir / "templates/Bags" / (name + ".json"));
        ASSERT_TRUE(bag.is_object());

        // JSON numbers compare by value, so 1 and 1.0 are equal here. A missing scale reads as
        // null and fails.
        EXPECT_EQ(bag["transform"]["scale"], json({1, 1, 1}));
        const json* renderer = Component(bag, "SpriteRenderer");
        const json* component = Component(bag, "Bag");
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ((*renderer)["Sprite"], source["sprite"]);
        EXPECT_EQ((*component)["CoverSprite"], source["coverSprite"]);
        // The source may name a lid that was never drawn, so the file itself is looked for.
        EXPECT_TRUE(std::filesystem::is_regular_file(ContentDir /
                                                     source["coverSprite"].get<std::string>()));
        std::vector<Engine::Vector2> inside = Outline(bag);
        ExpectUsableOutline(inside);
        EXPECT_LE(Tools::Outline::Calculate(inside).RectWidth, 5.0f) << "fits a portrait screen";

        const json dividers = source.value("dividers", json::array());
        const json children = bag.value("children", json::array());
        // Children are matched to dividers by index, so the counts must agree before the loop and
        // the template must keep the source's order.
        ASSERT_EQ(children.size(), dividers.size());
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(children[i]["transform"]["position"], dividers[i]["position"]);
            ExpectUsableOutline(Outline(children[i]));
        }
    }
}

}  // namespace
