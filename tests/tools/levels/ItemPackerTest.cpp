/*
 * Runs the item packer on small bags and checks its results geometrically: shapes are rebuilt from
 * the returned world point and angle, then tested against the bag's inside, its divider and each
 * other. Templates are read into outlines, outlines go into requests, and placements come back in
 * the order of the requests, so the two are matched by index. One test goes the longer way, from
 * random plans through the level builder to the validator. Packing is a search steered by a seed
 * and a limit on attempts, and the seeds here are fixed to make the results repeatable.
 */
#include <gtest/gtest.h>

#include <random>

#include "gameplay/board/PolygonCollider2DUtils.h"
#include "tests/tools/levels/LevelFixture.h"
#include "tools/levels/ItemPacker.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelValidator.h"

using namespace Tools::Levels;
using Engine::Vector2;

namespace {

// Turns template names into the packer's input and its output back into shapes. The helpers return
// values, so they use EXPECT, as ASSERT can only leave a void function; after a failed read they
// carry on with whatever was read.
class Packer : public Testing::LevelFixture {
protected:
    // The bag stands unrotated, so its local and world points differ by the position alone: local
    // (-1.5, 0) in a bag at (0, 1) is world (-1.5, 1).
    PlacedBag Bag(const std::string& name, Vector2 position) {
        TemplateShapes shapes;
        std::string error;
        EXPECT_TRUE(TemplateShapes::Read("templates/Bags/" + name + ".json", shapes, error))
            << error;
        return PlacedBag::Place(shapes, Engine::Vector3(position), Engine::Quaternion::Identity());
    }

    // Angles are in degrees, and an empty list leaves the item free to take any angle. The bag and
    // the fixed place keep their defaults; tests that need others set them on the returned
    // request.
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

    // The outline comes from the request and the point and angle from the placement, so both must
    // have the same index.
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
        // A bag's inside includes the area under its dividers, so lying inside does not rule out
        // lying on one; that takes the overlap check below.
        EXPECT_TRUE(shape.IsShapeFullyInside(bags[0].Inside)) << i;
        EXPECT_FALSE(shape.OverlapsWith(bags[0].Dividers[0])) << i;
        // Starting at i + 1 checks each pair once and never an item against itself.
        for (size_t j = i + 1; j < places.size(); ++j) {
            EXPECT_FALSE(shape.OverlapsWith(Shape(requests[j], places[j]))) << i << " and " << j;
        }
        // The place is what a record keeps, and the world point is how the spawner reads it.
        EXPECT_EQ(places[i].World, bags[0].ToWorld(Engine::Vector3(places[i].MainLocal)).XY());
        // Local coordinates are rounded to four decimals, so x times 10000 is a whole number. The
        // world point has to be computed from the rounded value, or the exact comparison above
        // would fail.
        EXPECT_FLOAT_EQ(places[i].MainLocal.x * 10000.0f,
                        std::round(places[i].MainLocal.x * 10000.0f));
    }
}

// Pack reports through its last argument the seed of the attempt that succeeded. Starting from
// that seed with a limit of one attempt must give the very same places, so the result of a long
// search can be rebuilt without repeating it.
TEST_F(Packer, TheSameSeedGivesTheSamePackingAndThePackedSeedPacksAtOnce) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 0.0f})};
    // Tight enough that the first attempts leave something out.
    std::vector<ItemPacker::Request> requests(4, Item("Square", {}));
    for (int i = 0; i < 4; ++i) {
        requests.push_back(Item("Bar", {}));
    }
    requests.push_back(Item("Tile", {}));
    std::vector<ItemPacker::Placement> first, again, atOnce;
    std::string error;
    ItemPacker packer(bags, 0.125f, 0.04f);
    int packedSeed = 0;
    ASSERT_TRUE(packer.Pack(requests, 11, first, error, ItemPacker::DefaultAttempts, &packedSeed))
        << error;
    ASSERT_TRUE(packer.Pack(requests, 11, again, error)) << error;
    ASSERT_TRUE(packer.Pack(requests, packedSeed, atOnce, error, 1)) << error;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].MainLocal, again[i].MainLocal);
        EXPECT_EQ(first[i].Angle, again[i].Angle);
        EXPECT_EQ(first[i].MainLocal, atOnce[i].MainLocal);
        EXPECT_EQ(first[i].Angle, atOnce[i].Angle);
    }
}

// Six squares, two tiles and four bars fill 82 % of the 4 x 3 bag: two rows of three squares
// and a tile, two rows of two bars, with only the clearance between them.
TEST_F(Packer, PacksAHighFillWithQuarterTurns) {
    // A square has area 1, a tile and a bar 0.64 each, so the load is 6 + 1.28 + 2.56 = 9.84 of
    // the bag's 12.
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 0.0f})};
    std::vector<ItemPacker::Request> requests;
    for (const auto& [name, count] : {std::pair{"Square", 6}, {"Tile", 2}, {"Bar", 4}}) {
        for (int i = 0; i < count; ++i) {
            requests.push_back(Item(name, {0.0f, 90.0f, 180.0f, 270.0f}));
        }
    }
    std::vector<ItemPacker::Placement> places;
    std::string error;
    // The set is tight, so it gets the minimum clearance and up to 2000 attempts. A larger
    // clearance would use up the little room left between the rows.
    EXPECT_TRUE(
        ItemPacker(bags, 0.1f, ItemPacker::MinimumClearance).Pack(requests, 1, places, error, 2000))
        << error;
}

// Items free to take any angle lie at odd angles, all of them or as many as the limit allows
// (the others at quarter turns).
TEST_F(Packer, FreeItemsLieAtOddAnglesUpToTheLimit) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 0.0f})};
    const std::vector<ItemPacker::Request> requests = {Item("Bar", {}), Item("Bar", {}),
                                                       Item("Tile", {}), Item("Tile", {})};
    // A limit of -1 means no limit, so all four items lie at odd angles; 2 gives exactly two of
    // them and 0 gives none.
    for (const auto& [limit, odd] : {std::pair{-1, 4}, {2, 2}, {0, 0}}) {
        std::vector<ItemPacker::Placement> places;
        std::string error;
        ASSERT_TRUE(ItemPacker(bags, 0.1f, 0.03f, limit).Pack(requests, 5, places, error)) << error;
        int oddCount = 0;
        for (const ItemPacker::Placement& place : places) {
            // The remainder is what goes beyond the last quarter turn: 270 leaves 0 and is not
            // counted, 135 leaves 45 and is.
            oddCount += std::fmod(place.Angle, 90.0f) != 0.0f;
        }
        EXPECT_EQ(oddCount, odd) << "limit " << limit;
    }
}

// Random sets of items, some of them not boxes, packed into plain and divided bags at random
// rotations: whatever the packer returns is a level the game counts as solved and the
// validator passes; a set it cannot pack is reported as such and nothing else.
TEST_F(Packer, EveryPackingIsASolvedBoardTheValidatorPasses) {
    // An L-shaped item, so that items can interlock.
    WriteItem("Ell",
              "[[-0.5, -0.5], [0.5, -0.5], [0.5, -0.1], [-0.1, -0.1], [-0.1, 0.5], [-0.5, 0.5]]",
              0.64f, 1.0f, 1.0f);
    content.Use();
    // The fixed seed gives the same sets on every run. Adding, removing or reordering a draw
    // changes the sets after it, and with them how many can be packed.
    std::mt19937 random(20261224);
    const char* kinds[] = {"Items/Square.json", "Items/Bar.json", "Items/Tile.json",
                           "Items/Ell.json"};
    const char* bagKinds[] = {"templates/Bags/Box.json", "templates/Bags/Split.json"};
    const RotationChoice rotations[] = {RotationChoice::None, RotationChoice::Quarter,
                                        RotationChoice::Free};
    int packed = 0;
    for (int round = 0; round < 24; ++round) {
        LevelPlan plan;
        plan.LevelIndex = round;
        plan.Seed = static_cast<int>(random() % 1000);
        plan.Rotations = rotations[random() % 3];
        plan.Clearance = ItemPacker::MinimumClearance;
        plan.GridStep = 0.1f;
        BagPlan bag;
        bag.Prefab.Path = bagKinds[random() % 2];
        // About one bag in four is turned, by a whole number of degrees from 0 to 359. The second
        // draw is made only for those.
        bag.Rotation = static_cast<float>(random() % 4 == 0 ? random() % 360 : 0);
        plan.Bags.push_back(bag);
        const int count = 4 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            ItemPlan item;
            std::string error;
            item.Item.Path = kinds[random() % 4];
            // The plan is put together in memory rather than loaded from a file, so the item's
            // record is looked up here as well as its path being set.
            item.Item.Record =
                Engine::Records::Load<Gameplay::Levels::ItemData>(item.Item.Path, error);
            ASSERT_NE(item.Item.Record, nullptr) << error;
            plan.Items.push_back(item);
        }
        nlohmann::ordered_json record;
        std::string error;
        // A set that cannot be packed is an accepted outcome, but only with this message. Any
        // other error fails the test.
        if (!LevelBuilder::BuildLevel(plan, record, error)) {
            EXPECT_NE(error.find("no packing found"), std::string::npos) << round << ": " << error;
            continue;
        }
        ++packed;
        Gameplay::Levels::Level level;
        Engine::LoadContext ctx("round");
        // The record goes through text to get from the builder's ordered JSON to the engine's own
        // JSON type. The type tag is then removed so that only the level's own fields reach the
        // loader.
        Engine::Json fields = Engine::Json::parse(record.dump());
        fields.erase("type");
        Engine::FieldTraits<Gameplay::Levels::Level>::Load(fields, level, ctx);
        ASSERT_FALSE(ctx.Failed()) << ctx.Error();
        const std::vector<std::string> problems = LevelValidator::CheckSolution(level, "round");
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << round << ": " << problems.front();
    }
    EXPECT_GE(packed, 16);  // most of the sets fit; a packer that gives up would fail here
}

TEST_F(Packer, KeepsFixedPlacesAndPacksTheRestAroundThem) {
    const std::vector<PlacedBag> bags = {Bag("Box", {0.0f, 1.0f})};
    std::vector<ItemPacker::Request> requests = {Item("Square"), Item("Bar", {90.0f})};
    // A fixed place is in the bag's local space and is kept exactly, which is why it is compared
    // below without a tolerance. The square has to go around it.
    requests[1].Place = Vector2{-1.5f, 0.0f};
    std::vector<ItemPacker::Placement> places;
    std::string error;
    ASSERT_TRUE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error)) << error;
    EXPECT_EQ(places[1].MainLocal, (Vector2{-1.5f, 0.0f}));
    EXPECT_EQ(places[1].World, (Vector2{-1.5f, 1.0f}));
    EXPECT_EQ(places[1].Angle, 90.0f);
    EXPECT_FALSE(Shape(requests[0], places[0]).OverlapsWith(Shape(requests[1], places[1])));

    requests[1].Place = Vector2{-1.9f, 0.0f};  // pokes out of the bag
    // A fixed place is not moved to make it fit. With the bar 0.4 further left the whole packing
    // is refused, and the error names the item and the bag.
    EXPECT_FALSE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error));
    EXPECT_NE(error.find("Items/Bar.json: its fixed place is not inside bag 0"), std::string::npos)
        << error;
}

// MainLocal is measured from bag 0 even for an item in bag 1. With bag 0 at y = 2.5, a bar at
// world y = -2 gets local y = -4.5.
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
    // More attempts would not help: four unit squares side by side already take the full width of
    // 4 and leave nothing for clearance.
    EXPECT_FALSE(ItemPacker(bags, 0.125f, 0.04f).Pack(requests, 1, places, error, 3));
    EXPECT_NE(error.find("no packing found in 3 attempts; the best one left out Items/Square.json"),
              std::string::npos)
        << error;
}

// The component whose type is the number 7 is passed over and the collider after it is still read,
// which gives the outline its three points.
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
    // The content root is shared by the whole process, and this test has no fixture to reset it.
    // The folder is deleted when the test ends, so without this line a later test could be left
    // with a root that is gone.
    Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
}
