/*
 * Runs the outline commands on small drawn sprites in a scratch content folder and reads back the
 * JSON they write. TraceItem turns a sprite into an item template and a measured record,
 * MeasureRecord measures a record again from its template, and BuildBag makes a bag template from
 * a source file. Each returns 0 on success and 1 on failure, with an error in the log. The base
 * fixture sets up the folder and the log capture, and the bag fixture adds the sprites that a bag
 * is built from.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/ContentFixture.h"
#include "tools/outline/ItemMeasurements.h"
#include "tools/outline/OutlineCommands.h"

using nlohmann::json;

namespace {

// The viewBox equals the size, so one unit in the body is one pixel. That lets the expected
// outlines be worked out straight from the rectangle's numbers.
std::string Svg(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
           " " + std::to_string(height) + "\">" + body + "</svg>";
}

// The 108 x 68 rectangle is centred on its canvas. At 100 pixels to a unit it is 1.08 x 0.68 in
// the game.
const std::string BoxSprite =
    Svg(120, 80, "<rect x=\"6\" y=\"6\" width=\"108\" height=\"68\" rx=\"14\" fill=\"#F08C00\"/>");

// Takes the collider component itself and reads floats. A collider without Points throws and so
// fails the test.
std::vector<Engine::Vector2> Points(const json& collider) {
    std::vector<Engine::Vector2> points;
    for (const json& p : collider.at("Points")) {
        points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
    }
    return points;
}

// Gives each test its own content folder and captured log. The echo is switched off because some
// tests cause errors on purpose, and TearDown switches it back on for the tests that follow.
class OutlineCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        _content.Use();
    }
    void TearDown() override { Engine::Log::SetEcho(true); }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison, or as a parse exception in ReadJson.
    std::string Read(const std::string& path) const {
        std::ifstream in(_content.Root() / path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    json ReadJson(const std::string& path) const { return json::parse(Read(path)); }
    bool Exists(const std::string& path) const {
        return std::filesystem::exists(_content.Root() / path);
    }

    Testing::ContentFolder _content;
    Engine::LogCapture _log;
};

TEST_F(OutlineCommandsTest, TraceItemWritesTemplateAndRecordMeasuredFromTheOutline) {
    _content.Write("Sprites/Items/box.svg", BoxSprite);
    // Nothing below makes sense without the two files, so a failed trace ends the test here.
    ASSERT_EQ(Tools::Outline::TraceItem("Sprites/Items/box.svg", "templates/Items/Box.json",
                                        "Items/Box.json"),
              0);

    json item = ReadJson("templates/Items/Box.json");
    // The name follows the template's file, Box, and not the sprite's, box.
    EXPECT_EQ(item["name"], "Box");
    EXPECT_EQ(item["tag"], "Draggable");
    const json& components = item["components"];
    // The order of the components is part of the result: the tests here find the collider at index
    // 1 and the WorldItem at index 2.
    ASSERT_EQ(components.size(), 3u);
    // Items carry the small shadow that sets them down on the scene.
    EXPECT_EQ(components[0], json({{"type", "SpriteRenderer"},
                                   {"Sprite", "Sprites/Items/box.svg"},
                                   {"SortingOrder", 0},
                                   {"ShadowColor", "#1B2A3A38"},
                                   {"ShadowOffset", {0.04, -0.07}}}));
    EXPECT_EQ(components[1]["type"], "PolygonCollider2D");
    // Both references name the template's own root object, so they must carry the same name as the
    // item.
    EXPECT_EQ(components[2],
              json({{"type", "WorldItem"},
                    {"_spriteRenderer", {{"ref", "Box"}, {"component", "SpriteRenderer"}}},
                    {"_polygonCollider2D", {{"ref", "Box"}, {"component", "PolygonCollider2D"}}}}));
    std::vector<Engine::Vector2> points = Points(components[1]);
    // Even a plain rectangle needs four points, and the rounded corners may add more up to the
    // limit.
    ASSERT_GE(points.size(), 4u);
    EXPECT_LE(points.size(), Tools::Outline::MaxOutlinePoints);

    // The stored measures are exactly what measuring the stored outline gives, after the trip
    // through the file into single precision.
    json record = ReadJson("Items/Box.json");
    Tools::Outline::ItemMeasurements m = Tools::Outline::Calculate(points);
    EXPECT_EQ(record["type"], "ItemData");
    EXPECT_EQ(record["IgnoreThisItem"], false);
    EXPECT_EQ(record["Prefab"], "templates/Items/Box.json");
    EXPECT_EQ(record["SurfaceArea"].get<float>(), m.SurfaceArea);
    EXPECT_EQ(record["RectWidth"].get<float>(), m.RectWidth);
    EXPECT_EQ(record["RectHeight"].get<float>(), m.RectHeight);
    // Slightly inside the 1.08 x 0.68 drawing, never beyond it.
    EXPECT_LE(m.RectWidth, 1.08f);
    // The lower bounds keep the trace from shrinking the shape too far: at most 0.03 may be lost
    // in either direction.
    EXPECT_GT(m.RectWidth, 1.05f);
    EXPECT_LE(m.RectHeight, 0.68f);
    EXPECT_GT(m.RectHeight, 0.65f);
}

// Tracing an unchanged sprite must give the same bytes, so that running the tool again causes no
// changes in the content. Fields set by hand must survive a trace, while the measures are worked
// out afresh.
TEST_F(OutlineCommandsTest, RetracingIsRepeatableAndKeepsWhatWasAuthoredBesideTheOutline) {
    _content.Write("Sprites/Items/box.svg", BoxSprite);
    auto trace = [] {
        return Tools::Outline::TraceItem("Sprites/Items/box.svg", "templates/Items/Box.json",
                                         "Items/Box.json");
    };
    ASSERT_EQ(trace(), 0);
    const std::string firstTemplate = Read("templates/Items/Box.json");
    const std::string firstRecord = Read("Items/Box.json");
    // This run finds the files of the first one in place, so it takes the path that updates and
    // not the one that creates.
    ASSERT_EQ(trace(), 0);
    EXPECT_EQ(Read("templates/Items/Box.json"), firstTemplate);
    EXPECT_EQ(Read("Items/Box.json"), firstRecord);

    json item = ReadJson("templates/Items/Box.json");
    // These two settings stand in for edits by hand: one inside a component that the tracer writes
    // itself, one in a transform beside the components.
    item["components"][2]["CanBeMoved"] = false;
    item["transform"] = {{"rotationZ", 90}};
    _content.Write("templates/Items/Box.json", item.dump());
    json record = ReadJson("Items/Box.json");
    record["IgnoreThisItem"] = true;
    // A wrong area on purpose. The trace must replace it while leaving IgnoreThisItem, in the same
    // record, as it was set.
    record["SurfaceArea"] = 99;
    _content.Write("Items/Box.json", record.dump());

    ASSERT_EQ(trace(), 0);
    json retraced = ReadJson("templates/Items/Box.json");
    EXPECT_EQ(retraced["components"][2]["CanBeMoved"], false);
    EXPECT_EQ(retraced["transform"]["rotationZ"], 90);
    EXPECT_EQ(retraced["components"][1], ReadJson("templates/Items/Box.json")["components"][1]);
    json remeasured = ReadJson("Items/Box.json");
    EXPECT_EQ(remeasured["IgnoreThisItem"], true);
    // The sprite has not changed, so the area must return to the first trace's value and the 99
    // must be gone.
    EXPECT_EQ(remeasured["SurfaceArea"], json::parse(firstRecord)["SurfaceArea"]);
}

// No sprite is involved: the record's Prefab leads to the template, whose stored outline is
// measured. The zeros in the record must be replaced and its IgnoreThisItem kept.
TEST_F(OutlineCommandsTest, MeasureRecomputesARecordFromItsTemplateOutline) {
    _content.Write("templates/Items/Plank.json", R"({"name": "Plank", "components": [
        {"type": "PolygonCollider2D", "Points": [[1, -1], [3, -1], [3, 1], [1, 1]]}]})");
    _content.Write("Items/Plank.json", R"({"type": "ItemData", "IgnoreThisItem": true,
        "Prefab": "templates/Items/Plank.json", "SurfaceArea": 0, "RectWidth": 0,
        "RectHeight": 0})");

    ASSERT_EQ(Tools::Outline::MeasureRecord("Items/Plank.json"), 0);
    json record = ReadJson("Items/Plank.json");
    // The outline is a square from x 1 to 3 and y -1 to 1, so the area is 2 x 2. The height is
    // |-1| + |1| = 2.
    EXPECT_EQ(record["SurfaceArea"], 4.0);
    EXPECT_EQ(record["RectWidth"], 4.0);  // x from 1 to 3 measures |1| + |3|
    EXPECT_EQ(record["RectHeight"], 2.0);
    EXPECT_EQ(record["IgnoreThisItem"], true);
}

// Each bad call must return 1 and log its own error. The checks after the loop make sure that no
// output was left behind and that the broken template was not overwritten.
TEST_F(OutlineCommandsTest, BadInputFailsWithAnErrorAndLeavesFilesAlone) {
    _content.Write("Sprites/Items/box.svg", BoxSprite);
    _content.Write("templates/Items/Broken.json", "{ not json");
    // The record has a Prefab like an item's, so only its type gives it away.
    _content.Write("Items/Level.json",
                   R"({"type": "Level", "Prefab": "templates/Items/Box.json"})");
    _content.Write("templates/Items/Empty.json", R"({"name": "Empty", "components": []})");
    _content.Write("Items/Empty.json",
                   R"({"type": "ItemData", "Prefab": "templates/Items/Empty.json"})");

    struct Case {
        const char* Name;
        std::function<int()> Run;
        const char* Error;
    };
    const Case cases[] = {
        {"template outside the content folder",
         [] {
             // The sprite is good, so the refusal comes from the output path, which would climb
             // out of the content folder.
             return Tools::Outline::TraceItem("Sprites/Items/box.svg", "../Box.json",
                                              "Items/B.json");
         },
         "Outline: ../Box.json is not a path inside the content folder"},
        {"missing sprite",
         [] {
             return Tools::Outline::TraceItem("Sprites/Items/none.svg", "templates/Items/N.json",
                                              "Items/N.json");
         },
         "Outline: no sprite Sprites/Items/none.svg"},
        {"unreadable template kept",
         [] {
             // An existing template is read first to keep what was authored in it. When it cannot
             // be parsed, the command must stop, because writing a new one would destroy it.
             return Tools::Outline::TraceItem("Sprites/Items/box.svg",
                                              "templates/Items/Broken.json", "Items/Broken.json");
         },
         "Outline: templates/Items/Broken.json is not valid JSON"},
        {"record of another type", [] { return Tools::Outline::MeasureRecord("Items/Level.json"); },
         "Outline: Items/Level.json is not an ItemData record"},
        {"template without an outline",
         [] { return Tools::Outline::MeasureRecord("Items/Empty.json"); },
         "Outline: templates/Items/Empty.json has no outline points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this, an error logged by an earlier case could satisfy a later one.
        _log.Clear();
        EXPECT_EQ(c.Run(), 1);
        EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, c.Error)) << _log.Messages().size();
    }
    // The place where ../Box.json would have landed, one level above the content root.
    EXPECT_FALSE(std::filesystem::exists(_content.Root().parent_path() / "Box.json"));
    EXPECT_FALSE(Exists("templates/Items/N.json"));
    EXPECT_FALSE(Exists("Items/Broken.json"));
    EXPECT_EQ(Read("templates/Items/Broken.json"), "{ not json");
}

// Adds the drawings for one bag: the case, the shape of its inside, its lid and a divider. The
// base SetUp must run first, since it puts the content folder in use.
class BagCommandTest : public OutlineCommandsTest {
protected:
    void SetUp() override {
        OutlineCommandsTest::SetUp();
        // A 2 x 1.6 bag whose lining is 1.6 x 1.0, centred 0.1 above the sprite's middle.
        _content.Write("Sprites/Bags/case.svg",
                       Svg(200, 160,
                           "<rect x=\"4\" y=\"4\" width=\"192\" height=\"132\" rx=\"20\" "
                           "fill=\"#4C8DFF\"/><rect x=\"80\" y=\"134\" width=\"40\" "
                           "height=\"22\" fill=\"#2A5FC4\"/>"));
        // Drawn on the same 200 x 160 canvas as the case, so both share a middle at pixel (100,
        // 80). Pixel rows count downwards: the top at 20 becomes (80 - 20) / 100 = 0.6 and the
        // bottom at 120 becomes -0.4.
        _content.Write("Sprites/Bags/case_inside.svg",
                       Svg(200, 160,
                           "<rect x=\"20\" y=\"20\" width=\"160\" height=\"100\" "
                           "fill=\"#000\"/>"));
        // The lid's canvas is 20 pixels shorter than the case's. That is fine for a lid, but the
        // failure test uses it as an inside that does not fit.
        _content.Write("Sprites/Bags/case_lid.svg",
                       Svg(200, 140,
                           "<rect x=\"4\" y=\"4\" width=\"192\" height=\"132\" "
                           "fill=\"#4C8DFF\"/>"));
        // The wall is 106 pixels high, which gives the 1.06 expected of each divider's outline.
        _content.Write("Sprites/Bags/case_divider.svg",
                       Svg(20, 110,
                           "<rect x=\"2\" y=\"2\" width=\"16\" height=\"106\" "
                           "fill=\"#B5CDF7\"/>"));
    }

    // Writes the bag source and returns its full path on disk, which is what BuildBag is given.
    // The sprite paths inside the source stay relative to the content folder.
    std::string Source(const std::string& text) const {
        _content.Write("sources/case.json", text);
        return (_content.Root() / "sources/case.json").string();
    }
};

TEST_F(BagCommandTest, BagTemplateHasItsInsideOutlineLidAndDividers) {
    std::string source = Source(R"({"sprite": "Sprites/Bags/case.svg",
        "inside": "Sprites/Bags/case_inside.svg", "coverSprite": "Sprites/Bags/case_lid.svg",
        "coverOffset": [0, 0.1, 0],
        "dividers": [{"sprite": "Sprites/Bags/case_divider.svg", "position": [-0.3, 0.1, 0]},
                     {"sprite": "Sprites/Bags/case_divider.svg", "position": [0.2, 0.1, 0]}]})");
    // The source holds no name, so the bag is called Case after the template file.
    ASSERT_EQ(Tools::Outline::BuildBag(source, "templates/Bags/Case.json"), 0);

    json bag = ReadJson("templates/Bags/Case.json");
    EXPECT_EQ(bag["name"], "Case");
    EXPECT_EQ(bag["transform"]["position"], json({0, 0, 0}));
    EXPECT_EQ(bag["transform"]["scale"], json({1, 1, 1}));
    const json& components = bag["components"];
    ASSERT_EQ(components.size(), 3u);
    // The whole component is compared, so an extra key such as an item's shadow would fail. The
    // bag's order of -3 lies below the dividers' -1 and the items' 0.
    EXPECT_EQ(components[0], json({{"type", "SpriteRenderer"},
                                   {"Sprite", "Sprites/Bags/case.svg"},
                                   {"SortingOrder", -3}}));
    EXPECT_EQ(components[2]["type"], "Bag");
    EXPECT_EQ(components[2]["_polygonCollider2D"],
              json({{"ref", "Case"}, {"component", "PolygonCollider2D"}}));
    EXPECT_EQ(components[2]["CoverSprite"], "Sprites/Bags/case_lid.svg");
    // Read as float, so the check does not depend on how many digits of 0.1 the file stores.
    EXPECT_EQ(components[2]["CoverOffset"][1].get<float>(), 0.1f);

    // The lining spans x -0.8..0.8 and y -0.4..0.6 in the bag's frame.
    std::vector<Engine::Vector2> inside = Points(components[1]);
    ASSERT_GE(inside.size(), 4u);
    Tools::Outline::ItemMeasurements m = Tools::Outline::Calculate(inside);
    // The lining measures 1.6 x 1.0. The tolerance leaves room for a trace that runs slightly
    // inside the drawn edge.
    EXPECT_NEAR(m.SurfaceArea, 1.6f, 0.03f);
    // These bounds have no tolerance: an outline that passed the lining, even slightly, would let
    // items overlap the case's wall.
    for (const Engine::Vector2& p : inside) {
        EXPECT_LE(std::abs(p.x), 0.8f);
        EXPECT_GE(p.y, -0.4f);
        EXPECT_LE(p.y, 0.6f);
    }

    ASSERT_EQ(bag["children"].size(), 2u);
    // The first divider gets no number and the second starts at 2; the children keep the order of
    // the source.
    const char* const names[] = {"Divider", "Divider 2"};
    const float xs[] = {-0.3f, 0.2f};
    for (size_t i = 0; i < 2; ++i) {
        const json& divider = bag["children"][i];
        EXPECT_EQ(divider["name"], names[i]);
        EXPECT_EQ(divider["transform"]["position"][0].get<float>(), xs[i]);
        EXPECT_EQ(divider["components"][0]["SortingOrder"], -1);
        EXPECT_EQ(divider["components"][0]["Sprite"], "Sprites/Bags/case_divider.svg");
        std::vector<Engine::Vector2> wall = Points(divider["components"][1]);
        EXPECT_NEAR(Tools::Outline::Calculate(wall).RectHeight, 1.06f, 0.03f);
    }
}

// An open bag drawn with its lid behind it stands on a taller canvas whose settings file keeps
// the pivot on the case: the inside is traced around that pivot, where the game draws it.
TEST_F(BagCommandTest, TheInsideIsTracedAroundThePivotThatTheOpenSpritesSettingsSet) {
    _content.Write("Sprites/Bags/open.svg",
                   Svg(200, 220,
                       "<rect x=\"20\" y=\"4\" width=\"160\" height=\"70\" fill=\"#2A5FC4\"/>"
                       "<rect x=\"4\" y=\"64\" width=\"192\" height=\"132\" rx=\"20\" "
                       "fill=\"#4C8DFF\"/>"));
    // The case's canvas is the lower 160 pixels; its middle is 80 pixels up.
    _content.Write("Sprites/Bags/open.svg.json", R"({"Pivot": [0.5, 0.363636]})");
    // Has the same canvas as the open sprite but no settings file of its own, so the pivot must
    // come from the open sprite. That pivot is 0.363636 x 220 = 80 pixels up, at pixel row 140,
    // and the rows 80 to 180 become y 0.6 to -0.4.
    _content.Write("Sprites/Bags/open_inside.svg",
                   Svg(200, 220,
                       "<rect x=\"20\" y=\"80\" width=\"160\" height=\"100\" "
                       "fill=\"#000\"/>"));
    std::string source = Source(R"({"sprite": "Sprites/Bags/open.svg",
        "inside": "Sprites/Bags/open_inside.svg", "coverSprite": "Sprites/Bags/case_lid.svg",
        "coverOffset": [0, 0.1, 0]})");
    ASSERT_EQ(Tools::Outline::BuildBag(source, "templates/Bags/Open.json"), 0);

    std::vector<Engine::Vector2> inside =
        Points(ReadJson("templates/Bags/Open.json")["components"][1]);
    ASSERT_GE(inside.size(), 4u);
    // Both start values lie far outside the canvas, so the first point replaces them.
    float top = -10.0f;
    float bottom = 10.0f;
    for (const Engine::Vector2& p : inside) {
        EXPECT_LE(std::abs(p.x), 0.8f);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    // The same place as on the plain canvas: y -0.4..0.6 around the case's middle.
    EXPECT_NEAR(top, 0.6f, 0.02f);
    // Tracing around the canvas middle, row 110, would give -0.7 here and 0.3 at the top, so the
    // tight tolerance tells the two pivots apart.
    EXPECT_NEAR(bottom, -0.4f, 0.02f);
}

// A source that cannot be built must return 1, log something and write no template.
TEST_F(BagCommandTest, BagSourcesThatCannotBeBuiltFail) {
    struct Case {
        const char* Name;
        std::string Source;
        const char* Error;
    };
    // The first case gives a 200 x 140 drawing as the inside of a 200 x 160 bag. A null Error
    // means that some entry must be logged, whatever its words.
    const Case cases[] = {
        {"inside drawn on another canvas",
         R"({"sprite": "Sprites/Bags/case.svg", "inside": "Sprites/Bags/case_lid.svg",
             "coverSprite": "Sprites/Bags/case_lid.svg", "coverOffset": [0, 0]})",
         "Outline: Sprites/Bags/case_lid.svg and Sprites/Bags/case.svg differ in size"},
        {"no lid offset",
         R"({"sprite": "Sprites/Bags/case.svg", "inside": "Sprites/Bags/case_inside.svg",
             "coverSprite": "Sprites/Bags/case_lid.svg"})",
         nullptr},
        {"missing lid sprite",
         R"({"sprite": "Sprites/Bags/case.svg", "inside": "Sprites/Bags/case_inside.svg",
             "coverSprite": "Sprites/Bags/none.svg", "coverOffset": [0, 0, 0]})",
         "Outline: no sprite Sprites/Bags/none.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        _log.Clear();
        EXPECT_EQ(Tools::Outline::BuildBag(Source(c.Source), "templates/Bags/Case.json"), 1);
        if (c.Error != nullptr) {
            EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, c.Error));
        } else {
            EXPECT_FALSE(_log.Entries().empty());
        }
        // All cases name the same template, so a file written by one would also make the later
        // ones fail.
        EXPECT_FALSE(Exists("templates/Bags/Case.json"));
    }
}

}  // namespace
