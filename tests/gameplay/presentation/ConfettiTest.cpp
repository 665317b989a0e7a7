/*
 * Tests the confetti burst and the sound effects of the gameplay scene. A burst is measured by the
 * live particles summed over both emitters, 50 for one shot, so a missing, early or doubled shot
 * shows in the number. The delay given to Shoot decides whether it fires within the call, on a
 * later frame or after a wait.
 */
#include <gtest/gtest.h>

#include "gameplay/presentation/Confetti.h"
#include "gameplay/presentation/GameplayAudioController.h"
#include "tests/gameplay/presentation/PresentationFixture.h"

namespace {

using Gameplay::Animations::Confetti;

class ConfettiTest : public Testing::PresentationFixture {
protected:
    int Particles() {
        int count = 0;
        for (const auto& emitter : Get<Confetti>("Canvas/Confetti")->ParticleSystems()) {
            count += emitter->ParticleCount();
        }
        return count;
    }
};

TEST_F(ConfettiTest, CollectsEveryEmitterAmongItsChildren) {
    EXPECT_EQ(Get<Confetti>("Canvas/Confetti")->ParticleSystems().size(), 2u);
}

TEST_F(ConfettiTest, ANegativeDelayFiresWithinTheCallAndZeroWaitsForALaterFrame) {
    Confetti* confetti = Get<Confetti>("Canvas/Confetti");
    Frames(1);
    confetti->Shoot(-1.0f);
    EXPECT_EQ(Particles(), 50);

    // Both emitters are emptied first, as particles left from the first burst would hide whether
    // the second had fired.
    confetti->GetGameObject()->GetComponentInChildren<Engine::ParticleEmitter>()->Stop(true);
    Get<Confetti>("Canvas/Confetti")->ParticleSystems()[1]->Stop(true);
    confetti->Shoot(0.0f);
    EXPECT_EQ(Particles(), 0) << "not within the call";
    Frames(1);
    EXPECT_EQ(Particles(), 50);
}

TEST_F(ConfettiTest, ADelayedShotWaitsItsTimeAndANewShotCancelsIt) {
    Confetti* confetti = Get<Confetti>("Canvas/Confetti");
    Frames(1);
    confetti->Shoot(0.2f);
    // The two steps stop at 0.15 and 0.25 seconds, on either side of the 0.2 delay.
    Seconds(0.15);
    EXPECT_EQ(Particles(), 0);
    Seconds(0.1);
    EXPECT_EQ(Particles(), 50);

    for (const auto& emitter : confetti->ParticleSystems()) {
        emitter->Stop(true);
    }
    confetti->Shoot(0.2f);
    confetti->Shoot(-1.0f);  // fires now; the waiting shot is dropped
    EXPECT_EQ(Particles(), 50);
    // Runs well past the 0.2 seconds of the dropped shot; had it survived, the count would be 100.
    Seconds(0.5);
    EXPECT_EQ(Particles(), 50) << "no second burst";
}

TEST_F(ConfettiTest, RestartingKeepsTheParticlesInFlight) {
    Confetti* confetti = Get<Confetti>("Canvas/Confetti");
    Frames(1);
    confetti->Shoot(-1.0f);
    Seconds(0.5);
    // The first 50 particles are still alive after half a second, and the new burst adds its 50
    // without clearing them.
    confetti->Shoot(-1.0f);
    EXPECT_EQ(Particles(), 100);
}

TEST_F(ConfettiTest, EachSoundEffectPlaysItsOwnSource) {
    auto* audio = Get<Gameplay::Audio::GameplayAudioController>("GameplayAudio");
    audio->PlayConfettiSoundEffect();
    // Played twice in a row to show that the second request is neither merged with the first nor
    // lost.
    audio->PlayBagClosingEffect();
    audio->PlayBagClosingEffect();
    audio->Ok();
    EXPECT_EQ(CountPlayed(ConfettiSound), 1u);
    EXPECT_EQ(CountPlayed(BagCloseSound), 2u);
    EXPECT_EQ(CountPlayed(StampSound), 1u);
    // Without an audio device the source may not report that it is playing, so the check then
    // passes and the counts above carry the test.
    EXPECT_TRUE(Get<Engine::AudioSource>("Sfx/Ok")->IsPlaying() ||
                !Engine::AudioPlayback::HasDevice());
}

}  // namespace
