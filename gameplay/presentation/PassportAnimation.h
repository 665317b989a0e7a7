// The passport shown when a world is complete: it slides down, the next destination's
// sticker is stamped onto its right page (from ten times its size), the sticker's colours
// fade in over the stamp and the passport gives a shake. With no next destination the page
// gets a question mark.
#pragma once

#include <functional>

#include "gameplay/levels/World.h"
#include "platform/engine/Component.h"
#include "platform/media/Sprite.h"
#include "platform/media/audio/AudioSource.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"

namespace Gameplay::Animations {

class PassportAnimation : public Engine::Component {
public:
    // Where the passport waits, out of sight above the screen.
    static constexpr Engine::Vector2 HiddenPosition{0.0f, 2500.0f};

    // The passport panel itself is active.
    bool Visible() const;
    // `next` may be none.
    void SetWorldsData(const Levels::World* current, const Levels::World* next);
    // Both actions may be empty.
    void Show(std::function<void()> onFinished, std::function<void()> onStickerApplied);
    // Slides away and deactivates, then `onFinished`; nothing happens (and nothing is called
    // back) when the passport is not shown.
    void Hide(std::function<void()> onFinished);
    // Stops every animation of the passport where it is; their completions never run.
    void StopAnimations();
    // The page to stamp: the right one, or the left.
    void UseRightSide(bool use);

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::RectTransform> _passport;
    Engine::Ref<Engine::Image> _leftStickerImage;
    Engine::Ref<Engine::Image> _rightStickerImage;
    Engine::Ref<Engine::Image> _stickerImage;
    Engine::Ref<Engine::AudioSource> _soundEffect;
    Engine::Sprite _questionMarkStickerFill;
    Engine::Sprite _questionMarkStickerMonochromatic;
    Engine::Ref<Engine::Image> _stickerToAnimate;
};

}  // namespace Gameplay::Animations
