/*
 * Exercises four presentation components of one canvas: the world progress bar, the passport, the
 * next-destination labels and the vehicle flight. The tests fetch components by scene path, start
 * or stop them, then advance game time with Seconds or Frames and check what is visible. Time
 * accumulates within a test, so inserting or changing one wait shifts the later samples. Callbacks
 * write into captured locals, where a negative time means "not called yet". Sample times are often
 * placed just before and just after a change, which pins down when it happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/presentation/AirplaneAnimation.h"
#include "gameplay/presentation/NextDestinationLabels.h"
#include "gameplay/presentation/PassportAnimation.h"
#include "gameplay/presentation/WorldProgressBar.h"
#include "platform/tween/Tweens.h"
#include "tests/gameplay/presentation/PresentationFixture.h"

namespace {

using Gameplay::Animations::AirplaneAnimation;
using Gameplay::Animations::AirplaneSkins;
using Gameplay::Animations::PassportAnimation;
using Gameplay::UI::NextDestinationLabels;
using Gameplay::UI::WorldProgressBar;

class DestinationProgressTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Frames(1);  // everything started
    }
    // Matches on the WorldIndex field, not on the position in the list. An index no world has
    // gives null, and SetWorldsData and Show accept null with a meaning of its own, so a wrong
    // index would change what a test exercises instead of failing here.
    const Gameplay::Levels::World* World(int index) {
        for (const auto* world : Get<Gameplay::Levels::LevelsManager>("Levels")->Worlds()) {
            if (world->WorldIndex == index) {
                return world;
            }
        }
        return nullptr;
    }
};

// ---- World progress bar ----

TEST_F(DestinationProgressTest, TheBarFillsTheWorldsShareAndPunchesTheIconOnlyAtTheEnd) {
    // The fill uses only 0.85 of the image for the whole world, so progress is multiplied by 0.85:
    // 0.25 becomes 0.2125, 0.75 becomes 0.6375 and 1.0 becomes 0.85. Levels 0 and 3 both resolve
    // to the same world, hence the one icon path checked for both cases.
    const struct {
        const char* name;
        float from, to;
        int level;
        float fillFrom, fillTo;
        bool punch;
    } cases[] = {
        {"first of four", 0.0f, 0.25f, 0, 0.0f, 0.2125f, false},
        {"last of four", 0.75f, 1.0f, 3, 0.6375f, 0.85f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bar = Get<WorldProgressBar>("Canvas/ProgressBar");
        auto* fill = Get<Engine::Image>("Canvas/ProgressBar/Root/Fill");
        auto* icon = Get<Engine::Image>("Canvas/ProgressBar/Root/Icon");
        double finishedAt = -1.0;
        // Taken before Show, so the time stored by the callback counts from the call itself.
        const double start = Engine::Time::GameTimeDouble();
        bar->Show(c.from, c.to, c.level,
                  [&] { finishedAt = Engine::Time::GameTimeDouble() - start; });
        EXPECT_TRUE(bar->Visible());
        // No frame has run since Show, so these checks cover the state it sets up directly: the
        // fill at its starting value, the root at zero scale and the icon active.
        EXPECT_NEAR(fill->FillAmount, c.fillFrom, 1e-6f);
        EXPECT_EQ(Object("Canvas/ProgressBar/Root")->GetTransform().LocalScale(),
                  Engine::Vector3{});
        EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
        EXPECT_EQ(icon->Sprite.Path(), "Sprites/icon0.svg");
        EXPECT_EQ(icon->Rect().SizeDelta(), (Engine::Vector2{120, 80})) << "at its native size";

        Seconds(0.5);  // bounced in
        EXPECT_EQ(Object("Canvas/ProgressBar/Root")->GetTransform().LocalScale(),
                  Engine::Vector3::One());
        Seconds(0.5);  // waited
        EXPECT_NEAR(fill->FillAmount, c.fillFrom, 1e-3f);
        bool punched = false;
        // The punch is brief and ends back at scale one, so it can be caught only by looking after
        // each frame. The limit of 3.0 s ends the loop if the callback never comes; finishedAt
        // then stays at -1 and the timing check below fails.
        while (finishedAt < 0.0 && Engine::Time::GameTimeDouble() - start < 3.0) {
            Frames(1);
            punched = punched || icon->GetTransform().LocalScale() != Engine::Vector3::One();
        }
        EXPECT_NEAR(fill->FillAmount, c.fillTo, 1e-5f);
        EXPECT_EQ(punched, c.punch);
        // The punch delays completion by 0.4 s, from about 1.5 s to about 1.9 s. The tolerance
        // leaves room for the callback landing on a frame boundary.
        EXPECT_NEAR(finishedAt, c.punch ? 1.9 : 1.5, 0.04);
        EXPECT_EQ(icon->GetTransform().LocalScale(), Engine::Vector3::One());

        // Both cases share one bar, so it has to be hidden completely before the next Show.
        bar->Hide();
        Seconds(0.11);
        EXPECT_FALSE(bar->Visible());
    }
}

TEST_F(DestinationProgressTest, ALevelOfNoWorldIsReportedAndTheBarStillFills) {
    auto* bar = Get<WorldProgressBar>("Canvas/ProgressBar");
    Engine::LogCapture log;
    bool finished = false;
    bar->Show(0.0f, 0.5f, 42, [&] { finished = true; });
    // Checked before a frame runs, so the error has to come out of Show itself.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Couldn't find world that level with index of 42 belongs to."));
    EXPECT_FALSE(Object("Canvas/ProgressBar/Root/Icon")->ActiveSelf()) << "kept as it was";
    // Just past the 1.5 s that a fill without a punch takes.
    Seconds(1.6);
    EXPECT_TRUE(finished);
    // Half of the 0.85 range, 0.5 * 0.85 = 0.425: the missing world costs the icon but not the
    // fill.
    EXPECT_NEAR(Get<Engine::Image>("Canvas/ProgressBar/Root/Fill")->FillAmount, 0.425f, 1e-5f);
}

TEST_F(DestinationProgressTest, HidingABarThatIsNotShownDoesNothing) {
    auto* bar = Get<WorldProgressBar>("Canvas/ProgressBar");
    EXPECT_FALSE(bar->Visible());
    bar->Hide();
    Seconds(0.2);
    EXPECT_FALSE(bar->Visible());
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

// ---- Passport ----

TEST_F(DestinationProgressTest, ThePassportStampsTheNextWorldsStickerOnTheRightPage) {
    auto* passport = Get<PassportAnimation>("Canvas/Passport");
    auto* panel = Get<Engine::RectTransform>("Canvas/Passport/Panel");
    auto* left = Get<Engine::Image>("Canvas/Passport/Panel/Left");
    auto* right = Get<Engine::Image>("Canvas/Passport/Panel/Right");
    auto* overlay = Get<Engine::Image>("Canvas/Passport/Panel/Sticker");
    EXPECT_FALSE(passport->Visible());

    // The left page shows the first world in colour, and the right page the second world in
    // monochrome. The overlay holds the coloured version of that same right-hand sticker, so
    // fading it in over the page colours the stamp.
    passport->SetWorldsData(World(0), World(1));
    EXPECT_EQ(left->Sprite.Path(), "Sprites/colour0.svg");
    EXPECT_EQ(right->Sprite.Path(), "Sprites/mono1.svg");
    EXPECT_EQ(overlay->Sprite.Path(), "Sprites/colour1.svg");

    double applied = -1.0;
    double finished = -1.0;
    const double start = Engine::Time::GameTimeDouble();
    auto now = [&] { return Engine::Time::GameTimeDouble() - start; };
    // The order of the callbacks is easy to mix up: the first runs when the whole show is over,
    // the second earlier, when the colours are in.
    passport->Show([&] { finished = now(); }, [&] { applied = now(); });
    EXPECT_TRUE(passport->Visible());
    // The panel starts 2500 units above its resting place and slides down to zero.
    EXPECT_EQ(panel->AnchoredPosition(), (Engine::Vector2{0, 2500}));
    // The sticker stays disabled while it waits at ten times its size; otherwise it would cover
    // the page before the stamp falls.
    EXPECT_FALSE(right->Enabled());
    EXPECT_EQ(overlay->Color.a, 0.0f);
    EXPECT_EQ(overlay->Rect().AnchoredPosition(), (Engine::Vector2{200, 0}));
    EXPECT_EQ(right->Rect().SizeDelta(), (Engine::Vector2{120, 80}));

    Seconds(0.31);  // slid in; the stamp waits high above the page
    EXPECT_EQ(panel->AnchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(right->GetTransform().LocalScale(), (Engine::Vector3{10, 10, 10}));
    EXPECT_FALSE(right->Enabled());
    Seconds(0.52);  // 0.83 s: falling, and shown from the moment it started to
    EXPECT_TRUE(right->Enabled());
    EXPECT_LT(right->GetTransform().LocalScale().x, 10.0f);
    // The sound belongs to the landing and not to the start of the fall, so it must still be
    // silent here.
    EXPECT_EQ(CountPlayed(StampSound), 0u);
    Seconds(0.15);  // 0.98 s: landed with a thump
    EXPECT_EQ(right->GetTransform().LocalScale(), (Engine::Vector3{0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(CountPlayed(StampSound), 1u);
    EXPECT_EQ(overlay->Color.a, 0.0f);
    Seconds(1.2);  // 2.18 s: the colours are in
    EXPECT_EQ(overlay->Color.a, 1.0f);
    EXPECT_NEAR(applied, 2.1, 0.04);
    // Still the initial -1: the colours being applied does not mean the show is finished.
    EXPECT_LT(finished, 0.0);
    // The waits add up to 0.31 + 0.52 + 0.15 + 1.2 + 1.2 = 3.38 s, which is past the finish at
    // about 3.2 s.
    Seconds(1.2);
    EXPECT_NEAR(finished, 3.2, 0.04);
    EXPECT_NEAR(panel->GetTransform().LocalEulerZ(), 0.0f, 1e-3f);

    bool hidden = false;
    passport->Hide([&] { hidden = true; });
    // Together with the next wait this brackets the hide between 0.45 s and 0.55 s; its callback
    // must not run before the end.
    Seconds(0.45);
    EXPECT_FALSE(hidden);
    Seconds(0.1);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(passport->Visible());
    EXPECT_EQ(right->GetTransform().LocalScale(), (Engine::Vector3{0.9f, 0.9f, 0.9f}))
        << "the stamp stays down until the next show";
}

TEST_F(DestinationProgressTest, WithoutANextWorldThePageGetsTheQuestionMark) {
    auto* passport = Get<PassportAnimation>("Canvas/Passport");
    // A null next world is valid input. The right page and the overlay both switch to the question
    // mark, in its plain and filled versions, while the left page still shows the given world.
    passport->SetWorldsData(World(1), nullptr);
    EXPECT_EQ(Get<Engine::Image>("Canvas/Passport/Panel/Left")->Sprite.Path(),
              "Sprites/colour1.svg");
    EXPECT_EQ(Get<Engine::Image>("Canvas/Passport/Panel/Right")->Sprite.Path(),
              "Sprites/question_mono.svg");
    EXPECT_EQ(Get<Engine::Image>("Canvas/Passport/Panel/Sticker")->Sprite.Path(),
              "Sprites/question_fill.svg");
}

TEST_F(DestinationProgressTest, HidingAPassportThatIsNotShownCallsNothingBack) {
    auto* passport = Get<PassportAnimation>("Canvas/Passport");
    bool called = false;
    // The callback is dropped, not called at once, so code that waits for it has to know that the
    // passport was shown.
    passport->Hide([&] { called = true; });
    Seconds(1.0);
    EXPECT_FALSE(called);
}

TEST_F(DestinationProgressTest, StoppedPassportAnimationsNeverComplete) {
    auto* passport = Get<PassportAnimation>("Canvas/Passport");
    passport->SetWorldsData(World(0), World(1));
    bool applied = false;
    bool finished = false;
    passport->Show([&] { finished = true; }, [&] { applied = true; });
    // At 1.0 s the stamp has landed but neither callback is due; they would come at about 2.1 s
    // and 3.2 s. The 4.0 s after the stop run past both.
    Seconds(1.0);
    passport->StopAnimations();
    Seconds(4.0);
    EXPECT_FALSE(applied);
    EXPECT_FALSE(finished);
}

// ---- Next-destination labels ----

TEST_F(DestinationProgressTest, LabelsPopInOneAfterTheOtherAndHideAfterTheirTime) {
    auto* labels = Get<NextDestinationLabels>("Canvas/Labels");
    EXPECT_FALSE(labels->Visible());
    Engine::Transform& first = Object("Canvas/Labels/Root/Title")->GetTransform();
    Engine::Transform& last = Object("Canvas/Labels/Root/World")->GetTransform();
    // The second argument is the time from the call to the start of the pop-out, not to the moment
    // the labels are gone.
    labels->Show(World(1), 2.0f);
    EXPECT_TRUE(labels->Visible());
    EXPECT_EQ(Get<Engine::Text>("Canvas/Labels/Root/Place")->GetText(), "world_b")
        << "the key stands in for its text when no table has it";
    EXPECT_EQ(Get<Engine::Text>("Canvas/Labels/Root/World")->GetText(), "");
    // Falls just before the third label's delay of 0.3 s ends, while the first is already growing.
    // The next 0.05 s step crosses that delay.
    Seconds(0.29);
    EXPECT_GT(first.LocalScale().x, 0.0f);
    EXPECT_EQ(last.LocalScale(), Engine::Vector3{}) << "the third waits 0.3 s";
    Seconds(0.05);
    EXPECT_NE(last.LocalScale(), Engine::Vector3{});
    Seconds(1.7);  // 2.04 s: the pop-out has begun
    EXPECT_TRUE(labels->Visible());
    // Visible stays true through the whole pop-out, so the labels count as shown for longer than
    // the time passed to Show.
    Seconds(0.68);  // 2.72 s
    EXPECT_TRUE(labels->Visible());
    Seconds(0.05);  // 2.77 s: 0.75 s after the pop-out began
    EXPECT_FALSE(labels->Visible());
}

TEST_F(DestinationProgressTest, ShowingTheLabelsAgainStartsThemFromTheBeginning) {
    auto* labels = Get<NextDestinationLabels>("Canvas/Labels");
    labels->Show(World(1), 1.0f);
    Seconds(0.9);
    // Comes 0.1 s before the first show would start its pop-out. The new show has to cancel that
    // and put the scale back to zero.
    labels->Show(World(0), 1.0f);
    EXPECT_EQ(Object("Canvas/Labels/Root/Title")->GetTransform().LocalScale(), Engine::Vector3{});
    EXPECT_EQ(Get<Engine::Text>("Canvas/Labels/Root/Place")->GetText(), "world_a");
    // Now 2.4 s after the first show, which alone would have been gone by about 1.8 s. The second
    // one started at 0.9 s and is due to vanish at about 2.7 s, so the labels must still be there.
    Seconds(1.5);
    EXPECT_TRUE(labels->Visible()) << "the first show's end does not hide the second";
    Seconds(0.3);
    EXPECT_FALSE(labels->Visible());

    labels->Show(World(0), 1.0f);
    // A null world hides labels that are already up at once, without a pop-out, and the earlier
    // show must not bring them back.
    labels->Show(nullptr, 1.0f);
    EXPECT_FALSE(labels->Visible());
    Seconds(2.0);
    EXPECT_FALSE(labels->Visible());
}

// ---- Vehicle flight ----

TEST_F(DestinationProgressTest, TheVehicleFadesInFliesOnceFadesOutAndRests) {
    const struct {
        const char* name;
        AirplaneSkins skin;
        bool lastLevel;
        const char* player;
        const char* animation;
    } cases[] = {
        {"airplane, last level", AirplaneSkins::Airplane, true, "Canvas/Flight/Airplane",
         "animation"},
        {"rocket, other level", AirplaneSkins::Rocket, false, "Canvas/Flight/Rocket", "walizka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* flight = Get<AirplaneAnimation>("Canvas/Flight");
        auto* player = Get<Engine::SkeletonAnimation>(c.player);
        EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
        int completed = 0;
        flight->Show(
            c.skin, [&] { ++completed; }, c.lastLevel);
        EXPECT_TRUE(player->GetGameObject()->ActiveSelf());
        // Asserts instead of expecting, because the following lines dereference the current track.
        ASSERT_NE(player->Current(0), nullptr);
        EXPECT_EQ(player->Current(0)->Name, c.animation);
        // Has to be read while the animation plays: the track is null again once the flight has
        // ended.
        const float duration = player->Current(0)->Duration;
        EXPECT_EQ(player->Tint().a, 0.0f);
        // Halfway through a fade of about 0.3 s, hence an alpha near 0.5.
        Seconds(0.15);
        EXPECT_NEAR(player->Tint().a, 0.5f, 0.07f);
        Seconds(0.25);
        EXPECT_EQ(player->Tint().a, 1.0f);
        // 0.4 s have already been spent, so this wait ends 0.15 s after the animation. For a 5 s
        // flight it would be 4.75 s, reaching 5.15 s.
        Seconds(duration - 0.4 + 0.15);  // the flight is over, fading out
        EXPECT_EQ(completed, 0);
        EXPECT_NEAR(player->Tint().a, 0.5f, 0.1f);
        // Completion belongs to the end of the fade-out and not to the end of the animation, so
        // the callback comes only now.
        Seconds(0.25);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
        EXPECT_EQ(player->Current(0), nullptr);
        const auto* root = player->GetSkeleton()->Bones().data();
        // Compares a bone with the pose in the skeleton's data, so a pose left over from the
        // flight would be noticed.
        EXPECT_EQ(root[1].Position, player->GetSkeleton()->Data().Bones[1].Position)
            << "back in the setup pose";
        // A further second shows that the callback does not repeat.
        Seconds(1.0);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(DestinationProgressTest, ASkinWithoutAVehicleIsReportedAndCompletesAtOnce) {
    Engine::LogCapture log;
    int completed = 0;
    // The cast makes a value that matches no vehicle. The callback runs inside Show, before any
    // frame, so a caller waiting for the flight is not left hanging.
    Get<AirplaneAnimation>("Canvas/Flight")
        ->Show(
            static_cast<AirplaneSkins>(7), [&] { ++completed; }, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not supported animation"));
    EXPECT_EQ(completed, 1);
}

TEST_F(DestinationProgressTest, AStoppedFlightNeverCompletes) {
    auto* flight = Get<AirplaneAnimation>("Canvas/Flight");
    auto* player = Get<Engine::SkeletonAnimation>("Canvas/Flight/Airplane");
    int completed = 0;
    flight->Show(
        AirplaneSkins::Airplane, [&] { ++completed; }, true);
    Seconds(1.0);
    flight->Stop();
    // Stop takes the vehicle away at once, without the fade-out.
    EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
    Seconds(6.0);
    EXPECT_EQ(completed, 0);
    // A new flight after the stop plays and completes normally, once.
    flight->Show(
        AirplaneSkins::Airplane, [&] { ++completed; }, true);
    // The same wait as after the stop. That this flight completes within it shows that the earlier
    // 6.0 s were long enough to expose a callback that survived Stop.
    Seconds(6.0);
    EXPECT_EQ(completed, 1);
}

}  // namespace
