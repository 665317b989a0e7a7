#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gameplay/levels/ItemsManager.h"
#include "gameplay/levels/LevelGeneration.h"
#include "tests/support/EngineFixture.h"

using namespace Gameplay::Levels;

namespace {

// Every float by its exact bits, so that any change in a draw, a grid point or a placement
// shows.
void Put(std::string& text, float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a;", static_cast<double>(value));
    text += buffer;
}

std::uint64_t Fingerprint(const Level& level) {
    std::string text = level.BagPrefab.Path + ";";
    Put(text, level.BagPosition.y);
    for (const auto* list : {&level.Hints, &level.ItemsToSpawn}) {
        for (const Level::ItemInfo& item : *list) {
            text += item.Item.Path + ";";
            Put(text, item.Position.x);
            Put(text, item.Position.y);
            Put(text, item.Rotation.z);
            Put(text, item.Rotation.w);
        }
    }
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

struct Golden {
    const char* bag;
    int index;
    size_t items;
    std::uint64_t fingerprint;
};

// The levels each shipped bag gives with the shipped catalogue, as the generator built them
// when it still measured a live bag in the scene.
const Golden Goldens[] = {
    {"templates/Bags/Backpack.json", 0, 5, 0xd559cc68287fa492ull},
    {"templates/Bags/Backpack.json", 3, 3, 0xfc06a921a58bbd9dull},
    {"templates/Bags/Backpack.json", 17, 4, 0x216b55525fc43bbeull},
    {"templates/Bags/Backpack.json", 58, 4, 0x53fdbcf92f30bf1eull},
    {"templates/Bags/Backpack.json", 250, 4, 0x310017e6886f344dull},
    {"templates/Bags/BigSuitcase.json", 0, 7, 0xef6ac32aa90cd1b3ull},
    {"templates/Bags/BigSuitcase.json", 3, 7, 0xe3308354b13968c1ull},
    {"templates/Bags/BigSuitcase.json", 17, 8, 0x4f639d21bd8c4b17ull},
    {"templates/Bags/BigSuitcase.json", 58, 7, 0xa7d444a67de35228ull},
    {"templates/Bags/BigSuitcase.json", 250, 8, 0x11dc2ae9b658dd12ull},
    {"templates/Bags/CabinCase.json", 0, 3, 0xcbbf64928b4c394eull},
    {"templates/Bags/CabinCase.json", 3, 2, 0x15ce24449ce0e867ull},
    {"templates/Bags/CabinCase.json", 17, 2, 0x7cffe3e15feb53b8ull},
    {"templates/Bags/CabinCase.json", 58, 3, 0xd95f8d652ba4c93dull},
    {"templates/Bags/CabinCase.json", 250, 2, 0x0bf1601f009c1394ull},
    {"templates/Bags/DividerCase.json", 0, 5, 0xd60affa0686683a7ull},
    {"templates/Bags/DividerCase.json", 3, 7, 0x3ef5cee6e6521440ull},
    {"templates/Bags/DividerCase.json", 17, 6, 0xf35552c930a67677ull},
    {"templates/Bags/DividerCase.json", 58, 7, 0x6ac03212f611afc4ull},
    {"templates/Bags/DividerCase.json", 250, 8, 0x63e7cd66dbccaa64ull},
    {"templates/Bags/TallSuitcase.json", 0, 7, 0x590ba549e243c722ull},
    {"templates/Bags/TallSuitcase.json", 3, 7, 0xb46db58bd363fddaull},
    {"templates/Bags/TallSuitcase.json", 17, 6, 0x0214389feaf84b58ull},
    {"templates/Bags/TallSuitcase.json", 58, 7, 0x8c812323ce61db57ull},
    {"templates/Bags/TallSuitcase.json", 250, 6, 0xb25d2d2c20f6ada3ull},
    {"templates/Bags/VanityCase.json", 0, 3, 0x50a2592a709bfa6eull},
    {"templates/Bags/VanityCase.json", 3, 3, 0x072fe6a28f936b54ull},
    {"templates/Bags/VanityCase.json", 17, 2, 0xcb4b68a5c0d79a22ull},
    {"templates/Bags/VanityCase.json", 58, 3, 0xa488efb8bb6958deull},
    {"templates/Bags/VanityCase.json", 250, 4, 0x096ca0c12ad354a9ull},
    {"templates/Bags/WideSuitcase.json", 0, 4, 0x40150329e153ab94ull},
    {"templates/Bags/WideSuitcase.json", 3, 5, 0xf118f7d942173039ull},
    {"templates/Bags/WideSuitcase.json", 17, 5, 0x69c9233c1cd8efa6ull},
    {"templates/Bags/WideSuitcase.json", 58, 6, 0x8893ae1fd7ef597bull},
    {"templates/Bags/WideSuitcase.json", 250, 6, 0x56b2dd9b6418c233ull},
};

class GeneratedLevels : public Testing::EngineFixture {};

}  // namespace

TEST_F(GeneratedLevels, EveryShippedBagGivesTheLevelsItAlwaysGave) {
    std::string error;
    const auto items = Engine::Records::LoadAll<ItemData>(ItemsManager::ItemsFolder, error);
    ASSERT_TRUE(error.empty()) << error;
    for (const Golden& golden : Goldens) {
        Level level =
            LevelGeneration::Generate(golden.index, {Engine::TemplateRef{golden.bag}}, items);
        EXPECT_EQ(level.LevelIndex, golden.index);
        EXPECT_EQ(level.BagPrefab.Path, golden.bag);
        EXPECT_EQ(level.Hints.size(), golden.items) << golden.bag << " at " << golden.index;
        EXPECT_EQ(Fingerprint(level), golden.fingerprint) << golden.bag << " at " << golden.index;
    }
}
