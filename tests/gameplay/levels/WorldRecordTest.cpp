/*
 * Checks that a World record reads its optional theme fields and gives defaults for those left
 * out. Each case pastes a different set of fields into the same base record, writes it to its own
 * file, loads it and compares the result field by field. The cases cover all the fields, none of
 * them, and a mix of present and missing ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gameplay/levels/World.h"
#include "platform/engine/Content.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/EngineFixture.h"

using Gameplay::Levels::World;

namespace {

class WorldRecord : public Testing::EngineFixture {
protected:
    Testing::ContentFolder content;
};

}  // namespace

// A destination's look is optional piece by piece: what a record leaves out stays empty (the
// screens then keep their authored art) and the accent stays unset (the bar keeps its colour).
TEST_F(WorldRecord, ThemeFieldsAreReadAndDefaultWhenLeftOut) {
    // Fields is raw JSON text for the inside of the record, without a leading comma. The members
    // after it are the expected values: an empty string for a missing picture and nullopt for a
    // missing accent.
    struct Case {
        const char* Name;
        const char* Fields;
        const char* Backdrop;
        const char* HomeBackground;
        const char* LevelsBackground;
        const char* CardPicture;
        std::optional<Engine::Color> Accent;
    };
    // The accent comes in two notations. In #FF8000 each pair of hex digits is divided by 255, so
    // 80 becomes 128 / 255; the array gives its parts directly. Neither names an alpha, which then
    // is 1.
    const Case cases[] = {
        {"full",
         R"("Backdrop": "Sprites/b.svg", "HomeBackground": "Sprites/h.svg",
            "LevelsBackground": "Sprites/l.svg", "CardPicture": "Sprites/c.svg",
            "AccentColor": "#FF8000")",
         "Sprites/b.svg", "Sprites/h.svg", "Sprites/l.svg", "Sprites/c.svg",
         Engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"none", "", "", "", "", "", std::nullopt},
        {"some", R"("Backdrop": "Sprites/b.svg", "AccentColor": [0, 0.5, 1])", "Sprites/b.svg", "",
         "", "", Engine::Color{0.0f, 0.5f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A separate path for each case keeps one record from standing in for another.
        const std::string path = std::string("Levels/World_") + c.Name + ".json";
        // The comma is added just when there are fields to follow, since a trailing comma before
        // the closing brace is not valid JSON.
        content.Write(path, std::string(R"({"type": "World", "WorldIndex": 3,
            "WorldNameLocalizationKey": "world_x", "WorldIcon": "Sprites/i.svg", "Levels": [])") +
                                (*c.Fields != '\0' ? ", " : "") + c.Fields + "}");
        content.Use();
        std::string error;
        const World* world = Engine::Records::Load<World>(path, error);
        ASSERT_NE(world, nullptr) << error;
        EXPECT_EQ(world->WorldIndex, 3);
        EXPECT_EQ(world->WorldIcon, "Sprites/i.svg");  // the older fields keep their meaning
        EXPECT_EQ(world->Backdrop, c.Backdrop);
        EXPECT_EQ(world->HomeBackground, c.HomeBackground);
        EXPECT_EQ(world->LevelsBackground, c.LevelsBackground);
        EXPECT_EQ(world->CardPicture, c.CardPicture);
        EXPECT_EQ(world->AccentColor, c.Accent);
    }
}
