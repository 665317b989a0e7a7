// The shipped hat box and trunk carry real levels: a small plan of our own is packed against
// the repository's content and every level must pass the validator and the placement rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gameplay/levels/Level.h"
#include "platform/engine/Fields.h"
#include "tests/support/EngineFixture.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelValidator.h"

using namespace Tools::Levels;
using Gameplay::Levels::Level;

namespace {

class BagShapes : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(WorldPlan::Load(
            LUGORA_SOURCE_DIR "/tests/tools/levels/fixtures/bag_shapes_plan.json", _plan, error))
            << error;
        ASSERT_EQ(_plan.Levels.size(), 3u);
    }

    // The planned level built as the game reads it, with its figures.
    bool Build(size_t index, Level& level, LevelFigures& figures) {
        nlohmann::ordered_json record;
        std::string error;
        const LevelPlan& plan = _plan.Levels[index];
        if (!LevelBuilder::BuildLevel(plan, record, error, nullptr, &figures)) {
            ADD_FAILURE() << "level " << plan.LevelIndex << ": " << error;
            return false;
        }
        Engine::LoadContext ctx(plan.RecordPath());
        Engine::Json fields = Engine::Json::parse(record.dump());
        fields.erase("type");
        Engine::FieldTraits<Level>::Load(fields, level, ctx);
        EXPECT_FALSE(ctx.Failed()) << ctx.Error();
        return !ctx.Failed();
    }

    WorldPlan _plan;
};

}  // namespace

TEST_F(BagShapes, EveryPlannedLevelBuildsAndItsSolutionCountsAsPacked) {
    for (size_t i = 0; i < _plan.Levels.size(); ++i) {
        Level level;
        LevelFigures figures;
        ASSERT_TRUE(Build(i, level, figures));
        const std::string name = _plan.Levels[i].RecordPath();
        EXPECT_EQ(LevelValidator::CheckLevel(level, name), std::vector<std::string>{});
        EXPECT_EQ(LevelValidator::CheckSolution(level, name), std::vector<std::string>{});
        EXPECT_GT(figures.Fill(), 0.2f) << name;
    }
}

// The trunk's level packs something into each of its three rooms.
TEST_F(BagShapes, TheTrunksSolutionUsesAllThreeRooms) {
    Level level;
    LevelFigures figures;
    ASSERT_TRUE(Build(0, level, figures));
    const Engine::Vector2 bag = _plan.Levels[0].Bags[0].Position;
    std::set<int> rooms;
    for (const Level::ItemInfo& hint : level.Hints) {
        const float x = hint.Position.x - bag.x;
        rooms.insert(x < -0.79f ? 0 : x > 0.79f ? 2 : 1);
    }
    EXPECT_EQ(rooms, (std::set<int>{0, 1, 2}));
    // The dividers are not room to pack into.
    EXPECT_LT(figures.UsableArea, 11.6f - 0.5f);
}
