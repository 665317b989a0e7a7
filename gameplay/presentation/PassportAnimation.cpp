/*
 * Slides a passport panel in and stamps a sticker on it, as a chain of tweens in which each step
 * starts the next from its OnComplete. SetWorldsData picks the sprites and UseRightSide the page
 * image to stamp; Show reads both choices, so they have to be made before it. A coloured overlay
 * then fades in over the stamped image, and the panel shakes. StopAnimations clears an earlier run
 * before a new one, and Hide slides the panel out.
 */
#include "gameplay/presentation/PassportAnimation.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(PassportAnimation);

namespace {

Engine::Tween MoveAnchored(Engine::RectTransform* rect, Engine::Vector2 end, float duration) {
    return Engine::Tweens::To(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); }, end, duration);
}

void SetSprite(const Engine::Ref<Engine::Image>& image, const Engine::Sprite& sprite) {
    if (image) {
        image->Sprite = sprite;
    }
}

void SetNativeSize(const Engine::Ref<Engine::Image>& image) {
    if (image) {
        image->SetNativeSize();
    }
}

}  // namespace

void PassportAnimation::OnEnable() {
    if (_passport) {
        _passport->GetGameObject()->SetActive(false);
    }
    // Gives Show an image to stamp even when no side is chosen later.
    UseRightSide(true);
}

bool PassportAnimation::Visible() const {
    return _passport && _passport->GetGameObject()->ActiveSelf();
}

void PassportAnimation::UseRightSide(bool use) {
    _stickerToAnimate = use ? _rightStickerImage : _leftStickerImage;
    // With the left side chosen, the right image is switched off so that it does not show beside
    // the stamped one.
    if (_rightStickerImage) {
        _rightStickerImage->SetEnabled(use);
    }
}

void PassportAnimation::SetWorldsData(const Levels::World* current, const Levels::World* next) {
    // This resets the side, so a caller that wants the left one must call UseRightSide(false)
    // after this and before Show.
    UseRightSide(true);
    // Null is treated differently on the two sides: without a current world the left sticker keeps
    // its sprite, while without a next world the question mark is used.
    if (current != nullptr) {
        SetSprite(_leftStickerImage, Engine::Sprite::Load(current->StickerColor));
    }
    if (next != nullptr) {
        SetSprite(_rightStickerImage, Engine::Sprite::Load(next->StickerMonochromatic));
        SetSprite(_stickerImage, Engine::Sprite::Load(next->StickerColor));
    } else {
        SetSprite(_rightStickerImage, _questionMarkStickerMonochromatic);
        SetSprite(_stickerImage, _questionMarkStickerFill);
    }
}

void PassportAnimation::Show(std::function<void()> onFinished,
                             std::function<void()> onStickerApplied) {
    // With one of these missing nothing is shown and neither callback runs.
    if (!_passport || !_stickerToAnimate || !_stickerImage) {
        return;
    }
    StopAnimations();
    _passport->GetGameObject()->SetActive(true);
    _passport->SetAnchoredPosition(HiddenPosition);
    // A shake cut short leaves the panel turned.
    _passport->GetTransform().SetLocalRotation({});

    Engine::Image* page = _stickerToAnimate.Get();
    Engine::Image* overlay = _stickerImage.Get();
    overlay->SetNativeSize();
    // The overlay takes the place of the image to be stamped and starts transparent, so raising
    // its alpha later colours the sticker on the spot.
    overlay->Rect().SetAnchoredPosition(page->Rect().AnchoredPosition());
    overlay->Color = {1.0f, 1.0f, 1.0f, 0.0f};
    page->SetEnabled(false);
    SetNativeSize(_leftStickerImage);
    SetNativeSize(_rightStickerImage);
    overlay->SetNativeSize();

    // The chain lasts about 3.2 s (0.3 slide, 0.5 + 0.15 stamp, 1.0 + 0.15 colour, 0.1 + 1.0
    // shake), and objects may go away meanwhile. The callbacks therefore hold Refs and test them
    // again at each step; a lost image or panel found there ends the chain without onFinished.
    Engine::Ref<Engine::RectTransform> passport = _passport;
    Engine::Ref<Engine::Image> stamped = _stickerToAnimate;
    Engine::Ref<Engine::Image> colours = _stickerImage;
    Engine::Ref<Engine::AudioSource> sound = _soundEffect;
    MoveAnchored(_passport.Get(), {0.0f, 0.0f}, 0.3f)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([=] {
            if (!stamped || !colours || !passport) {
                return;
            }
            Engine::Image* pageImage = stamped.Get();
            Engine::Transform& pageTransform = pageImage->GetTransform();
            // The image starts at ten times its size and shrinks to 0.9, where it stays; no later
            // step sets it back to 1.
            pageTransform.SetLocalScale({10.0f, 10.0f, 10.0f});
            // The page shows from the moment the stamp starts to fall, after its wait.
            Engine::Tweens::To(
                pageImage, [&pageTransform] { return pageTransform.LocalScale(); },
                [pageImage, &pageTransform](Engine::Vector3 s) {
                    pageImage->SetEnabled(true);
                    pageTransform.SetLocalScale(s);
                },
                {0.9f, 0.9f, 0.9f}, 0.15f)
                .SetDelay(0.5f)
                .SetEase(Engine::Ease::InCirc)
                .OnComplete([=] {
                    if (sound) {
                        sound->Play();
                    }
                    if (!colours) {
                        return;
                    }
                    Engine::Image* overlayImage = colours.Get();
                    Engine::Tweens::To(
                        overlayImage, [overlayImage] { return overlayImage->Color.a; },
                        [overlayImage](float a) { overlayImage->Color.a = a; }, 1.0f, 0.15f)
                        .SetDelay(1.0f)
                        .SetEase(Engine::Ease::InOutQuad)
                        .OnComplete([=] {
                            // Reached about 2.1 s after Show, once the colour is full. It comes
                            // before the panel is tested, so it runs even if the panel is gone,
                            // whereas onFinished needs the shake to complete.
                            if (onStickerApplied) {
                                onStickerApplied();
                            }
                            if (!passport) {
                                return;
                            }
                            // An elasticity above 1 acts as 1.
                            Engine::Tweens::PunchRotation(passport->GetTransform(),
                                                          {0.0f, 0.0f, 10.0f}, 1.0f, 3, 30.0f)
                                .SetDelay(0.1f)
                                .SetEase(Engine::Ease::InOutQuad)
                                .OnComplete([onFinished] {
                                    if (onFinished) {
                                        onFinished();
                                    }
                                });
                        });
                });
        });
}

void PassportAnimation::Hide(std::function<void()> onFinished) {
    // A panel that is not active in the hierarchy counts as hidden already: the call ends here and
    // onFinished does not run.
    if (!_passport || !_passport->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    Engine::Ref<Engine::RectTransform> passport = _passport;
    // A slide-in still under way moves the same rect, so it is killed first; otherwise two tweens
    // would set the position against each other.
    Engine::Tweens::Kill(_passport.Get());
    MoveAnchored(_passport.Get(), HiddenPosition, 0.5f)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([passport, onFinished] {
            if (passport) {
                passport->GetGameObject()->SetActive(false);
            }
            if (onFinished) {
                onFinished();
            }
        });
}

// Tweens are killed by target: the slide runs on the panel's rect and the shake on its transform,
// the stamp and the colour fade on the images. That is why both an object and its transform are
// named here; leaving one out would let an old step write into the new run.
void PassportAnimation::StopAnimations() {
    if (_passport) {
        Engine::Tweens::Kill(_passport.Get());
        Engine::Tweens::Kill(_passport->GetTransform());
    }
    for (const auto& image : {_leftStickerImage, _rightStickerImage, _stickerImage}) {
        if (image) {
            Engine::Tweens::Kill(image.Get());
            Engine::Tweens::Kill(image->GetTransform());
        }
    }
}

void PassportAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("_passport", _passport);
    v.Field("_leftStickerImage", _leftStickerImage);
    v.Field("_rightStickerImage", _rightStickerImage);
    v.Field("_stickerImage", _stickerImage);
    v.Field("_soundEffect", _soundEffect);
    v.Field("_questionMarkStickerFill", _questionMarkStickerFill);
    v.Field("_questionMarkStickerMonochromatic", _questionMarkStickerMonochromatic);
}

}  // namespace Gameplay::Animations
