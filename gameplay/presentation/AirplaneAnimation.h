// The vehicle's flight to the next destination: the airplane's or the rocket's skeleton
// plays its flight once, fading in at the start and out at the end, then goes back to rest.
#pragma once

#include <functional>

#include "gameplay/levels/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/media/audio/AudioSource.h"
#include "platform/media/skeleton/SkeletonAnimation.h"

namespace Gameplay::Animations {

class AirplaneAnimation : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.3f;

    // Flies the vehicle of `skin` ("animation" on the last level of a world, else "walizka")
    // and then calls `onCompleted` (may be empty). A skin with no vehicle is reported and
    // completes at once, so that play goes on.
    void Show(AirplaneSkins skin, std::function<void()> onCompleted, bool isLastLevel);
    // Stops a flight at once: no completion, both vehicles back at rest and hidden.
    void Stop();
    Engine::SkeletonAnimation* GetSkeletonByAnimation(AirplaneSkins anim) const;

    void Start() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine FadeIn(Engine::Ref<Engine::SkeletonAnimation> player,
                           std::function<void()> onCompleted, float fadeDuration);
    Engine::Routine FadeOut(Engine::Ref<Engine::SkeletonAnimation> player,
                            std::function<void()> onCompleted, float fadeDuration);
    // The whole skeleton's alpha from 0 to 1 (or back) over the duration, frame by frame.
    Engine::Routine Fade(Engine::Ref<Engine::SkeletonAnimation> player,
                         std::function<void()> onCompleted, float fadeDuration, bool fadingIn);
    void Rest(Engine::SkeletonAnimation* player);
    void Unsubscribe();

    Engine::Ref<Engine::SkeletonAnimation> _airplaneAnimation;
    Engine::Ref<Engine::SkeletonAnimation> _rocketAnimation;
    // The whoosh of the take-off; may be missing.
    Engine::Ref<Engine::AudioSource> _flightSound;
    // The completion handler of the flight under way, to drop when it ends or is stopped.
    Engine::Ref<Engine::SkeletonAnimation> _flying;
    Engine::Event<int, const std::string&>::Token _completion = 0;
};

}  // namespace Gameplay::Animations
