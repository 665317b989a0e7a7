/*
 * Turns requests to animate a property into cores that a single shared runner owns and steps. The
 * entry points wrap the property in a driver, Start refuses a missing target or accessor, and the
 * runner stores the core and hands back a weak handle. Killing a tween marks its core done but
 * leaves it in the list until the runner's next sweep, so queries go by IsActive rather than by
 * the list's length.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenDrivers.h"

namespace Engine {
namespace {

// Every tween in the order it was made; steps them in the frame loop's tween stage.
class TweenRunner {
public:
    static TweenRunner& Instance() {
        static TweenRunner runner;
        return runner;
    }

    Tween Add(Object* target, std::unique_ptr<TweenDriver> driver, float duration) {
        // Hooks into the frame loop with the first tween; without the flag each further tween
        // would add another Step callback to the stage.
        if (!_registered) {
            FrameLoop::AddStage(FrameStage::Tweens, [] { Instance().Step(); });
            _registered = true;
        }
        auto core = std::make_shared<TweenCore>(target, std::move(driver), duration);
        // This is the lasting strong reference: the returned handle is weak, so a caller may drop
        // it and the tween plays on.
        _tweens.push_back(core);
        return Tween(core);
    }

    // The tweens of one target, copied: killing with completion runs actions that may
    // start or kill tweens.
    std::vector<std::shared_ptr<TweenCore>> ActiveOf(const Object* target) const {
        std::vector<std::shared_ptr<TweenCore>> out;
        for (const auto& core : _tweens) {
            if (core->IsActive() && core->Target() == target) {
                out.push_back(core);
            }
        }
        return out;
    }

    int ActiveCount() const {
        return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                              [](const auto& core) { return core->IsActive(); }));
    }

private:
    void Step() {
        // Tweens made during the step (by completion actions) wait for the next frame.
        const size_t count = _tweens.size();
        // Goes by index because a completion action may add a tween, and the push_back can
        // reallocate the vector and invalidate iterators. With 3 tweens, one added by the first
        // becomes the fourth and is not reached in this pass.
        for (size_t i = 0; i < count; ++i) {
            // A copy, not a reference into the vector, which that reallocation would leave
            // dangling while the core is still in its Step.
            std::shared_ptr<TweenCore> core = _tweens[i];
            core->Step();
        }
        // Erasing waits until the loop is over so that the indices stay valid. The target test
        // catches objects that died after their tween was stepped.
        std::erase_if(_tweens, [](const auto& core) { return core->IsDone() || !core->Target(); });
    }

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    bool _registered = false;
};

// Takes the accessor check as a flag because the functions have already been moved into the
// driver. A refused tween yields an empty handle, on which chained settings do nothing.
Tween Start(Object* target, bool hasAccessors, std::unique_ptr<TweenDriver> driver,
            float duration) {
    if (target == nullptr) {
        Log::Error("Tween without a target ignored");
        return {};
    }
    if (!hasAccessors) {
        Log::Error("Tween without a getter or setter ignored");
        return {};
    }
    return TweenRunner::Instance().Add(target, std::move(driver), duration);
}

template <typename T>
Tween StartValue(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                 float duration, typename ValueDriver<T>::EndResolver resolveEnd = nullptr) {
    // Must be read before the moves below, which leave both functions in an unspecified state.
    const bool hasAccessors = getter && setter;
    return Start(target, hasAccessors,
                 std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end,
                                                  std::move(resolveEnd)),
                 duration);
}

}  // namespace

// The end is fixed here, but the start is read when the tween begins. Earlier tweens of the same
// property are not stopped: both write it, and the one made later is stepped last and wins.
Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                 float end, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<Vector2()> getter,
                 std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<Vector3()> getter,
                 std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color end, float duration) {
    return StartValue(target, std::move(getter), std::move(setter), end, duration);
}

// Sets the start value plus an offset, so changes made to the property by others during the punch
// are overwritten.
Tween Tweens::Punch(Object* target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 amplitude, float duration,
                    int vibrato, float elasticity) {
    const bool hasAccessors = getter && setter;
    return Start(target, hasAccessors,
                 std::make_unique<PunchDriver>(std::move(getter), std::move(setter),
                                               PunchShape(amplitude, vibrato, elasticity)),
                 duration);
}

// The lambdas hold a raw pointer, guarded by making the game object the target: a core checks its
// target before using the driver. The transform must therefore live as long as its game object.
Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To(
        t->GetGameObject(), [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); },
        end, duration);
}

Tween Tweens::MoveLocal(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To(
        t->GetGameObject(), [t] { return t->LocalPosition(); },
        [t](Vector3 p) { t->SetLocalPosition(p); }, end, duration);
}

Tween Tweens::MoveX(Transform& transform, float x, float duration) {
    Transform* t = &transform;
    return To(
        t->GetGameObject(), [t] { return t->Position().x; },
        [t](float value) {
            // Reads the position afresh so that y and z changed by others meanwhile are kept.
            Vector3 p = t->Position();
            p.x = value;
            t->SetPosition(p);
        },
        x, duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To(
        t->GetGameObject(), [t] { return t->LocalScale(); },
        [t](Vector3 s) { t->SetLocalScale(s); }, end, duration);
}

Tween Tweens::RotateZ(Transform& transform, float degrees, float duration) {
    Transform* t = &transform;
    // T is named because lambdas do not let it be deduced. The resolver runs at the start of play:
    // from 350 to 10 degrees the delta is 20, so the end becomes 370 and the turn is 20 forward,
    // not 340 back.
    return StartValue<float>(
        t->GetGameObject(), [t] { return t->EulerZ(); }, [t](float z) { t->SetEulerZ(z); }, degrees,
        duration, [](float start, float end) { return start + Mathf::DeltaAngle(start, end); });
}

// The amplitude is added to the scale, not multiplied: from 1, with amplitude 0.2, vibrato 1 and
// elasticity 1, it swings to 1.2, then 0.9, then back to 1.
Tween Tweens::PunchScale(Transform& transform, Vector3 amplitude, float duration, int vibrato,
                         float elasticity) {
    Transform* t = &transform;
    return Punch(
        t->GetGameObject(), [t] { return t->LocalScale(); },
        [t](Vector3 s) { t->SetLocalScale(s); }, amplitude, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& transform, Vector3 amplitude, float duration, int vibrato,
                            float elasticity) {
    Transform* t = &transform;
    return Punch(
        t->GetGameObject(), [t] { return t->LocalPosition(); },
        [t](Vector3 p) { t->SetLocalPosition(p); }, amplitude, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& transform, Vector3 degrees, float duration, int vibrato,
                            float elasticity) {
    // Passes true because this driver works on the transform directly and has no accessors to
    // check.
    return Start(
        transform.GetGameObject(), true,
        std::make_unique<RotationPunchDriver>(transform, PunchShape(degrees, vibrato, elasticity)),
        duration);
}

int Tweens::Kill(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    // A snapshot, so tweens that completion actions start on the same target survive this call.
    auto tweens = TweenRunner::Instance().ActiveOf(target);
    int killed = 0;
    for (const auto& core : tweens) {
        // An earlier completion may have killed it already.
        if (core->IsActive()) {
            core->Kill(complete);
            // Counts what this call killed itself: if the first of three completes and its action
            // kills the other two, the result is 1.
            ++killed;
        }
    }
    return killed;
}

// Goes by the game object, so it also ends tweens made with that object as target through To or
// Punch.
int Tweens::Kill(const Transform& transform, bool complete) {
    return Kill(transform.GetGameObject(), complete);
}

// A tween still waiting for its delay counts too.
bool Tweens::IsTweening(const Object* target) {
    return target != nullptr && !TweenRunner::Instance().ActiveOf(target).empty();
}

int Tweens::ActiveCount() {
    return TweenRunner::Instance().ActiveCount();
}

}  // namespace Engine
