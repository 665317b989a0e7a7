/*
 * Drives the tween engine through simulated frames and checks values, completions and lifetimes at
 * chosen game times. The fixture supplies an object with a Meter component; a test starts tweens
 * on one of them, advances the clock with At or Frames, then reads the result. At takes a point in
 * game time, not a length, so successive calls in a test must use growing times until ResetEngine
 * starts afresh. Tests that loop over cases reset the engine and create their objects again each
 * round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// A component with plain values to tween through setters.
class Meter : public Component {
public:
    float Value = 0.0f;
    int Writes = 0;
    void Set(float v) {
        Value = v;
        ++Writes;
    }
};

// Adds nothing to Component; it is there to carry a routine on the object.
class Host : public Component {};

class Tweening : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = GameObject::Create("Item");
        meter = object->AddComponent<Meter>();
    }

    // The tween's target is the meter component, so killing by the object does not reach it. The
    // ease is linear, which lets expected values be worked out as plain proportions of the
    // duration.
    Tween TweenValue(float end, float duration) {
        // The lambdas capture this local pointer and not the fixture, so a tween keeps to its own
        // meter even after the field is given a new one.
        Meter* m = meter;
        return Tweens::To(
                   m, [m] { return m->Value; }, [m](float v) { m->Set(v); }, end, duration)
            .SetEase(Ease::Linear);
    }

    // Runs frames until the one at `seconds` of game time has run.
    static void At(double seconds) { FrameLoop::RunFor(seconds); }

    // Tests that call ResetEngine assign these two again before using them.
    GameObject* object = nullptr;
    Meter* meter = nullptr;
};

}  // namespace

TEST_F(Tweening, AMoveIsEasedAndEndsExactlyInTheFrameAWaitOfTheSameLengthEnds) {
    const Vector3 end{0.3f, -1.7f, 2.9f};
    double completedAt = -1.0;
    double waitedUntil = -1.0;
    Tweens::Move(object->GetTransform(), end, 1.0f).SetEase(Ease::InOutQuad).OnComplete([&] {
        completedAt = Time::GameTimeDouble();
    });
    // The result goes in as a parameter because the lambda itself is a temporary that is gone
    // before the routine resumes: a capture would dangle, while the parameter is kept in the
    // coroutine's frame.
    object->AddComponent<Host>()->StartRoutine([](double& until) -> Routine {
        co_await Seconds(1.0f);
        until = Time::GameTimeDouble();
    }(waitedUntil));

    Frames(1);  // game time 0: nothing has passed yet
    EXPECT_EQ(object->GetTransform().Position(), Vector3{});
    At(0.25);
    // InOutQuad at a quarter of the way is 2 * 0.25^2 = 0.125; at half way it is 0.5.
    EXPECT_NEAR(object->GetTransform().Position().x, 0.125f * end.x, 1e-4f);
    At(0.5);
    EXPECT_NEAR(object->GetTransform().Position().y, 0.5f * end.y, 1e-4f);
    At(1.0);
    // Compared without a tolerance: the last step has to give the end value itself, not a sum that
    // carries rounding.
    EXPECT_EQ(object->GetTransform().Position(), end);
    EXPECT_NEAR(completedAt, 1.0, 1e-6);
    // Exact equality holds only if the completion and the routine's wake-up fall in the same
    // frame, so code that mixes tweens and waits of one length can count on them lining up.
    EXPECT_EQ(completedAt, waitedUntil);
    EXPECT_FALSE(Tweens::IsTweening(object));
}

TEST_F(Tweening, ADelayHoldsTheTweenAndItsStartIsReadWhenTheDelayEnds) {
    Transform& t = object->GetTransform();
    Tweens::Scale(t, Vector3{2.0f, 2.0f, 2.0f}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    At(0.25);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    t.SetLocalScale({});  // set while waiting, as "scale 0, then pop in after a delay" does
    At(0.5);
    EXPECT_EQ(t.LocalScale(), Vector3{});
    At(0.75);
    // Half way from the 0 set during the delay to 2 is 1. A start read when the tween was created
    // would have been 1 and given 1.5 here.
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f);
    At(1.0);
    EXPECT_EQ(t.LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
}

TEST_F(Tweening, LoopsRestartOrGoBackAndForthAndCompleteOnceAtTheEnd) {
    struct Case {
        LoopType type;
        int loops;
        float at0_75;  // in the second loop, halfway
        float final;
        double endsAt;
    };
    // The final value depends on the direction of the last loop: two yoyo loops go up and back to
    // 0, three end on the way up at 1. The end time is loops * 0.5 s.
    const Case cases[] = {{LoopType::Restart, 3, 0.5f, 1.0f, 1.5},
                          {LoopType::Yoyo, 2, 0.5f, 0.0f, 1.0},
                          {LoopType::Yoyo, 3, 0.5f, 1.0f, 1.5}};
    for (const auto& c : cases) {
        ResetEngine();
        object = GameObject::Create("Item");
        meter = object->AddComponent<Meter>();
        int completions = 0;
        double completedAt = -1.0;
        TweenValue(1.0f, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
            completedAt = Time::GameTimeDouble();
        });
        At(0.6);
        // At 0.6 s the second loop is 0.1 / 0.5 = 0.2 through: a restarted loop reads 0.2, one
        // going back reads 1 - 0.2 = 0.8.
        EXPECT_NEAR(meter->Value, c.type == LoopType::Restart ? 0.2f : 0.8f, 1e-4f);
        At(0.75);
        EXPECT_NEAR(meter->Value, c.at0_75, 1e-4f);
        // Well past the longest case, so a completion that ran once per loop or again after the
        // end would show in the count.
        At(3.0);
        EXPECT_EQ(meter->Value, c.final);
        EXPECT_EQ(completions, 1);
        EXPECT_NEAR(completedAt, c.endsAt, 1e-6);
    }
}

TEST_F(Tweening, EndlessLoopsRunUntilKilledAndCompleteOnlyWhenKilledWithCompletion) {
    for (bool complete : {false, true}) {
        ResetEngine();
        object = GameObject::Create("Item");
        meter = object->AddComponent<Meter>();
        int completions = 0;
        Tween tween =
            TweenValue(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
        At(10.25);  // 20.5 loops: on the way up
        EXPECT_TRUE(tween.IsActive());
        EXPECT_NEAR(meter->Value, 0.5f, 1e-3f);
        // Returns how many tweens were killed. With completion, the endless yoyo jumps to its end
        // value 1 whatever direction it was going; without, the value stays where it was.
        EXPECT_EQ(Tweens::Kill(meter, complete), 1);
        const float killedAt = meter->Value;
        At(11.0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(Tweens::IsTweening(meter));
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(meter->Value, complete ? 1.0f : killedAt);
    }
}

TEST_F(Tweening, CompletionRunsAtMostOnce) {
    int completions = 0;
    Tween tween = TweenValue(1.0f, 0.2f);
    // The callback is attached through the handle after creation, and the same handle is used
    // inside it to try to complete the tween again.
    tween.OnComplete([&] {
        ++completions;
        tween.Kill(true);  // completing again from inside the completion does nothing
    });
    At(1.0);
    // The tween ended long before, at 0.2 s, so neither its stale handle nor a kill by target may
    // run the completion a second time.
    tween.Kill(true);
    Tweens::Kill(meter, true);
    EXPECT_EQ(completions, 1);

    int killedCompletions = 0;
    Tween killed = TweenValue(5.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++killedCompletions; });
    killed.Kill(true);  // during its delay: jumps to the end all the same
    killed.Kill(true);
    // Runs beyond the delay plus the duration, 1.5 s after the kill at 1.0, to show that nothing
    // was left to play.
    At(3.0);
    EXPECT_EQ(meter->Value, 5.0f);
    EXPECT_EQ(killedCompletions, 1);

    int stoppedCompletions = 0;
    // Killed before its first frame and without completion, so the meter keeps the 5 from the
    // tween above and the callback is dropped.
    TweenValue(9.0f, 1.0f).OnComplete([&] { ++stoppedCompletions; }).Kill();
    At(5.0);
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_EQ(meter->Value, 5.0f);
}

TEST_F(Tweening, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* other = GameObject::Create("Other");
    Tweens::Move(object->GetTransform(), {5, 0, 0}, 1.0f);
    Tweens::Scale(object->GetTransform(), {3, 3, 3}, 1.0f);
    Tweens::Move(other->GetTransform(), {5, 0, 0}, 1.0f);
    TweenValue(1.0f, 1.0f);  // on the meter component, not on its object
    At(0.5);
    const Vector3 stoppedAt = object->GetTransform().Position();
    // Two tweens, the move and the scale, count for this transform. The next check asks by object
    // and finds none, although the meter's tween still runs: a component's tween belongs to the
    // component alone.
    EXPECT_EQ(Tweens::Kill(object->GetTransform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(object));
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_TRUE(Tweens::IsTweening(meter));
    At(2.0);
    // A plain kill leaves the position where the last step put it; it neither returns to the start
    // nor jumps to the end.
    EXPECT_EQ(object->GetTransform().Position(), stoppedAt);
    EXPECT_EQ(other->GetTransform().Position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(meter->Value, 1.0f);
}

TEST_F(Tweening, ACompletionCanChainATweenThatStartsWhereTheLastEnded) {
    Transform& t = object->GetTransform();
    // The press animation's pattern: down, then back up from wherever the first one ended.
    Tweens::MoveX(t, 2.0f, 0.25f).OnComplete([&] {
        Tweens::MoveX(t, 0.0f, 0.5f).SetEase(Ease::Linear);
    });
    // Still far from its end when it is killed below, so its follow-up can only start from the
    // kill itself.
    Tweens::Scale(t, {2, 2, 2}, 5.0f).OnComplete([&] { Tweens::Scale(t, {4, 4, 4}, 0.5f); });
    At(0.25);
    EXPECT_EQ(t.Position().x, 2.0f);
    At(0.5);
    // The second move started at 0.25 s from x = 2, so after 0.25 of its 0.5 s it is half way
    // back, at 1.
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-4f);
    // The count covers the tweens alive when the kill began, not the new scale that the completion
    // adds while the kill is running.
    EXPECT_EQ(Tweens::Kill(object, true), 2);  // the second move and the long scale
    EXPECT_EQ(t.Position().x, 0.0f);
    EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
    // Killing with completion keeps the tween that the completion starts.
    EXPECT_TRUE(Tweens::IsTweening(object));
    // The chained scale began at 0.5 s and lasts 0.5 s, so it has ended by now.
    At(1.5);
    EXPECT_EQ(t.LocalScale(), (Vector3{4, 4, 4}));
}

TEST_F(Tweening, AnyValueTweensThroughItsSetter) {
    Vector2 anchored{10, 20};
    Color tint = Color::White();
    // The meter serves only as the target that the tween's life hangs on; the values tweened are
    // locals, reached through the getter and setter.
    Tweens::To(
        meter, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{0, 2500}, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To(
        meter, [&] { return tint; }, [&](Color c) { tint = c; }, Color{1, 1, 1, 0}, 0.5f)
        .SetEase(Ease::Linear);
    At(0.25);
    // Half way from 20 to 2500 is 20 + 2480 / 2 = 1260.
    EXPECT_NEAR(anchored.y, 1260.0f, 1e-2f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
    At(0.5);
    EXPECT_EQ(anchored, (Vector2{0, 2500}));
    EXPECT_EQ(tint, (Color{1, 1, 1, 0}));
}

TEST_F(Tweening, AZeroDurationTweenEndsInItsFirstStep) {
    int completions = 0;
    TweenValue(7.0f, 0.0f).OnComplete([&] { ++completions; });
    // A single frame both writes the end value and completes, whereas a tween with a length still
    // shows its start in the frame at time 0.
    Frames(1);
    EXPECT_EQ(meter->Value, 7.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, RotateZTakesTheShortestWay) {
    struct Case {
        float from;
        float to;
        float sweep;  // signed: positive counter-clockwise
    };
    // The third case turns backwards because going forward from 90 to 300 would be 210 degrees,
    // more than the 150 the other way.
    for (const Case c :
         {Case{350.0f, 10.0f, 20.0f}, Case{10.0f, 350.0f, -20.0f}, Case{90.0f, 300.0f, -150.0f}}) {
        ResetEngine();
        object = GameObject::Create("Bag");
        Transform& t = object->GetTransform();
        t.SetEulerZ(c.from);
        Tweens::RotateZ(t, c.to, 0.3f);
        float farthest = 0.0f;
        while (Tweens::IsTweening(object)) {
            Frames(1);
            const float turned = Mathf::DeltaAngle(c.from, t.EulerZ());
            // Checked in every frame, since the end angle alone would be the same for the long way
            // round. Going from 350 down to 10 would give negative turns at once and fail here.
            EXPECT_TRUE(c.sweep > 0 ? turned >= -1e-3f && turned <= c.sweep + 1e-3f
                                    : turned <= 1e-3f && turned >= c.sweep - 1e-3f)
                << c.from << " -> " << c.to << " passed " << t.EulerZ();
            farthest = std::max(farthest, std::abs(turned));
        }
        // Measured as an angle difference, so that readings on either side of the 0/360 seam count
        // as equal.
        EXPECT_NEAR(std::abs(Mathf::DeltaAngle(t.EulerZ(), c.to)), 0.0f, 1e-3f);
        EXPECT_NEAR(farthest, std::abs(c.sweep), 1e-3f);
    }
}

TEST_F(Tweening, APunchSwingsAwayAndEndsExactlyAtItsStart) {
    struct Case {
        float elasticity;
        float lowest;  // how far below the start it may swing, as a share of the amplitude
    };
    // Elasticity scales the swing to the far side of the start: 0 never crosses it, 0.2 may reach
    // 0.02 below for an amplitude of 0.1. The value 30 must act like 1.
    for (const Case c : {Case{0.2f, 0.2f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{30.0f, 1.0f}}) {
        ResetEngine();
        object = GameObject::Create("Bag");
        Transform& t = object->GetTransform();
        const Vector3 start{1.3f, 0.7f, 1.0f};
        t.SetLocalScale(start);
        Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.5f, 5, c.elasticity).SetEase(Ease::InOutQuad);
        float highest = 0.0f;
        float lowest = 0.0f;
        int frames = 0;
        while (Tweens::IsTweening(object)) {
            Frames(1);
            ++frames;
            const float offset = t.LocalScale().x - start.x;
            EXPECT_NEAR(t.LocalScale().y - start.y, offset, 1e-5f);
            highest = std::max(highest, offset);
            lowest = std::min(lowest, offset);
        }
        // Half a second at 60 frames a second is 30 steps, plus the first frame, in which no time
        // has passed.
        EXPECT_EQ(frames, 31);
        // Exact on purpose of the check: a punch repeated often must not let rounding build up in
        // the scale.
        EXPECT_EQ(t.LocalScale(), start) << "elasticity " << c.elasticity;
        EXPECT_GT(highest, 0.08f);
        EXPECT_LE(highest, 0.1f + 1e-5f);
        EXPECT_GE(lowest, -0.1f * c.lowest - 1e-5f);
        // With elasticity 0 there is no swing below the start to look for, so only the upper limit
        // above applies.
        if (c.lowest > 0.0f) {
            EXPECT_LT(lowest, -0.05f * c.lowest) << "elasticity " << c.elasticity;
        }
    }
}

TEST_F(Tweening, ARotationPunchSwaysBothWaysAndComesBackToTheSameRotation) {
    Transform& t = object->GetTransform();
    t.SetLocalEulerZ(30.0f);
    const Quaternion start = t.LocalRotation();
    Tweens::PunchRotation(t, {0, 0, 10}, 0.3f, 5, 1.0f);
    float most = 0.0f;
    float least = 0.0f;
    while (Tweens::IsTweening(object)) {
        Frames(1);
        // Taken relative to the 30 degrees it started from, so a sway to either side shows up as a
        // signed angle.
        const float turned = Mathf::DeltaAngle(30.0f, t.LocalEulerZ());
        most = std::max(most, turned);
        least = std::min(least, turned);
    }
    // Compares the quaternion itself, which is stricter than comparing the angle read back from
    // it.
    EXPECT_EQ(t.LocalRotation(), start);
    EXPECT_GT(most, 5.0f);
    EXPECT_LE(most, 10.0f + 1e-3f);
    EXPECT_LT(least, -4.0f);
}

TEST_F(Tweening, AnEndlessPunchRepeatsFromItsStart) {
    Transform& t = object->GetTransform();
    Tweens::PunchScale(t, {0.25f, 0.25f, 0.25f}, 0.3f, 10, 1.0f).SetLoops(-1);
    // Here the first punch ends and the next begins, and both have the starting scale.
    At(0.3);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    At(0.45);
    EXPECT_NE(t.LocalScale(), Vector3::One());
    At(3.0);  // ten punches later
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    EXPECT_TRUE(Tweens::IsTweening(object));
}

TEST_F(Tweening, ATweenDiesWithItsTargetWithoutTouchingIt) {
    enum class Death { Destroy, DestroyImmediate, DestroyComponent };
    for (Death death : {Death::Destroy, Death::DestroyImmediate, Death::DestroyComponent}) {
        ResetEngine();
        object = GameObject::Create("Item");
        meter = object->AddComponent<Meter>();
        int completions = 0;
        int writes = 0;
        Meter* m = meter;
        Tween onMeter = Tweens::To(
            m, [m] { return m->Value; },
            [m, &writes](float v) {
                m->Set(v);  // reads freed memory if it ran after the meter died
                ++writes;
            },
            1.0f, 1.0f);
        onMeter.OnComplete([&] { ++completions; });
        Tweens::Move(object->GetTransform(), {1, 1, 0}, 1.0f).OnComplete([&] { ++completions; });
        // Endless, so it can leave the active count only through the death of its target and not
        // by running out.
        Tweens::PunchRotation(object->GetTransform(), {0, 0, 10}, 1.0f).SetLoops(-1);
        At(0.5);
        const int writesBefore = writes;
        const int activeBefore = Tweens::ActiveCount();
        switch (death) {
            case Death::Destroy:
                Engine::Destroy(object);
                break;
            case Death::DestroyImmediate:
                DestroyImmediate(object);
                break;
            case Death::DestroyComponent:
                Engine::Destroy(meter);
                break;
        }
        At(0.6);
        EXPECT_FALSE(onMeter.IsActive());
        onMeter.SetEase(Ease::Linear).Kill(true);  // a handle outliving its target does nothing
        At(2.0);
        // Destroy takes effect later, so one more step may still write to the meter; after
        // DestroyImmediate not a single write is allowed.
        EXPECT_LE(writes, writesBefore + (death == Death::DestroyImmediate ? 0 : 1));
        EXPECT_EQ(completions, death == Death::DestroyComponent ? 1 : 0);  // the move lives on
        // Three tweens run before the death. Losing only the meter ends its own tween, and the
        // move finishes by itself, so the endless punch is left; losing the object ends all three.
        EXPECT_EQ(Tweens::ActiveCount(),
                  death == Death::DestroyComponent ? activeBefore - 2 : activeBefore - 3);
        // The pointer now names a dead component: no tween is found under it, so the count is 0
        // and no completion runs.
        EXPECT_EQ(Tweens::Kill(m, true), 0);
    }
}

TEST_F(Tweening, ATweenWithoutATargetOrAccessorsIsRefused) {
    LogCapture log;
    Tween none = Tweens::To(
        nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    // A refused tween still returns a handle, and chained settings on it have no effect, so
    // callers need no check before chaining.
    none.SetDelay(1.0f).SetEase(Ease::InBack).SetLoops(3).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    // The target is valid here; the empty std::function is what gets the tween refused.
    Tween blind = Tweens::To(
        meter, std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(blind.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween without a target ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween without a getter or setter ignored"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
