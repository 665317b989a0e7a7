/*
 * Tests the animation that closes bags at the end of a level: a lid falls onto each bag, then a
 * sound and two puffs of smoke mark the landing. A bag that is alone afterwards moves to the
 * middle, while several bags stay where they are. The tests start it with Play and step through
 * game time, looking up the lid as a child of the bag and the puffs by name in the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/presentation/ClosingBagAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gameplay/presentation/PresentationFixture.h"

namespace {

using Gameplay::Animations::ClosingBagAnimation;

class ClosingBagAnimationTest : public Testing::PresentationFixture {
protected:
    // Searches by sprite renderer, so an object without one is not found. Objects already marked
    // for destruction are left out, because they can still be in the scene when the check runs.
    static std::vector<Engine::GameObject*> Named(const std::string& name) {
        std::vector<Engine::GameObject*> out;
        for (auto* renderer : Engine::Scene::Active().FindObjectsOfType<Engine::SpriteRenderer>()) {
            if (renderer->GetGameObject()->Name() == name &&
                !renderer->GetGameObject()->IsDestroying()) {
                out.push_back(renderer->GetGameObject());
            }
        }
        return out;
    }
};

TEST_F(ClosingBagAnimationTest, ALoneBagGetsItsLidTwoPuffsAndGoesBackToTheMiddle) {
    Gameplay::Bag* bag = MakeBag({1.5f, -0.5f, 0.0f});
    Frames(1);
    Engine::LogCapture log;
    Get<ClosingBagAnimation>("Closing")->Play({Engine::Ref<Gameplay::Bag>(bag)});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "BAGS: 1"));

    Engine::Transform* lid = bag->GetTransform().Find("Bag Cover");
    ASSERT_NE(lid, nullptr);
    // The lid starts at four times its size and 0.2 above its place, and shrinks to normal as it
    // falls. Sound and smoke must wait for the landing, so both are still absent here.
    EXPECT_EQ(lid->LocalScale(), (Engine::Vector3{4, 4, 4}));
    EXPECT_EQ(lid->LocalPosition(), (Engine::Vector3{0, 0.2f, 0}));
    auto* renderer = lid->GetGameObject()->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(renderer->SortingOrder, 10);
    EXPECT_EQ(renderer->Sprite.Path(), "Sprites/lid.svg");
    EXPECT_TRUE(Named("Smoke Left").empty());
    EXPECT_EQ(CountPlayed(BagCloseSound), 0u);

    Seconds(0.21);  // the lid has landed
    EXPECT_EQ(lid->LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(CountPlayed(BagCloseSound), 1u);
    const auto left = Named("Smoke Left");
    const auto right = Named("Smoke Right");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // The bag spans x 0.5 to 2.5 and y -1.5 to 0.5; both puffs sit half a unit left of their
    // corners and are not carried by the bag.
    EXPECT_EQ(left[0]->GetTransform().Position(), (Engine::Vector3{0.0f, 0.5f, 0.0f}));
    // The left puff belongs to the upper left corner and the right one to the lower right: 2.5 -
    // 0.5 = 2 across, at the bag's bottom edge of -1.5.
    EXPECT_EQ(right[0]->GetTransform().Position(), (Engine::Vector3{2.0f, -1.5f, 0.0f}));
    // Without a parent the puffs stay in place when the bag sets off for the middle.
    EXPECT_EQ(left[0]->GetTransform().Parent(), nullptr);

    Seconds(0.3);  // 0.51 s: the bag waits a little longer
    EXPECT_EQ(bag->GetTransform().Position(), (Engine::Vector3{1.5f, -0.5f, 0.0f}));
    Seconds(0.14);  // 0.65 s: on its way to the middle
    EXPECT_NE(bag->GetTransform().Position(), (Engine::Vector3{1.5f, -0.5f, 0.0f}));
    Seconds(0.15);  // 0.8 s: the puffs are gone and the bag is in the middle
    EXPECT_TRUE(Named("Smoke Left").empty());
    EXPECT_TRUE(Named("Smoke Right").empty());
    EXPECT_EQ(bag->GetTransform().Position(), (Engine::Vector3{}));
}

TEST_F(ClosingBagAnimationTest, SeveralBagsAreEachClosedWhereTheyStand) {
    // The bags stand on either side of the middle, so a move towards it would show in both.
    Gameplay::Bag* a = MakeBag({-2.0f, 0.0f, 0.0f});
    Gameplay::Bag* b = MakeBag({2.0f, 0.0f, 0.0f});
    Frames(1);
    Engine::LogCapture log;
    Get<ClosingBagAnimation>("Closing")->Play(
        {Engine::Ref<Gameplay::Bag>(a), Engine::Ref<Gameplay::Bag>(b)});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "BAGS: 2"));
    Seconds(0.25);
    EXPECT_EQ(Named("Smoke Left").size(), 2u);
    EXPECT_EQ(Named("Smoke Right").size(), 2u);
    EXPECT_EQ(CountPlayed(BagCloseSound), 2u);
    // This is 1.25 seconds in, well past the 0.8 by which a lone bag has reached the middle, so
    // the unchanged positions mean that no move took place.
    Seconds(1.0);
    EXPECT_EQ(a->GetTransform().Position(), (Engine::Vector3{-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(b->GetTransform().Position(), (Engine::Vector3{2.0f, 0.0f, 0.0f}));
    EXPECT_NE(a->GetTransform().Find("Bag Cover"), nullptr);
    EXPECT_NE(b->GetTransform().Find("Bag Cover"), nullptr);
}

TEST_F(ClosingBagAnimationTest, ABagDestroyedWhileItsLidFallsEndsQuietly) {
    Gameplay::Bag* bag = MakeBag({0.0f, 0.0f, 0.0f});
    Frames(1);
    Get<ClosingBagAnimation>("Closing")->Play({Engine::Ref<Gameplay::Bag>(bag)});
    // Destroyed right after Play, before a frame has run, so the animation finds its bag gone
    // while the lid is still falling. It must then stop without smoke or sound, and without
    // touching the bag.
    Engine::Destroy(bag->GetGameObject());
    Seconds(1.0);
    EXPECT_TRUE(Named("Smoke Left").empty());
    EXPECT_EQ(CountPlayed(BagCloseSound), 0u);
}

}  // namespace
