#include <gtest/gtest.h>

#include "tests/tools/levels/LevelFixture.h"
#include "tools/levels/ItemPacker.h"

using namespace Tools::Levels;
using Engine::Vector2;

namespace {

class Packer : public Testing::LevelFixture {
protected:
    PlacedBag Bag(const std::string& name, Vector2 position) {
        TemplateShapes shapes;
        std::string error;
        EXPECT_TRUE(TemplateShapes::Read("templates/Bags/" + name + ".json", shapes, error))
            << error;
        return PlacedBag::Place(shapes, Engine::Vector3(position), Engine::Quaternion::Identity());
    }

    ItemPacker::Request Item(const std::string& name, std::vector<float> angles = {0.0f, 90.0f}) {
        TemplateShapes shapes;
        std::string error;
        EXPECT_TRUE(TemplateShapes::Read("templates/Items/" + name + ".json", shapes, error))
            << error;
        ItemPacker::Request request;
        request.Name = "Items/" + name + ".json";
        request.Outline = shapes.Outline;
        request.Angles = std::move(angles);
        return request;
    }

    Gameplay::PolygonShape2D Shape(const ItemPacker::Request& request,
                                   const ItemPacker::Placement& placement) {
        return PlaceOutline(request.Outline, placement.World,
                            Engine::Quaternion::EulerZ(placement.Angle));
    }
};

}  // namespace

TEST_F(Packer, PacksEveryItemInsideItsBagClearOfTheDividerAndOfEachOther) {
    const std::vector<PlacedBag> bags = {Bag("Split", {0.0f, 0.5f})};
    ASSERT_EQ(bags[0].Dividers.size(), 1u);
    std::vector<ItemPacker::Request> requests = {Item("Square"), Item("Bar"),    Item("Bar"),
                                                 Item("Tile"),   Item("Square"), Item("Tile", {})};
    std::vector<ItemPacker::Placement> places;
    std::string error;
    ASSERT_TRUE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 3, places, error)) << error;
    ASSERT_EQ(places.size(), requests.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const auto shape = Shape(requests[i], places[i]);
        EXPECT_TRUE(shape.IsShapeFullyInside(bags[0].Inside)) << i;
        EXPECT_FALSE(shape.OverlapsWith(bags[0].Dividers[0])) << i;
        for (size_t j = i + 1; j < places.size(); ++j) {
            EXPECT_FALSE(shape.OverlapsWith(Shape(requests[j], places[j]))) << i << " and " << j;
        }
        // The place is what a record keeps, and the world point is how the spawner reads it.
        EXPECT_EQ(places[i].World, bags[0].ToWorld(Engine::Vector3(places[i].MainLocal)).XY());
        EXPECT_FLOAT_EQ(places[i].MainLocal.x * 10000.0f,
                        std::round(places[i].MainLocal.x * 10000.0f));
    }
}

TEST_F(Packer, TheSameSeedGivesTheSamePacking) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 0.0f})};
    std::vector<ItemPacker::Request> requests = {Item("Square", {}), Item("Bar", {}),
                                                 Item("Tile", {})};
    std::vector<ItemPacker::Placement> first, again;
    std::string error;
    ItemPacker packer(bags, 0.125f, 0.04f);
    ASSERT_TRUE(packer.Pack(requests, 11, first, error)) << error;
    ASSERT_TRUE(packer.Pack(requests, 11, again, error)) << error;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].MainLocal, again[i].MainLocal);
        EXPECT_EQ(first[i].Angle, again[i].Angle);
    }
}

TEST_F(Packer, KeepsFixedPlacesAndPacksTheRestAroundThem) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 1.0f})};
    std::vector<ItemPacker::Request> requests = {Item("Square"), Item("Bar", {90.0f})};
    requests[1].Place = Vector2{-1.5f, 0.0f};
    std::vector<ItemPacker::Placement> places;
    std::string error;
    ASSERT_TRUE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error)) << error;
    EXPECT_EQ(places[1].MainLocal, (Vector2{-1.5f, 0.0f}));
    EXPECT_EQ(places[1].World, (Vector2{-1.5f, 1.0f}));
    EXPECT_EQ(places[1].Angle, 90.0f);
    EXPECT_FALSE(Shape(requests[0], places[0]).OverlapsWith(Shape(requests[1], places[1])));

    requests[1].Place = Vector2{-1.9f, 0.0f};  // pokes out of the bag
    EXPECT_FALSE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error));
    EXPECT_NE(error.find("Items/Bar.json: its fixed place is not inside bag 0"), std::string::npos)
        << error;
}

TEST_F(Packer, PlacesInAnotherBagAreKeptInTheMainBagsLocalSpace) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 2.5f}), Bag("Box", {0.5f, -2.0f})};
    std::vector<ItemPacker::Request> requests = {Item("Square"), Item("Bar")};
    requests[1].Bag = 1;
    std::vector<ItemPacker::Placement> places;
    std::string error;
    ASSERT_TRUE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error)) << error;
    EXPECT_EQ(places[1].Bag, 1);
    EXPECT_TRUE(Shape(requests[1], places[1]).IsShapeFullyInside(bags[1].Inside));
    EXPECT_NEAR(places[1].MainLocal.x, places[1].World.x, 1e-4f);
    EXPECT_NEAR(places[1].MainLocal.y, places[1].World.y - 2.5f, 1e-4f);
}

TEST_F(Packer, NamesWhatDoesNotFit) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 0.0f})};
    // Twelve unit squares fill the 4 x 3 bag exactly, so with free space kept around each
    // the last ones find no room.
    std::vector<ItemPacker::Request> requests(12, Item("Square", {0.0f}));
    std::vector<ItemPacker::Placement> places;
    std::string error;
    EXPECT_FALSE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error, 3));
    EXPECT_NE(error.find("no packing found in 3 attempts; the best one left out Items/Square.json"),
              std::string::npos)
        << error;
}

TEST(TemplateShapesRead, AComponentTypeThatIsNotTextIsSkippedInsteadOfThrowing) {
    Testing::ContentFolder folder;
    folder.Write("templates/Odd.json", R"({"name": "Odd", "components": [
        {"type": 7},
        {"type": "PolygonCollider2D", "Points": [[0, 0], [1, 0], [0, 1]]}]})");
    folder.Use();
    TemplateShapes shapes;
    std::string error;
    EXPECT_TRUE(TemplateShapes::Read("templates/Odd.json", shapes, error)) << error;
    EXPECT_EQ(shapes.Outline.size(), 3u);
    Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
}
