/*
 * Builds draw lists from small scenes and checks which commands come out, in what order, and with
 * what vertices, raster transforms and tints. Each test fills the fixture's scene first, then
 * calls Build with the output size in pixels and reads Commands and VerticesOf. A list remembers
 * its sprites from one Build to the next, so building the same list repeatedly stands for
 * successive frames, while a new list treats what it sees as holding still. Screen positions are
 * in pixels with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/render/RenderFixture.h"

using namespace Engine;
using Testing::RenderFixture;

namespace {

// Folds neighbouring commands of one name into a single entry, so an object that needs several
// commands is listed once. Two different objects with the same name drawn in a row would merge
// too, which is why the scenes compared through this use distinct names. An empty list gives an
// empty result.
std::vector<std::string> DrawnNames(const DrawList& list) {
    std::vector<std::string> names;
    for (const DrawCommand& command : list.Commands()) {
        const std::string& name = command.Source->GetGameObject()->Name();
        if (names.empty() || names.back() != name) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace

TEST_F(RenderFixture, SpritesDrawBySortingOrderThenFartherFirst) {
    MakeCamera();
    MakeSprite("Item", "red", {0.0f, 0.0f, 0.0f}, 0);
    MakeSprite("Bag", "blue", {0.0f, 0.0f, 0.0f}, -2);
    MakeSprite("FarItem", "red", {0.0f, 0.0f, 1.0f}, 0);
    MakeSprite("PickedItem", "red", {0.0f, 0.0f, -0.0005f}, 0);
    // Its z of 5 is the farthest of all, yet it is expected last, because sorting order 2 is
    // compared before depth.
    MakeSprite("Dragged", "green", {0.0f, 0.0f, 5.0f}, 2);
    MakeSprite("SameAsItem", "red", {0.0f, 0.0f, 0.0f}, 0);
    // This sprite and the next three have sorting order 9, so if one of them were not left out it
    // would show up at the end of the list, after Dragged.
    SpriteRenderer* hidden = MakeSprite("Hidden", "red", {0.0f, 0.0f, 0.0f}, 9);
    hidden->Color.a = 0.0f;
    MakeSprite("Inactive", "red", {0.0f, 0.0f, 0.0f}, 9)->GetGameObject()->SetActive(false);
    MakeSprite("Disabled", "red", {0.0f, 0.0f, 0.0f}, 9)->SetEnabled(false);
    MakeSprite("Offscreen", "red", {50.0f, 0.0f, 0.0f}, 9);

    DrawList list;
    list.Build(1080, 1920);
    // Bag comes first by its order of -2. Within order 0 the larger z is drawn first: FarItem at
    // 1, the two at 0 in the order they were made, then PickedItem, whose -0.0005 is enough to
    // bring it in front.
    EXPECT_EQ(DrawnNames(list), (std::vector<std::string>{"Bag", "FarItem", "Item", "SameAsItem",
                                                          "PickedItem", "Dragged"}));
}

TEST_F(RenderFixture, ASpriteCoversItsNativeSizeAroundItsPivotAndFlipsItsImage) {
    MakeCamera();  // 192 pixels per unit
    SpriteRenderer* sprite = MakeSprite("Item", "red", {1.0f, 0.0f, 0.0f});
    sprite->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    sprite->FlipX = true;
    sprite->Color = {1.0f, 0.5f, 0.5f, 0.25f};

    DrawList list;
    list.Build(1080, 1920);
    ASSERT_EQ(list.Commands().size(), 1u);
    const DrawCommand& command = list.Commands()[0];
    auto vertices = list.VerticesOf(command);
    ASSERT_EQ(vertices.size(), 4u);
    // 1 x 1 unit scaled to 2 x 1, centred one unit right of the screen's middle.
    EXPECT_NEAR(vertices[0].Position.x, 540.0f + 192.0f - 192.0f, 1e-2f);
    // Vertex 0 is the lower left corner (540, 864) and vertex 2 the upper right (924, 1056). The
    // corners stay in this order although FlipX is set, since the mirroring is in the raster's
    // transform.
    EXPECT_NEAR(vertices[0].Position.y, 960.0f - 96.0f, 1e-2f);
    EXPECT_NEAR(vertices[2].Position.x, 540.0f + 192.0f + 192.0f, 1e-2f);
    EXPECT_NEAR(vertices[2].Position.y, 960.0f + 96.0f, 1e-2f);
    // The raster is made the way the sprite is shown: 3.84 px per native pixel across,
    // mirrored, and 1.92 down; so it is copied pixel for pixel into the quad.
    EXPECT_EQ(command.Texture.Type, DrawTexture::Kind::Sprite);
    // The quad is 384 px wide, so 3.84 px per native pixel means an image 100 native pixels
    // across; the minus sign is the flip.
    EXPECT_NEAR(command.Texture.Transform.A, -3.84f, 1e-3f);
    EXPECT_NEAR(command.Texture.Transform.D, 1.92f, 1e-3f);
    EXPECT_EQ(command.Texture.Transform.B, 0.0f);
    EXPECT_EQ(command.Tint, Color::White()) << "a tint that holds still is made into the raster";
    // The tolerance is one step of an 8-bit channel, as the raster's tint may be rounded to one.
    EXPECT_NEAR(command.Texture.Tint.g, 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR(command.Texture.Tint.a, 0.25f, 1.0f / 255.0f);

    // While the sprite keeps turning it is drawn from a plain raster through its quad.
    for (int frame = 0; frame < 3; ++frame) {
        // The turn differs at each Build (10, 20, then 30 degrees), so the list sees a change
        // every time and has no still frames to count.
        sprite->GetTransform().SetEulerZ(10.0f * static_cast<float>(frame + 1));
        list.Build(1080, 1920);
    }
    const DrawCommand& turning = list.Commands()[0];
    // The plain raster is scaled evenly, with no flip and no turn, from the larger of the two
    // scales (3.84 rather than 1.92), after CoarseScale.
    EXPECT_EQ(turning.Texture.Transform, SpriteTransform::Scale(Sprite::CoarseScale(3.84f)));
    // Vertices 0 and 1 span the width, which turning does not alter: 2 units at 192 px are 384 px.
    EXPECT_NEAR(Vector2::Distance(list.VerticesOf(turning)[0].Position,
                                  list.VerticesOf(turning)[1].Position),
                384.0f, 1e-2f);
    for (int frame = 0; frame < 3; ++frame) {
        list.Build(1080, 1920);
    }
    EXPECT_NE(list.Commands()[0].Texture.Transform.B, 0.0f)
        << "held still: the turn is in the raster again";
}

TEST_F(RenderFixture, CanvasesDrawOverTheWorldBySortingOrderThenHierarchy) {
    MakeCamera();
    MakeSprite("World", "red", {0.0f, 0.0f, 0.0f}, 100);
    Canvas* popups = MakeCanvas("Popups");
    Canvas* screens = MakeCanvas("Screens");
    Canvas* overlay = MakeCanvas("Overlay");
    // Popups was made first but now sorts above the other two canvases, which keep the default
    // order and so follow the order they were made in.
    popups->SortingOrder = 1;
    MakeImage("PopupPanel", popups->GetGameObject(), {0, 0}, {100, 100});
    MakeImage("Screen", screens->GetGameObject(), {0, 0}, {100, 100});
    Image* button = MakeImage("Button", screens->GetGameObject(), {0, 0}, {100, 100});
    MakeImage("Label", button->GetGameObject(), {0, 0}, {50, 50});
    MakeImage("Badge", overlay->GetGameObject(), {0, 0}, {100, 100});
    MakeImage("Hidden", screens->GetGameObject(), {0, 0}, {100, 100})->SetEnabled(false);

    DrawList list;
    list.Build(1080, 1920);
    // World has sorting order 100 and still comes first, since sorting orders of sprites and
    // canvases are not compared with each other. Label follows its parent Button before the next
    // canvas begins.
    EXPECT_EQ(DrawnNames(list), (std::vector<std::string>{"World", "Screen", "Button", "Label",
                                                          "Badge", "PopupPanel"}));
}

// Items sit on the scene by a small shadow: their silhouette drawn first, in the shadow's
// colour faded with the sprite, moved the same way on screen however the item is turned.
TEST_F(RenderFixture, ASpriteWithAShadowDrawsItsSilhouetteFirstMovedInWorldUnits) {
    MakeCamera();  // 192 pixels per unit
    SpriteRenderer* sprite = MakeSprite("Item", "red", {1.0f, 0.0f, 0.0f});
    sprite->Color.a = 0.5f;
    sprite->ShadowColor = {0.0f, 0.0f, 0.2f, 0.4f};
    sprite->ShadowOffset = {0.5f, -0.25f};
    MakeSprite("Plain", "blue", {-1.0f, 0.0f, 0.0f});
    // The colour may be in the raster's tint or in the command's own, so the opacity seen on
    // screen is the product of both.
    const auto alpha = [](const DrawCommand& c) { return c.Tint.a * c.Texture.Tint.a; };

    for (float turn : {0.0f, 90.0f, 33.0f}) {
        sprite->GetTransform().SetEulerZ(turn);
        // A new list for each turn keeps the change of angle from counting as movement.
        DrawList list;
        list.Build(1080, 1920);
        ASSERT_EQ(list.Commands().size(), 3u) << turn << "°: only the item has a shadow";
        const DrawCommand& shadow = list.Commands()[0];
        const DrawCommand& item = list.Commands()[1];
        EXPECT_EQ(shadow.Source, item.Source);
        // The shadow's 0.4 times the sprite's 0.5.
        EXPECT_NEAR(alpha(shadow), 0.2f, 1.0f / 255.0f) << turn;
        EXPECT_NEAR(alpha(item), 0.5f, 1.0f / 255.0f) << turn;
        const auto shadowVertices = list.VerticesOf(shadow);
        const auto itemVertices = list.VerticesOf(item);
        ASSERT_EQ(shadowVertices.size(), itemVertices.size());
        for (size_t i = 0; i < itemVertices.size(); ++i) {
            // Half a unit at 192 px per unit is 96 px, and -0.25 units are -48 px. Equal
            // differences at all corners show that the offset is not turned along with the sprite.
            EXPECT_NEAR(shadowVertices[i].Position.x - itemVertices[i].Position.x, 96.0f, 0.5f)
                << turn;
            EXPECT_NEAR(shadowVertices[i].Position.y - itemVertices[i].Position.y, -48.0f, 0.5f)
                << turn;
        }
    }
}
