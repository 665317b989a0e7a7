/*
 * Checks what a particle emitter emits, how its particles move and look over their life, and how
 * it is drawn. Most tests set the fields, call Play and then drive Simulate by hand in steps of a
 * sixtieth of a second, so that each count and position belongs to an exact time. The fields have
 * to be set before Play, because a burst at time zero comes out within that call. The last test
 * goes through real frames and reads the drawn pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/engine/Random.h"
#include "platform/media/particles/ParticleEmitter.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using Engine::ParticleEmitter;
using Engine::Vector2;

// One frame at 60 frames a second, so 30 steps are half a second.
constexpr float Step = 1.0f / 60.0f;

class ParticleEmitterTest : public Testing::RenderFixture {
protected:
    // An emitter on a canvas, at the canvas's bottom-left corner.
    ParticleEmitter* MakeEmitter() {
        Engine::Canvas* canvas = MakeCanvas("Canvas");
        Engine::RectTransform* rect = MakeRect("Emitter", canvas->GetGameObject(), {0, 0}, {0, 0});
        auto* emitter = rect->GetGameObject()->AddComponent<ParticleEmitter>();
        // A fixed seed makes the random picks the same on each run, so checks that rely on a good
        // mix of values cannot fail by chance. Tests about seeding replace it.
        emitter->Seed = 7;
        return emitter;
    }

    // Steps the emitter directly, without running scene frames, so the time simulated is just the
    // number of steps.
    static void Steps(ParticleEmitter* emitter, int count) {
        for (int i = 0; i < count; ++i) {
            emitter->Simulate(Step);
        }
    }
};

// One emission setup and the number of particles expected after some steps. Duration is the length
// of a cycle in seconds and rate is in particles per second.
struct BurstCase {
    const char* name;
    std::vector<Engine::ParticleBurst> bursts;
    float duration;
    bool looping;
    float rate;
    int steps;
    int expected;
};

TEST_F(ParticleEmitterTest, EmitsBurstsAndRateAtTheirTimes) {
    // The steps are chosen around the edges of a cycle. 29 steps are 0.483 s, just before the
    // burst at 0.5 s, and 30 reach it. 150 steps are 2.5 s: a looping emitter has begun cycles at
    // 0, 1 and 2 s, giving 3 * 5 = 15, while one that does not loop stays at 5.
    const BurstCase cases[] = {
        {"a burst at the start comes with Play", {{0.0f, 20}}, 1.0f, false, 0.0f, 0, 20},
        {"a later burst waits for its time", {{0.0f, 20}, {0.5f, 10}}, 1.0f, false, 0.0f, 29, 20},
        {"and comes at its time", {{0.0f, 20}, {0.5f, 10}}, 1.0f, false, 0.0f, 30, 30},
        {"one cycle only without looping", {{0.0f, 5}}, 1.0f, false, 0.0f, 150, 5},
        {"looping repeats every cycle", {{0.0f, 5}}, 1.0f, true, 0.0f, 150, 15},
        {"a rate spreads over the cycle", {}, 1.0f, false, 30.0f, 60, 30},
        {"a rate stops with the cycle", {}, 1.0f, false, 30.0f, 120, 30},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The emitter of the previous case goes away with its canvas, so each case has the scene
        // to itself.
        Engine::Scene::Active().Clear();
        ParticleEmitter* emitter = MakeEmitter();
        emitter->Bursts = c.bursts;
        emitter->Duration = c.duration;
        emitter->Looping = c.looping;
        emitter->RateOverTime = c.rate;
        // Far longer than any case runs, so no particle dies and the number alive equals the
        // number emitted.
        emitter->StartLifetime = {100.0f, 100.0f};
        emitter->Play();
        Steps(emitter, c.steps);
        EXPECT_EQ(emitter->ParticleCount(), c.expected);
    }
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 12}};
    emitter->StartLifetime = {0.5f, 1.0f};
    emitter->Play();
    // Each particle draws its own lifetime from the range, both ends included. The step counts
    // below rest on these bounds: nobody dies before 0.5 s and nobody lives past 1 s.
    for (const auto& p : emitter->Particles()) {
        EXPECT_GE(p.Lifetime, 0.5f);
        EXPECT_LE(p.Lifetime, 1.0f);
    }
    Steps(emitter, 29);  // 0.483 s: none is old enough
    EXPECT_EQ(emitter->ParticleCount(), 12);
    Steps(emitter, 32);  // 1.017 s: every one is gone
    EXPECT_EQ(emitter->ParticleCount(), 0);
    // With the particles gone and nothing more to emit, the emitter as a whole counts as finished.
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, StartSpeedAndSpreadSetEachParticlesVelocity) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 200}};
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->StartSpeed = {100.0f, 200.0f};
    emitter->Direction = 90.0f;
    emitter->Spread = 30.0f;
    emitter->Play();
    std::set<int> angles;
    for (const auto& p : emitter->Particles()) {
        // Without gravity or steps, the velocity is still the one given at the start: its length
        // is the speed and its angle the direction.
        const float speed = p.Velocity.Magnitude();
        const float angle = std::atan2(p.Velocity.y, p.Velocity.x) * Engine::Mathf::Rad2Deg;
        EXPECT_GE(speed, 100.0f - 1e-3f);
        EXPECT_LE(speed, 200.0f + 1e-3f);
        // Spread reaches to both sides of the direction, so 90 degrees with a spread of 30 covers
        // 60 to 120.
        EXPECT_GE(angle, 60.0f - 1e-3f);
        EXPECT_LE(angle, 120.0f + 1e-3f);
        angles.insert(static_cast<int>(angle));
    }
    // The angles are cut to whole degrees, which leaves about 60 possible values. More than 30
    // different ones among 200 particles show that the range is filled.
    EXPECT_GT(angles.size(), 30u) << "the spread is used, not only its ends";
}

TEST_F(ParticleEmitterTest, GravityDragAndSpinMoveEveryParticle) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 1}};
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->StartSpeed = {300.0f, 300.0f};
    emitter->Direction = 0.0f;
    emitter->Gravity = {0.0f, -600.0f};
    emitter->AngularVelocity = {90.0f, 90.0f};
    emitter->StartRotation = {10.0f, 10.0f};
    emitter->Play();
    Steps(emitter, 60);
    const auto& p = emitter->Particles().at(0);
    EXPECT_NEAR(p.Velocity.x, 300.0f, 1e-2f);
    // One second of -600 units per second squared, from a start without vertical speed, gives
    // -600.
    EXPECT_NEAR(p.Velocity.y, -600.0f, 1e-2f);
    EXPECT_NEAR(p.Position.x, 300.0f, 1e-1f);
    // The exact fall is 300. Stepping 60 times gives about 295 or 305, depending on whether
    // velocity or position is updated first, and the bounds accept either.
    EXPECT_LT(p.Position.y, -290.0f);  // about g t^2 / 2 below its start
    EXPECT_GT(p.Position.y, -310.0f);
    // 10 degrees at the start plus 90 degrees a second for one second.
    EXPECT_NEAR(p.Rotation, 100.0f, 1e-2f);

    // Clears the old particle as well, so that index 0 below is the one emitted by the next Play.
    emitter->Stop(true);
    emitter->Gravity = {};
    emitter->Drag = 0.5f;
    emitter->Play();
    Steps(emitter, 60);
    // Drag of 0.5 makes speed decay as e^(-0.5 t): after one second about 0.61 of the 300 remains,
    // between the two bounds.
    EXPECT_LT(emitter->Particles().at(0).Velocity.Magnitude(), 0.65f * 300.0f);
    EXPECT_GT(emitter->Particles().at(0).Velocity.Magnitude(), 0.55f * 300.0f);
}

TEST_F(ParticleEmitterTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleEmitter* emitter = MakeEmitter();
    // Curve times are fractions of a particle's life, not seconds. The curves are queried directly
    // here, so no particles are needed.
    emitter->SizeOverLife = {{0.0f, 0.0f}, {0.25f, 1.0f}, {1.0f, 0.5f}};
    emitter->ColorOverLife = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
    const struct {
        float age;
        float size;
        Engine::Color color;
    } cases[] = {
        {0.0f, 0.0f, {1, 1, 1, 1}},
        {0.125f, 0.5f, {1, 0.875f, 0.875f, 0.875f}},
        {0.25f, 1.0f, {1, 0.75f, 0.75f, 0.75f}},
        {1.0f, 0.5f, {1, 0, 0, 0}},
        {2.0f, 0.5f, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(emitter->SizeFactorAt(c.age), c.size, 1e-5f) << c.age;
        EXPECT_TRUE(Testing::ColorNear(emitter->ColorAt(c.age), c.color, 1e-5f)) << c.age;
    }
    emitter->SizeOverLife.clear();
    emitter->ColorOverLife.clear();
    // An empty curve changes nothing: the size factor is 1 and the colour is white.
    EXPECT_EQ(emitter->SizeFactorAt(0.7f), 1.0f);
    EXPECT_EQ(emitter->ColorAt(0.7f), Engine::Color::White());
}

TEST_F(ParticleEmitterTest, EachParticlePicksItsOwnSpriteAndColour) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 100}};
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->Sprites = {Engine::Sprite::Load("Sprites/red.svg"),
                        Engine::Sprite::Load("Sprites/green.svg")};
    emitter->StartColors = {{1, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    emitter->Play();
    std::set<int> sprites;
    std::set<float> blues;
    for (const auto& p : emitter->Particles()) {
        sprites.insert(p.SpriteIndex);
        // Folds a colour into one number that differs for the three choices: white gives 1 + 2 =
        // 3, blue gives 1 and yellow gives 2.
        blues.insert(p.Color.b + 2 * p.Color.r);
    }
    EXPECT_EQ(sprites, (std::set<int>{0, 1}));
    EXPECT_EQ(blues.size(), 3u);
}

TEST_F(ParticleEmitterTest, StopPlayAndClear) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 4}};
    emitter->RateOverTime = 60.0f;
    emitter->Looping = true;
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->Play();
    Steps(emitter, 30);
    const int before = emitter->ParticleCount();
    // The burst of 4 plus half a second at 60 a second, which is 30, makes 34.
    EXPECT_EQ(before, 34);

    emitter->Stop();  // emission ends, the living particles stay
    Steps(emitter, 30);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_EQ(emitter->ParticleCount(), before);
    EXPECT_TRUE(emitter->IsAlive());

    emitter->Play();  // a new cycle on top of what lives
    // Play emits the burst at time zero again within the call and leaves the particles that still
    // live, so the count grows by exactly 4.
    EXPECT_EQ(emitter->ParticleCount(), before + 4);
    EXPECT_EQ(emitter->CycleTime(), 0.0f);

    emitter->Clear();  // particles go, emission goes on
    EXPECT_EQ(emitter->ParticleCount(), 0);
    Steps(emitter, 1);
    // One step at 60 a second is worth one particle. The burst does not return, because Clear does
    // not restart the cycle.
    EXPECT_EQ(emitter->ParticleCount(), 1);

    emitter->Stop(true);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, EmissionStopsAtTheParticleLimit) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Bursts = {{0.0f, 50}, {0.1f, 50}};
    emitter->MaxParticles = 60;
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->Play();
    Steps(emitter, 10);
    // The second burst finds room for 10 of its 50, so it is cut short and not dropped; dropping
    // it would leave 50.
    EXPECT_EQ(emitter->ParticleCount(), 60);
}

TEST_F(ParticleEmitterTest, DrawingLeavesTheSharedRandomStreamAlone) {
    Engine::Random::InitState(1234);
    // Taken before the emitter exists, so the check covers creating it as well as emitting.
    const Engine::Random::State before = Engine::Random::GetState();
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Seed = 0;
    emitter->Bursts = {{0.0f, 50}};
    // The ranges for speed and spread make the 50 particles need random values; without them, an
    // untouched stream would prove little.
    emitter->StartSpeed = {0.0f, 100.0f};
    emitter->Spread = 180.0f;
    emitter->Play();
    const Engine::Random::State after = Engine::Random::GetState();
    EXPECT_EQ(before.s0, after.s0);
    EXPECT_EQ(before.s1, after.s1);
    EXPECT_EQ(before.s2, after.s2);
    EXPECT_EQ(before.s3, after.s3);
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    ParticleEmitter* a = MakeEmitter();
    ParticleEmitter* b = MakeEmitter();
    for (ParticleEmitter* e : {a, b}) {
        e->Seed = 99;
        e->Bursts = {{0.0f, 10}};
        e->StartSpeed = {0.0f, 100.0f};
        e->Spread = 180.0f;
        e->Play();
    }
    for (size_t i = 0; i < 10; ++i) {
        // Exact equality is meant. The first emitter has already drawn its values when the second
        // one plays, so the two must not share a generator.
        EXPECT_EQ(a->Particles()[i].Velocity, b->Particles()[i].Velocity);
    }
}

TEST_F(ParticleEmitterTest, FramesStepTheEmitterAndItDrawsItsParticles) {
    // Screen and canvas units are the same on a 1080 x 1920 screen.
    ParticleEmitter* emitter = MakeEmitter();
    emitter->GetGameObject()->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
        {300.0f, 400.0f});
    emitter->Bursts = {{0.0f, 1}};
    emitter->StartLifetime = {10.0f, 10.0f};
    emitter->StartSpeed = {60.0f, 60.0f};
    emitter->Direction = 0.0f;
    emitter->StartSize = {40.0f, 40.0f};
    emitter->StartColors = {{0, 0, 1, 1}};
    emitter->Play();
    Frames(60);  // about one second at 60 px/s to the right
    // Particle positions are relative to the emitter, so this is about 60 and not 360.
    const float x = emitter->Particles().at(0).Position.x;
    EXPECT_NEAR(x, 60.0f, 2.0f);

    Engine::SurfacePtr frame = RenderFrame();
    ASSERT_TRUE(frame);
    // The emitter stands at 300 and the particle has moved 60, so its centre is near 360. At 40
    // units wide it covers about 340 to 380, which leaves slack for a slightly different frame
    // time and leaves 300 uncovered.
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 360, 400), {0, 0, 1, 1}));
    EXPECT_TRUE(Testing::ColorNear(PixelAt(frame.get(), 300, 400), {0, 0, 0, 1}))
        << "nothing is left where the particle started";
}

}  // namespace
