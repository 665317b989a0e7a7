/*
 * Runs one vehicle flight at a time. Show clears any earlier flight, activates the chosen
 * skeleton, fades it in and listens for the end of its clip; that event starts the fade-out, whose
 * end calls the caller's action and puts the skeleton to rest. _flying and _completion describe
 * one subscription and are set and cleared together. Stop ends the routines and the subscription,
 * the two ways a flight could still reach its completion.
 */
#include "gameplay/presentation/AirplaneAnimation.h"

#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(AirplaneAnimation);

namespace {

constexpr int FlightTrack = 0;

Engine::Color White(float alpha) {
    // The colour channels stay at 1, so a fade varies nothing but the alpha, which is held between
    // 0 and 1.
    return {1.0f, 1.0f, 1.0f, Engine::Mathf::Clamp01(alpha)};
}

}  // namespace

void AirplaneAnimation::Start() {
    for (const auto& player : {_airplaneAnimation, _rocketAnimation}) {
        if (player) {
            player->GetGameObject()->SetActive(false);
        }
    }
}

Engine::SkeletonAnimation* AirplaneAnimation::GetSkeletonByAnimation(AirplaneSkins anim) const {
    switch (anim) {
        case AirplaneSkins::Rocket:
            return _rocketAnimation.Get();
        case AirplaneSkins::Airplane:
            return _airplaneAnimation.Get();
    }
    // Reached only by a value that is neither enumerator; an unassigned skeleton comes back as
    // null from its case above without this message.
    Engine::Log::Error("Not supported animation");
    return nullptr;
}

void AirplaneAnimation::Show(AirplaneSkins skin, std::function<void()> onCompleted,
                             bool isLastLevel) {
    Engine::SkeletonAnimation* player = GetSkeletonByAnimation(skin);
    if (player == nullptr) {
        if (onCompleted) {
            onCompleted();
        }
        return;
    }
    // This has to come before the activation below: Stop deactivates both skeletons, so a later
    // call would hide the flight just started.
    Stop();
    player->GetGameObject()->SetActive(true);
    // Fully transparent from the outset, so the skeleton cannot appear opaque before the fade has
    // taken its first step.
    player->SetTint(White(0.0f));
    player->SetAnimation(FlightTrack, isLastLevel ? "animation" : "walizka", false);
    StartRoutine(FadeIn(player, nullptr, FadeDuration));
    if (_flightSound) {
        _flightSound->Play();
    }
    Engine::Ref<AirplaneAnimation> self = this;
    Engine::Ref<Engine::SkeletonAnimation> flying = player;
    _flying = player;
    _completion =
        player->OnComplete.Add([self, flying, onCompleted](int track, const std::string&) {
            // The event carries the track number, and only the end of the flight track may end the
            // flight. The references are tested because the component or skeleton may be gone by
            // then.
            if (!self || !flying || track != FlightTrack) {
                return;
            }
            self->Unsubscribe();
            self->StartRoutine(self->FadeOut(
                flying,
                [self, flying, onCompleted] {
                    if (onCompleted) {
                        onCompleted();
                    }
                    if (self && flying) {
                        self->Rest(flying.Get());
                    }
                },
                FadeDuration));
        });
}

void AirplaneAnimation::Stop() {
    StopAllRoutines();
    Unsubscribe();
    for (const auto& player : {_airplaneAnimation, _rocketAnimation}) {
        if (player) {
            Rest(player.Get());
        }
    }
}

void AirplaneAnimation::Rest(Engine::SkeletonAnimation* player) {
    player->GetGameObject()->SetActive(false);
    // Clearing the track and restoring the setup pose keeps the last pose of this flight from
    // carrying over into the next one.
    player->ClearTracks();
    player->SetToSetupPose();
}

void AirplaneAnimation::Unsubscribe() {
    // Zero means that no handler is registered.
    if (_flying && _completion != 0) {
        _flying->OnComplete.Remove(_completion);
    }
    _flying = nullptr;
    _completion = 0;
}

Engine::Routine AirplaneAnimation::FadeIn(Engine::Ref<Engine::SkeletonAnimation> player,
                                          std::function<void()> onCompleted, float fadeDuration) {
    return Fade(std::move(player), std::move(onCompleted), fadeDuration, true);
}

Engine::Routine AirplaneAnimation::FadeOut(Engine::Ref<Engine::SkeletonAnimation> player,
                                           std::function<void()> onCompleted, float fadeDuration) {
    return Fade(std::move(player), std::move(onCompleted), fadeDuration, false);
}

Engine::Routine AirplaneAnimation::Fade(Engine::Ref<Engine::SkeletonAnimation> player,
                                        std::function<void()> onCompleted, float fadeDuration,
                                        bool fadingIn) {
    auto alpha = [fadingIn](float share) { return fadingIn ? share : 1.0f - share; };
    float t = 0.0f;
    // With a duration of 0.3 and frames of 0.12 seconds, t takes 0, 0.12 and 0.24, giving shares
    // of 0, 0.4 and 0.8. The next value, 0.36, leaves the loop, so the step after it sets the
    // exact end value that the frames overshot.
    while (t <= fadeDuration) {
        if (player) {
            player->SetTint(White(alpha(t / fadeDuration)));
        }
        co_await Engine::NextFrame();
        t += Engine::Time::DeltaTime();
    }
    if (player) {
        player->SetTint(White(alpha(1.0f)));
    }
    if (onCompleted) {
        onCompleted();
    }
}

void AirplaneAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("_airplaneAnimation", _airplaneAnimation);
    v.Field("_rocketAnimation", _rocketAnimation);
    v.Field("_flightSound", _flightSound);
}

}  // namespace Gameplay::Animations
