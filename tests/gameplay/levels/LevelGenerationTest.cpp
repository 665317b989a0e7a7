/*
 * Regression check on level generation: for fixed pairs of bag and level index it builds the level
 * again and compares it with a recorded result. Put turns a float into text, Fingerprint strings
 * the parts of a level together and hashes them, and the Goldens table holds the hash and item
 * count expected for each pair. The item catalogue is loaded once and passed to each Generate
 * call, so a change to a shipped item or bag file can move these hashes just as a change in the
 * generator can.
 */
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
    // The "%a" form is hexadecimal, so nothing is rounded in decimal, and widening a float to
    // double is exact. Even a full double such as -0x1.fffffffffffffp+1023 fits in 32 characters
    // with the semicolon and the closing null.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a;", static_cast<double>(value));
    text += buffer;
}

// The text holds the bag path and the bag's y, then the path, x, y and the z and w of the rotation
// for each entry. The order of these parts is fixed by the recorded hashes: reordering them, or
// adding a field, changes each hash in the table although the levels stay the same.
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
    // Reading the bytes as unsigned char keeps a byte above 127, possible in a path, from being
    // sign-extended before the xor. The product wraps modulo 2^64, which is well defined for
    // unsigned integers.
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The item count is kept beside the hash so that a failure tells more: a wrong count means items
// were gained or lost, while a wrong hash with the right count points to a different item, place
// or turn.
struct Golden {
    const char* bag;
    int index;
    size_t items;
    std::uint64_t fingerprint;
};

// The levels each shipped bag gives with the shipped catalogue, as the generator built them
// when it still measured a live bag in the scene (recorded again when the bags' outlines were
// re-traced from the open-case art).
const Golden Goldens[] = {
    {"templates/Bags/Backpack.json", 0, 5, 0xd559cc68287fa492ull},
    {"templates/Bags/Backpack.json", 3, 3, 0xfc06a921a58bbd9dull},
    {"templates/Bags/Backpack.json", 17, 4, 0x216b55525fc43bbeull},
    {"templates/Bags/Backpack.json", 58, 4, 0x53fdbcf92f30bf1eull},
    {"templates/Bags/Backpack.json", 250, 4, 0x310017e6886f344dull},
    {"templates/Bags/BigSuitcase.json", 0, 7, 0x6b44b5d071b066afull},
    {"templates/Bags/BigSuitcase.json", 3, 7, 0x524db795bddbaedaull},
    {"templates/Bags/BigSuitcase.json", 17, 8, 0x5a0eb0cb3fd5f0c8ull},
    {"templates/Bags/BigSuitcase.json", 58, 7, 0xb4b1f88db522c07eull},
    {"templates/Bags/BigSuitcase.json", 250, 8, 0x7df2b5b66320ddf6ull},
    {"templates/Bags/CabinCase.json", 0, 3, 0xd92a515c60cd6907ull},
    {"templates/Bags/CabinCase.json", 3, 2, 0xa643233f8c29b255ull},
    {"templates/Bags/CabinCase.json", 17, 2, 0x6205200056737535ull},
    {"templates/Bags/CabinCase.json", 58, 3, 0x562f146462f1ff15ull},
    {"templates/Bags/CabinCase.json", 250, 2, 0xd4ffaa98e246fa00ull},
    {"templates/Bags/DividerCase.json", 0, 5, 0xd60affa0686683a7ull},
    {"templates/Bags/DividerCase.json", 3, 7, 0x3ef5cee6e6521440ull},
    {"templates/Bags/DividerCase.json", 17, 6, 0xf35552c930a67677ull},
    {"templates/Bags/DividerCase.json", 58, 7, 0x6ac03212f611afc4ull},
    {"templates/Bags/DividerCase.json", 250, 8, 0x63e7cd66dbccaa64ull},
    {"templates/Bags/TallSuitcase.json", 0, 7, 0xb669d2952fe95b8eull},
    {"templates/Bags/TallSuitcase.json", 3, 7, 0xec24fee2bd22c148ull},
    {"templates/Bags/TallSuitcase.json", 17, 6, 0x5c53e225d1ff9d80ull},
    {"templates/Bags/TallSuitcase.json", 58, 5, 0x97bc3a816dd8abefull},
    {"templates/Bags/TallSuitcase.json", 250, 6, 0x79072ed3ce72145bull},
    {"templates/Bags/VanityCase.json", 0, 3, 0x412f14b13469c5c8ull},
    {"templates/Bags/VanityCase.json", 3, 3, 0xa052388a821164fdull},
    {"templates/Bags/VanityCase.json", 17, 2, 0x2d6b580b9b1e5d68ull},
    {"templates/Bags/VanityCase.json", 58, 3, 0xfa01f6658fd21a58ull},
    {"templates/Bags/VanityCase.json", 250, 4, 0x0cd251295a725553ull},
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
    // Stops here if the catalogue did not load cleanly, as otherwise each row below would fail for
    // the same reason.
    ASSERT_TRUE(error.empty()) << error;
    for (const Golden& golden : Goldens) {
        // The bag list holds just the row's own bag, so the choice of bag is settled and the row
        // tests what is drawn for that bag and index.
        Level level =
            LevelGeneration::Generate(golden.index, {Engine::TemplateRef{golden.bag}}, items);
        EXPECT_EQ(level.LevelIndex, golden.index);
        EXPECT_EQ(level.BagPrefab.Path, golden.bag);
        // These are EXPECT checks, so one run reports each row that changed, and the message names
        // the bag and index because the loop gives no other hint.
        EXPECT_EQ(level.Hints.size(), golden.items) << golden.bag << " at " << golden.index;
        EXPECT_EQ(Fingerprint(level), golden.fingerprint) << golden.bag << " at " << golden.index;
    }
}
