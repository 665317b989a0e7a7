/*
 * Plays the whole end-of-level sequence in a scene and samples it at set times, from the hand-over
 * of bags and items to the callback that ends it. A test calls Play, moves along the timeline with
 * At, and calls Continue, which releases the second half: the bags close and leave, and after the
 * last level of a world the passport, labels and flight follow. At counts from a shared zero point
 * that both Play and Continue reset, so the same number means different moments before and after
 * the continue. The closing tests call HideAll at various stages and check that nothing of the
 * sequence runs later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/presentation/AirplaneAnimation.h"
#include "gameplay/presentation/Confetti.h"
#include "gameplay/presentation/EndLevelAnimation.h"
#include "gameplay/presentation/LevelPlay.h"
#include "gameplay/presentation/NextDestinationLabels.h"
#include "gameplay/presentation/PassportAnimation.h"
#include "gameplay/presentation/WorldProgressBar.h"
#include "tests/gameplay/presentation/PresentationFixture.h"

namespace {

using Gameplay::Animations::EndLevelAnimation;
using Gameplay::Animations::EndLevelAnimationData;

// The controller as the sequence sees it: it raises OnContinued once per continue.
class FakePlay : public Gameplay::LevelPlay {
public:
    // Returns a default level; the tests choose the level through LevelIndex in the animation data
    // instead.
    const Gameplay::Levels::Level& CurrentLevel() const override { return _level; }
    void Continue() {
        OnContinued.Invoke();
        // Clears the listeners after the call, so a subscription lasts for one continue and a
        // later one reaches only those who subscribed since.
        OnContinued.Reset();
    }

private:
    Gameplay::Levels::Level _level;
};

// Shares the fake controller, the clock and the completion record among the helpers. Play does not
// reset the completion count, so tests that play several times set it back to zero themselves.
class EndLevelAnimationTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Frames(1);
        play = Engine::GameObject::Create("Play")->AddComponent<FakePlay>();
        sequence = Get<EndLevelAnimation>("Canvas/EndLevel");
    }

    // Packs raw pointers into the data the sequence takes, using the first bag as the main one, or
    // null when there are none. The optional last argument is the bag used last, which decides the
    // order when there are two bags.
    void Play(int level, std::vector<Gameplay::Bag*> bags, std::vector<Gameplay::WorldItem*> items,
              Gameplay::Bag* last = nullptr) {
        EndLevelAnimationData data;
        data.GameplayController = play;
        data.Bag = bags.empty() ? nullptr : bags[0];
        for (auto* bag : bags) {
            data.SpawnedBags.emplace_back(bag);
        }
        for (auto* item : items) {
            data.SpawnedItems.emplace_back(item);
        }
        data.LastBagThatUserPutItemIn = last;
        data.LevelIndex = level;
        // Set before the hand-over, so work done inside Play counts as time zero.
        start = Engine::Time::GameTimeDouble();
        sequence->Play(data, [this] {
            ++finished;
            // Reads start when the callback runs, so after a continue the result is the time since
            // that continue and not since the hand-over.
            finishedAt = Engine::Time::GameTimeDouble() - start;
        });
    }
    // Seconds from the hand-over, or from the continue once there was one.
    void At(double seconds) { Seconds(start + seconds - Engine::Time::GameTimeDouble()); }
    // Moves the zero point before raising the event, so At(0.25) afterwards means 0.25 s after the
    // continue, however long the player waited.
    void Continue() {
        start = Engine::Time::GameTimeDouble();
        play->Continue();
    }
    // Adds up the live particles of all the confetti's systems, so zero means that none of them
    // has any.
    int Particles() {
        int count = 0;
        for (const auto& e :
             Get<Gameplay::Animations::Confetti>("Canvas/Confetti")->ParticleSystems()) {
            count += e->ParticleCount();
        }
        return count;
    }
    // Finds the smoke by object name across the whole scene and leaves out objects already being
    // destroyed, which a search can still return. Each matching renderer adds one; a closing bag
    // makes a left and a right puff.
    static int Puffs() {
        int count = 0;
        for (auto* r : Engine::Scene::Active().FindObjectsOfType<Engine::SpriteRenderer>()) {
            const std::string& name = r->GetGameObject()->Name();
            count += (name == "Smoke Left" || name == "Smoke Right") &&
                     !r->GetGameObject()->IsDestroying();
        }
        return count;
    }
    Engine::Transform& Caption() { return Object("Canvas/LevelCompleted")->GetTransform(); }
    bool BarShown() { return Get<Gameplay::UI::WorldProgressBar>("Canvas/ProgressBar")->Visible(); }
    bool PassportShown() {
        return Get<Gameplay::Animations::PassportAnimation>("Canvas/Passport")->Visible();
    }
    bool LabelsShown() {
        return Get<Gameplay::UI::NextDestinationLabels>("Canvas/Labels")->Visible();
    }
    // Takes the name of a child of the flight object. A vehicle is active only while it flies, so
    // the active flag is enough.
    bool Flying(const char* vehicle) {
        return Object(std::string("Canvas/Flight/") + vehicle)->ActiveSelf();
    }
    float ButtonY() {
        return Get<Engine::RectTransform>("Canvas/ContinueButton")->AnchoredPosition().y;
    }

    FakePlay* play = nullptr;
    EndLevelAnimation* sequence = nullptr;
    double start = 0.0;
    int finished = 0;
    double finishedAt = -1.0;
};

TEST_F(EndLevelAnimationTest, OneBagPlaysTheTimelineAndTheNextLevelComesFromItsSlideOut) {
    Gameplay::Bag* bag = MakeBag({1.0f, 1.0f, 0.0f});  // spans x 0..2, y 0..2
    Gameplay::WorldItem* packed = MakeItem({1.2f, 1.1f, 0.0f});
    Gameplay::WorldItem* loose = MakeItem({2.1f, 1.0f, 0.0f});  // half outside
    Frames(1);
    // The raw pointers must not be used once the objects are destroyed. These references turn
    // false instead, which lets the end of the test ask who survived.
    const Engine::Ref<Gameplay::Bag> bagRef = bag;
    const Engine::Ref<Gameplay::WorldItem> packedRef = packed;
    const Engine::Ref<Gameplay::WorldItem> looseRef = loose;
    // Read before Play, as the later checks measure the button's rise against its hidden position.
    const float hiddenY = ButtonY();
    Play(1, {bag}, {packed, loose});
    // Parenting happens inside Play, before any frame. Only the item lying within the bag is
    // attached, and it keeps its world position.
    EXPECT_EQ(packed->GetTransform().Parent(), &bag->GetTransform());
    EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
    EXPECT_EQ(packed->GetTransform().Position(), (Engine::Vector3{1.2f, 1.1f, 0.0f}));

    At(0.1);  // punched
    EXPECT_NE(bag->GetTransform().LocalScale(), Engine::Vector3::One());
    // The punch changes the scale alone; the bag does not move yet.
    EXPECT_EQ(bag->GetTransform().Position(), (Engine::Vector3{1.0f, 1.0f, 0.0f}));
    At(0.62);  // on its way to the middle
    EXPECT_NE(bag->GetTransform().Position(), (Engine::Vector3{1.0f, 1.0f, 0.0f}));
    At(0.76);
    // A single bag is brought to the origin, and the punch has settled by then.
    EXPECT_EQ(bag->GetTransform().Position(), Engine::Vector3{});
    EXPECT_EQ(bag->GetTransform().LocalScale(), Engine::Vector3::One());
    At(0.9);  // wiggling
    // DeltaAngle gives a signed turn, so an angle such as 350 degrees counts as -10 and cannot
    // pass for a large positive one.
    EXPECT_GT(Engine::Mathf::DeltaAngle(0.0f, bag->GetTransform().EulerZ()), 5.0f);
    // This sample and the one at 1.84 enclose the moment, about 1.8 s, when confetti, caption and
    // sound start together.
    At(1.78);
    EXPECT_EQ(Particles(), 0);
    EXPECT_EQ(Caption().LocalScale(), Engine::Vector3{});
    EXPECT_EQ(CountPlayed(ConfettiSound), 0u);
    At(1.84);  // confetti, caption and sound
    EXPECT_GT(Particles(), 0);
    EXPECT_GT(Caption().LocalScale().x, 0.0f);
    EXPECT_EQ(CountPlayed(ConfettiSound), 1u);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(ButtonY(), hiddenY);
    At(2.07);  // the routine has ended: the bar and the button come
    EXPECT_TRUE(BarShown());
    EXPECT_GT(ButtonY(), hiddenY);
    At(2.5);
    // The button travels exactly 1000 units up from where it was hidden.
    EXPECT_NEAR(ButtonY(), hiddenY + 1000.0f, 1e-3f);
    EXPECT_EQ(Caption().LocalScale(), Engine::Vector3::One());
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(0.0f, bag->GetTransform().EulerZ()), 0.0f, 1e-3f);
    At(4.0);
    EXPECT_EQ(finished, 0) << "nothing happens until the player continues";

    Continue();
    // The cover is added inside the continue itself, before the next frame.
    EXPECT_NE(bag->GetTransform().Find("Bag Cover"), nullptr);
    At(0.25);  // the lid has closed with two puffs
    EXPECT_EQ(Puffs(), 2);
    EXPECT_EQ(CountPlayed(BagCloseSound), 1u);
    // The closed bag stays in the middle for about a second; its slide-out comes after that.
    At(0.98);
    EXPECT_EQ(bag->GetTransform().Position(), Engine::Vector3{});
    EXPECT_EQ(finished, 0);
    At(1.32);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt, 1.3, 0.034);
    // One more frame passes before the references are tested, so that the destruction has taken
    // effect.
    Frames(1);
    EXPECT_FALSE(bagRef);
    EXPECT_FALSE(packedRef) << "packed items go with their bag";
    EXPECT_TRUE(looseRef) << "an unpacked item survives";
    At(1.45);
    EXPECT_FALSE(BarShown()) << "it shrank away";
    At(5.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(EndLevelAnimationTest, TwoBagsSwapSoTheLastUsedGoesFirstAndNeitherIsCentred) {
    Gameplay::Bag* a = MakeBag({-2.0f, 0.0f, 0.0f});
    Gameplay::Bag* b = MakeBag({2.0f, 0.0f, 0.0f});
    Frames(1);
    // The last used bag is the second in the list, so the sequence must turn {a, b} into {b, a}.
    Play(2, {a, b}, {}, b);
    ASSERT_EQ(sequence->Data().SpawnedBags.size(), 2u);
    EXPECT_EQ(sequence->Data().SpawnedBags[0].Get(), b);
    EXPECT_EQ(sequence->Data().SpawnedBags[1].Get(), a);
    At(0.1);
    EXPECT_NE(b->GetTransform().LocalScale(), Engine::Vector3::One()) << "the last used bag first";
    EXPECT_EQ(a->GetTransform().LocalScale(), Engine::Vector3::One());
    // The second bag waits for the first to finish its turn, so the confetti comes later than the
    // 1.8 s of a single bag.
    At(1.7);
    EXPECT_NE(a->GetTransform().LocalScale(), Engine::Vector3::One()) << "then the other";
    EXPECT_EQ(Particles(), 0);
    At(3.2);
    EXPECT_GT(Particles(), 0) << "confetti after the last bag";
    // Only a lone bag is centred; with two, each stays where the player left it.
    EXPECT_EQ(a->GetTransform().Position(), (Engine::Vector3{-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(b->GetTransform().Position(), (Engine::Vector3{2.0f, 0.0f, 0.0f}));

    At(3.5);
    Continue();
    At(0.3);
    // Two puffs for each of the two bags, which close at the same time.
    EXPECT_EQ(Puffs(), 4);
    EXPECT_NE(a->GetTransform().Find("Bag Cover"), nullptr);
    EXPECT_NE(b->GetTransform().Find("Bag Cover"), nullptr);
    At(0.9);
    EXPECT_EQ(a->GetTransform().Position(), (Engine::Vector3{-2.0f, 0.0f, 0.0f}));
    At(1.35);
    EXPECT_EQ(finished, 1);
}

TEST_F(EndLevelAnimationTest, AnItemInsideTwoBagsGoesWithTheLaterOne) {
    Gameplay::Bag* a = MakeBag({0.0f, 0.0f, 0.0f});
    Gameplay::Bag* b = MakeBag({0.5f, 0.0f, 0.0f});
    Gameplay::WorldItem* item = MakeItem({0.3f, 0.0f, 0.0f});
    Frames(1);
    // Bag a is the last used and already first, so the order stays a, b. The item at x 0.3 lies
    // within both bags, and the later one in that order gets it.
    Play(1, {a, b}, {item}, a);
    EXPECT_EQ(item->GetTransform().Parent(), &b->GetTransform());
}

TEST_F(EndLevelAnimationTest, TheLastLevelOfAWorldStampsThePassportAndFliesToTheNext) {
    // Levels 3 and 5 each close their world. After level 3 the right page shows the next world;
    // after level 5 there is none, so it shows the question mark and the labels stay away, yet the
    // rocket still flies.
    const struct {
        const char* name;
        int level;
        const char* rightPage;
        const char* labels;  // null: never shown
        const char* vehicle;
    } cases[] = {
        {"a world with one after it", 3, "Sprites/mono1.svg", "world_b", "Rocket"},
        {"the last world", 5, "Sprites/question_mono.svg", nullptr, "Rocket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished = 0;
        Gameplay::Bag* bag = MakeBag({0.0f, 0.0f, 0.0f});
        Frames(1);
        Play(c.level, {bag}, {});
        At(2.2);
        EXPECT_TRUE(BarShown());
        Continue();
        At(1.2);
        EXPECT_FALSE(PassportShown());
        // An ordinary level finishes about 1.3 s after the continue. Here the passport takes over
        // at that point, so the callback must not have run.
        At(1.35);  // the bag is gone: the passport comes
        EXPECT_TRUE(PassportShown());
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(Get<Engine::Image>("Canvas/Passport/Panel/Right")->Sprite.Path(), c.rightPage);
        bool labelsSeen = false;
        bool vehicleSeen = false;
        bool airplaneSeen = false;
        // Labels and vehicle are up for only part of the time, so every frame is looked at. The 20
        // s limit keeps a sequence that never finishes from hanging the test.
        while (finished == 0 && Engine::Time::GameTimeDouble() - start < 20.0) {
            Frames(1);
            labelsSeen = labelsSeen || LabelsShown();
            vehicleSeen = vehicleSeen || Flying(c.vehicle);
            airplaneSeen = airplaneSeen || Flying("Airplane");
            if (LabelsShown()) {
                EXPECT_EQ(Get<Engine::Text>("Canvas/Labels/Root/Place")->GetText(), c.labels);
            }
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(labelsSeen, c.labels != nullptr);
        EXPECT_TRUE(vehicleSeen);
        EXPECT_FALSE(airplaneSeen);
        EXPECT_FALSE(PassportShown());
        EXPECT_FALSE(Flying(c.vehicle));
        // A few more frames let the bar finish shrinking before it is checked.
        Frames(10);
        EXPECT_FALSE(BarShown());
    }
}

TEST_F(EndLevelAnimationTest, ALevelOfNoWorldShowsNoBarAndIsNeverTheLastOfOne) {
    Gameplay::Bag* bag = MakeBag({0.0f, 0.0f, 0.0f});
    Frames(1);
    // No world contains level 42, so there is no progress to show, and the sequence ends right
    // after the bag has left.
    Play(42, {bag}, {});
    At(2.5);
    EXPECT_FALSE(BarShown());
    Continue();
    At(1.4);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(PassportShown());
}

// A restart or a leave calls HideAll: whatever stage the sequence is in, nothing of it may
// run later over the new play.
TEST_F(EndLevelAnimationTest, HideAllCancelsTheSequenceAtEveryStage) {
    // In each row one of the two times is negative and unused. A row either stops before the
    // continue, or continues at 2.2 s and stops the given time after that.
    const struct {
        const char* name;
        double beforeContinue;  // seconds after the hand-over; negative: continue first
        double afterContinue;
    } stages[] = {
        {"wiggling", 1.0, -1.0},          {"waiting for the continue", 3.0, -1.0},
        {"bags closing", -1.0, 0.5},      {"passport", -1.0, 2.5},
        {"labels and flight", -1.0, 6.0}, {"flight fading out", -1.0, 9.4},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        finished = 0;
        Gameplay::Bag* bag = MakeBag({0.0f, 0.0f, 0.0f});
        // The sequence destroys the bag about 1.3 s after the continue, so the later stages reach
        // HideAll without one. The reference tells whether there is still a bag to clear.
        const Engine::Ref<Gameplay::Bag> bagRef = bag;
        Frames(1);
        Play(3, {bag}, {});
        if (stage.beforeContinue >= 0.0) {
            At(stage.beforeContinue);
        } else {
            At(2.2);
            Continue();
            At(stage.afterContinue);
        }
        sequence->HideAll();
        if (bagRef) {
            Engine::Destroy(bagRef->GetGameObject());  // the restart clears the board
        }
        play->Continue();  // a continue of the new play must not wake the old sequence
        // Leaves time for parts that shrink or fade when hidden before they are checked.
        Seconds(0.6);
        EXPECT_FALSE(PassportShown());
        EXPECT_FALSE(LabelsShown());
        EXPECT_FALSE(Flying("Airplane"));
        EXPECT_FALSE(Flying("Rocket"));
        EXPECT_FALSE(BarShown());
        EXPECT_EQ(Caption().LocalScale(), Engine::Vector3{});
        // Longer than what is left of the sequence at any of the stages, so a step that was not
        // cancelled would have run by now.
        Seconds(15.0);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(PassportShown());
        EXPECT_FALSE(LabelsShown());
        EXPECT_FALSE(Flying("Rocket"));
    }
}

TEST_F(EndLevelAnimationTest, HideAllWithNothingShownIsHarmless) {
    Engine::LogCapture log;
    sequence->HideAll();
    // The second call checks that hiding can be repeated; neither call may log anything.
    sequence->HideAll();
    Seconds(1.0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(PassportShown());
    EXPECT_FALSE(BarShown());
}

}  // namespace
