/*
 * Checks random picks from plain and weighted lists by comparing them with a reference draw made
 * from the same generator state. Each successful pick must use exactly one integer draw, so the
 * tests compare the generator state afterwards as well as the item. This keeps seeded sequences
 * repeatable: an extra or missing draw would shift every later result. The generator is global, so
 * the reference helper puts its state back before the real pick runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ListExtensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "services/utils/RandomWeightedPicker.h"

using Engine::ListExtensions;
using Engine::Random;
using Framework::Utils::IWeighted;
using Framework::Utils::RandomWeightedPicker;

namespace {

struct Prize : IWeighted {
    std::string Name;
    std::int32_t Chance = 0;

    Prize() = default;
    Prize(std::string name, std::int32_t chance) : Name(std::move(name)), Chance(chance) {}
    std::int32_t Weight() const override { return Chance; }
};

bool SameState(Random::State a, Random::State b) {
    return a.s0 == b.s0 && a.s1 == b.s1 && a.s2 == b.s2 && a.s3 == b.s3;
}

// The state after one reference integer draw from `state`, and that draw.
std::pair<Random::State, int> ReferenceDraw(Random::State state, int count) {
    Random::SetState(state);
    int r = Random::Range(0, count);
    Random::State after = Random::GetState();
    // Rewinds the generator, so the code under test starts from the same state as the reference
    // draw.
    Random::SetState(state);
    return {after, r};
}

}  // namespace

TEST(RandomItem, MakesExactlyOneDrawForAFilledListAndNoneForAnEmptyOne) {
    Random::InitState(42);
    Random::State start = Random::GetState();
    // A list with one item leaves nothing to choose, but a draw must still be used up, as with
    // longer lists.
    auto [afterOne, unused] = ReferenceDraw(start, 1);
    EXPECT_EQ(ListExtensions::RandomItem(std::vector<std::string>{"only"}), "only");
    EXPECT_TRUE(SameState(Random::GetState(), afterOne));

    start = Random::GetState();
    EXPECT_EQ(ListExtensions::RandomItem(std::vector<int>{}), 0);
    EXPECT_EQ(ListExtensions::RandomItem(std::vector<std::shared_ptr<int>>{}), nullptr);
    // Empty lists return the type's default value and leave the generator untouched.
    EXPECT_TRUE(SameState(Random::GetState(), start));

    const std::array<int, 5> list{10, 11, 12, 13, 14};
    for (int i = 0; i < 50; ++i) {
        auto [after, r] = ReferenceDraw(Random::GetState(), 5);
        EXPECT_EQ(ListExtensions::RandomItem(list), list[static_cast<size_t>(r)]);
        EXPECT_TRUE(SameState(Random::GetState(), after));
    }
}

TEST(RandomWeightedPicker, ADrawMapsThroughTheWeightsAndZeroWeightNeverComes) {
    RandomWeightedPicker<Prize> picker(std::vector<Prize>{{"a", 1}, {"b", 0}, {"c", 3}});
    Random::InitState(7);
    int countA = 0;
    int countC = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        // r = 0 gives the first item, r = 1, 2 or 3 the third; one draw per pick.
        auto [after, r] = ReferenceDraw(Random::GetState(), 4);
        // The weights 1, 0 and 3 add up to 4, so r runs from 0 to 3. The first item covers 0, the
        // second covers nothing and the third covers 1 to 3.
        Prize prize = picker.Next();
        ASSERT_EQ(prize.Name, r == 0 ? "a" : "c") << "r = " << r;
        ASSERT_TRUE(SameState(Random::GetState(), after));
        (prize.Name == "a" ? countA : countC)++;
    }
    EXPECT_EQ(countA + countC, draws);
    // About 10000 picks of "a" and 30000 of "c" are expected, a ratio of 3. The fixed seed makes
    // the outcome the same on each run.
    EXPECT_NEAR(static_cast<double>(countC) / countA, 3.0, 0.2);
}

TEST(RandomWeightedPicker, WithNothingToPickLogsAnErrorAndReturnsTheDefault) {
    Engine::Log::SetEcho(false);
    Engine::LogCapture log;
    EXPECT_EQ(RandomWeightedPicker<Prize>(std::vector<Prize>{}).Next().Name, "");
    // A list whose weights are all zero is treated like an empty one.
    EXPECT_EQ(RandomWeightedPicker<Prize>(std::vector<Prize>{{"a", 0}, {"b", 0}}).Next().Name, "");
    EXPECT_EQ(log.Count("RandomWeightedPicker: no item to pick"), 2u);

    // Pointers to items work too; a missing one and a negative weight count as zero.
    Prize gold("gold", 5);
    Prize debt("debt", -3);
    std::vector<const Prize*> pointers{nullptr, &debt, &gold};
    // The weights count as 0, 0 and 5, so each pick must be gold. If -3 were added as it is, the
    // total would be 2 and not 5.
    RandomWeightedPicker<const Prize*> byPointer(pointers);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(byPointer.Next(), &gold);
    }

    // Totals beyond 32 bits do not overflow.
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    // The total is 4294967294, which would wrap to -2 in 32 bits and look like a list with nothing
    // to pick.
    RandomWeightedPicker<Prize> big(std::vector<Prize>{{"x", huge}, {"y", huge}});
    EXPECT_EQ(big.Next().Name, "x");
    // The count is still 2, so neither the pointer picks nor the large total logged the error.
    EXPECT_EQ(log.Count("RandomWeightedPicker: no item to pick"), 2u);
}
