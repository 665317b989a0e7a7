/*
 * Checks that a skeleton read from JSON is posed, animated, validated and drawn correctly.
 * MakePlayer writes the JSON to a content file, loads it as a record and hands it to a player
 * component; tests then move time with Advance for exact moments or with Frames for the real
 * update. Poses are read back as bone positions, mostly of the small skeleton defined here, whose
 * numbers are easy to work out by hand. The last test checks the vehicle files that ship with the
 * game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/media/skeleton/SkeletonAnimation.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using Engine::SkeletonAnimation;
using Engine::SkeletonData;

constexpr float Step = 1.0f / 60.0f;

// A root with an arm turned a quarter about it and a hand at the arm's end; a green square on
// the hand. "wave" moves the root and turns the arm; "fade" fades the square out.
const char* const TwoBoneSkeleton = R"({
  "type": "Skeleton",
  "Bones": [
    {"Name": "root", "Position": [0, 0]},
    {"Name": "arm", "Parent": "root", "Rotation": 90, "Position": [100, 0]},
    {"Name": "hand", "Parent": "arm", "Position": [50, 0], "Scale": [2, 2]}
  ],
  "Slots": [
    {"Name": "square", "Bone": "hand", "Sprite": "Sprites/green.svg", "Scale": [0.5, 0.5]}
  ],
  "Animations": [
    {"Name": "wave", "Duration": 1.0, "Bones": [
      {"Bone": "root", "Translate": [{"Time": 0, "Value": [0, 0]}, {"Time": 1, "Value": [200, 0]}]},
      {"Bone": "arm", "Rotate": [{"Time": 0, "Value": 0, "Ease": "InOutQuad"},
                                 {"Time": 0.5, "Value": -90}]}
    ]},
    {"Name": "fade", "Duration": 0.5, "Slots": [
      {"Slot": "square", "Color": [{"Time": 0, "Value": "#FFFFFFFF"}, {"Time": 0.5, "Value": "#FFFFFF00"}]}
    ]}
  ]
})";

class SkeletonTest : public Testing::RenderFixture {
protected:
    // Replaces a content file and forgets the cached records. Tests reuse one path with different
    // text, so a cached record could otherwise hide the new file.
    static void WriteContent(const std::string& path, const std::string& text) {
        const auto file = ContentFolder() / path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before anything loads it.
        std::ofstream(file) << text;
        Engine::Records::ClearCache();
    }

    // The player on a canvas, its object at canvas point `at`.
    SkeletonAnimation* MakePlayer(const std::string& json = TwoBoneSkeleton,
                                  Engine::Vector2 at = {300.0f, 600.0f}) {
        WriteContent("Skeletons/test.json", json);
        Engine::Canvas* canvas = MakeCanvas("Canvas");
        Engine::RectTransform* rect = MakeRect("Player", canvas->GetGameObject(), at, {0, 0});
        auto* player = rect->GetGameObject()->AddComponent<SkeletonAnimation>();
        std::string error;
        // The reference is filled in by hand, with both the path and the loaded record, because no
        // scene loader does it here.
        player->SkeletonFile.Path = "Skeletons/test.json";
        player->SkeletonFile.Record =
            Engine::Records::Load<SkeletonData>("Skeletons/test.json", error);
        // This holds for the broken skeletons too: their JSON loads as a record, and they are
        // refused later, when the player is asked for its skeleton.
        EXPECT_TRUE(player->SkeletonFile) << error;
        return player;
    }

    // Where a bone starts, relative to the player's object and not to the canvas. The skeleton
    // must be valid and the bone must exist, since neither pointer is checked.
    static Engine::Vector2 BoneOrigin(SkeletonAnimation* player, const std::string& bone) {
        const auto* b = player->GetSkeleton()->FindBone(bone);
        return {b->World.X, b->World.Y};
    }
};

TEST_F(SkeletonTest, BonesComposeDownTheTree) {
    SkeletonAnimation* player = MakePlayer();
    ASSERT_NE(player->GetSkeleton(), nullptr);
    // The arm turned a quarter: the hand's 50 along the arm points straight up.
    const Engine::Vector2 hand = BoneOrigin(player, "hand");
    // The arm starts at 100 to the right, and 50 along it points up after the quarter turn, giving
    // (100, 50). The hand's own scale does not move its origin.
    EXPECT_NEAR(hand.x, 100.0f, 1e-3f);
    EXPECT_NEAR(hand.y, 50.0f, 1e-3f);
}

TEST_F(SkeletonTest, KeysInterpolateWithTheEarlierKeysEasing) {
    SkeletonAnimation* player = MakePlayer();
    ASSERT_TRUE(player->SetAnimation(0, "wave", false));
    player->Advance(0.25f);
    // Translation is linear: a quarter of the way; rotation eases in and out: at half its
    // span InOutQuad is exactly half, so the arm has turned by 45 of its 90 back.
    EXPECT_NEAR(BoneOrigin(player, "root").x, 50.0f, 1e-3f);
    // Animation values are added to the setup pose: the arm is set up at 90 and the key ends at
    // -90, so the turn runs from 90 down to 0.
    EXPECT_NEAR(player->GetSkeleton()->FindBone("arm")->Rotation, 45.0f, 1e-3f);
    player->Advance(0.125f);  // 0.375 s: three quarters of the turn's span
    // InOutQuad at 0.75 is 0.875, so the arm should stand at 90 - 78.75 = 11.25 degrees. Linear
    // easing would give 22.5.
    const float eased = Engine::Easing::Evaluate(Engine::Ease::InOutQuad, 0.75f);
    EXPECT_NEAR(player->GetSkeleton()->FindBone("arm")->Rotation, 90.0f - 90.0f * eased, 1e-3f);
    player->Advance(0.25f);  // past the last rotation key: held
    EXPECT_NEAR(player->GetSkeleton()->FindBone("arm")->Rotation, 0.0f, 1e-3f);
    const Engine::Vector2 hand = BoneOrigin(player, "hand");
    EXPECT_NEAR(hand.y, 0.0f, 1e-3f) << "the arm lies flat: the hand is beside it";
}

TEST_F(SkeletonTest, PlayingOnceCompletesOnceAndHoldsTheLastPose) {
    SkeletonAnimation* player = MakePlayer();
    std::vector<std::pair<int, std::string>> completions;
    player->OnComplete.Add(
        [&](int track, const std::string& name) { completions.emplace_back(track, name); });
    ASSERT_TRUE(player->SetAnimation(0, "wave", false));
    // 59 frames are 0.983 s, just short of the end. Two more reach 1.017 s, so rounding in the
    // frame time cannot decide the result.
    Frames(59);
    EXPECT_TRUE(completions.empty());
    Frames(2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], (std::pair<int, std::string>{0, "wave"}));
    Frames(60);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_NEAR(BoneOrigin(player, "root").x, 200.0f, 1e-3f);
    // Time stops at the duration and does not run on, so exact equality holds even a second after
    // the end.
    EXPECT_EQ(player->TrackTime(0), 1.0f);
}

TEST_F(SkeletonTest, LoopingCompletesOnEveryPass) {
    SkeletonAnimation* player = MakePlayer();
    int completions = 0;
    player->OnComplete.Add([&](int, const std::string&) { ++completions; });
    ASSERT_TRUE(player->SetAnimation(0, "fade", true));
    for (int i = 0; i < 95; ++i) {
        player->Advance(Step);  // 1.58 s: three passes of 0.5 s
    }
    EXPECT_EQ(completions, 3);
    // The time left over after a pass carries into the next one: 95 steps are 1.583 s, less three
    // passes of 0.5 s leaves 0.083 s.
    EXPECT_NEAR(player->TrackTime(0), 95 * Step - 1.5f, 1e-4f);
}

TEST_F(SkeletonTest, ClearingKeepsThePoseAndSetupPoseResetsIt) {
    SkeletonAnimation* player = MakePlayer();
    bool reset = false;
    ASSERT_TRUE(player->SetAnimation(0, "wave", false));
    // Uses a second track, so that both animations shape the pose at once: one moves bones, the
    // other changes a slot's colour.
    player->SetAnimation(1, "fade", false);
    player->Advance(0.6f);
    player->ClearTracks();  // nothing plays now: the pose holds
    Frames(10);
    // 0.6 of the way to 200 is 120. The fade lasts 0.5 s, so it is already over and its last alpha
    // of 0 is held.
    EXPECT_NEAR(BoneOrigin(player, "root").x, 120.0f, 1e-3f);
    EXPECT_NEAR(player->GetSkeleton()->SlotColors()[0].a, 0.0f, 1e-5f);
    player->SetToSetupPose();
    EXPECT_NEAR(BoneOrigin(player, "root").x, 0.0f, 1e-6f);
    EXPECT_EQ(player->GetSkeleton()->FindBone("arm")->Rotation, 90.0f);
    EXPECT_EQ(player->GetSkeleton()->SlotColors()[0].a, 1.0f);

    // The flight's ending: on completion clear the tracks and go back to the setup pose.
    player->OnComplete.Add([&](int, const std::string&) {
        // The listener runs after the final pose is applied, so it sees the end of the movement
        // and not the previous step.
        EXPECT_NEAR(BoneOrigin(player, "root").x, 200.0f, 1e-3f) << "the last pose is in place";
        // This changes the tracks from inside Advance, which must cope with a track vanishing
        // while it reports its completion.
        player->ClearTracks();
        player->SetToSetupPose();
        reset = true;
    });
    ASSERT_TRUE(player->SetAnimation(0, "wave", false));
    player->Advance(1.0f);
    EXPECT_TRUE(reset);
    EXPECT_EQ(player->Current(0), nullptr);
    // The hand is back at its setup height, so Advance has not written the last pose again after
    // the listener reset it.
    EXPECT_NEAR(BoneOrigin(player, "hand").y, 50.0f, 1e-3f);
}

TEST_F(SkeletonTest, UnknownAnimationsAndTracksAreRefused) {
    SkeletonAnimation* player = MakePlayer();
    Engine::LogCapture log;
    EXPECT_FALSE(player->SetAnimation(0, "jump", false));
    // The animation exists here, so the negative track alone causes the refusal.
    EXPECT_FALSE(player->SetAnimation(-1, "wave", false));
    EXPECT_EQ(player->Current(0), nullptr);
    // One log entry for each refused call.
    EXPECT_EQ(log.Entries().size(), 2u);
}

// In each case one rule is broken and the rest is kept. For instance, "parent listed later" would
// form a proper tree, but b names a parent that comes after it in the list.
TEST_F(SkeletonTest, BrokenSkeletonsAreReportedAndNotShown) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"no bones", R"({"type": "Skeleton", "Bones": []})"},
        {"two roots", R"({"type": "Skeleton", "Bones": [{"Name": "a"}, {"Name": "b"}]})"},
        {"parent listed later",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}, {"Name": "b", "Parent": "c"},
             {"Name": "c", "Parent": "a"}]})"},
        {"slot on no bone",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}], "Slots": [{"Name": "s", "Bone": "x"}]})"},
        {"keys out of order",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}], "Animations": [{"Name": "m",
             "Duration": 1, "Bones": [{"Bone": "a", "Rotate": [{"Time": 0.5}, {"Time": 0.2}]}]}]})"},
        {"key past the end",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}], "Animations": [{"Name": "m",
             "Duration": 1, "Bones": [{"Bone": "a", "Rotate": [{"Time": 1.5}]}]}]})"},
        {"no duration",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}], "Animations": [{"Name": "m"}]})"},
        {"timeline on no slot",
         R"({"type": "Skeleton", "Bones": [{"Name": "a"}], "Animations": [{"Name": "m",
             "Duration": 1, "Slots": [{"Slot": "s"}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Scene::Active().Clear();
        // Capturing begins before the player is made, so an error raised at any point from loading
        // to drawing is counted.
        Engine::LogCapture log;
        SkeletonAnimation* player = MakePlayer(c.json);
        EXPECT_EQ(player->GetSkeleton(), nullptr);
        // Asked twice on purpose: the failure must be remembered, as a second attempt to build the
        // skeleton would log a second error.
        EXPECT_EQ(player->GetSkeleton(), nullptr);
        Frames(1);
        RenderFrame();
        EXPECT_EQ(log.Entries().size(), 1u) << "one error, not one per frame";
    }
}

TEST_F(SkeletonTest, DrawsEachSlotOnItsBoneTintedAsAWhole) {
    // The hand (scale 2) carries the square at half scale: 100 px on screen, centred 50 px
    // above the arm's root, which sits 100 px right of the player's object.
    SkeletonAnimation* player = MakePlayer();
    Engine::SurfacePtr frame = RenderFrame();
    ASSERT_TRUE(frame);
    // The player stands at (300, 600) and the hand at (100, 50) from it, so the square is centred
    // on (400, 650) and covers 350 to 450 by 600 to 700. The next two points lie just inside its
    // corner and just outside its right edge.
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 400, 650), {0, 1, 0, 1}));
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 445, 695), {0, 1, 0, 1}));
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 456, 650), {0, 0, 0, 1}));

    player->SetTint({1, 1, 1, 0.5f});
    frame = RenderFrame();
    // Half alpha over the black background leaves half the green. The tolerance allows for
    // rounding in the blend.
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 400, 650), {0, 0.5f, 0, 1}, 4.0f / 255));
    player->SetTint({1, 1, 1, 0});
    frame = RenderFrame();
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 400, 650), {0, 0, 0, 1}));
    EXPECT_EQ(player->Tint().a, 0.0f);
    player->SetToSetupPose();
    EXPECT_EQ(player->Tint().a, 0.0f) << "the tint is not part of the pose";
}

TEST_F(SkeletonTest, PlaysItsStartingAnimationWhenEnabled) {
    SkeletonAnimation* player = MakePlayer();
    player->StartingAnimation = "wave";
    player->StartingLoop = true;
    // MakePlayer returns a player that is already enabled, so the object is switched off and on
    // for the new starting animation to be noticed.
    player->GetGameObject()->SetActive(false);
    player->GetGameObject()->SetActive(true);
    ASSERT_NE(player->Current(0), nullptr);
    EXPECT_EQ(player->Current(0)->Name, "wave");
}

// Needs no drawing, so it builds on the plain engine fixture and not on the one for rendering.
class ShippedSkeletonsTest : public Testing::EngineFixture {};

TEST_F(ShippedSkeletonsTest, EachVehicleFitsTogetherAndHasBothFlights) {
    for (const char* path : {"Animations/Airplane.json", "Animations/Rocket.json"}) {
        SCOPED_TRACE(path);
        std::string error;
        const SkeletonData* data = Engine::Records::Load<SkeletonData>(path, error);
        // Ends the test when the record is missing, because the lines below dereference it.
        ASSERT_NE(data, nullptr) << error;
        // Loading alone does not prove that bones, slots and timelines fit together, as the broken
        // skeletons above show, so validation is called separately.
        EXPECT_TRUE(data->Validate(error)) << error;
        for (const char* name : {"animation", "walizka"}) {
            EXPECT_NE(data->FindAnimation(name), nullptr) << name;
        }
        for (const auto& slot : data->Slots) {
            // A slot whose sprite is missing passes the lookups above but would have no picture to
            // draw, so each one is checked by name.
            EXPECT_TRUE(slot.Sprite) << slot.Name;
        }
    }
}

}  // namespace
