/*
 * Plays the progress bar as a chain of tweens, each started by the completion of the one before:
 * the root scales up, the fill grows and, for a complete world, the icon punches. The caller's
 * callback runs at the end of that chain. Show first kills what an earlier Show or Hide left
 * running, since they share the same root and fill.
 */
#include "gameplay/presentation/WorldProgressBar.h"

#include "gameplay/board/MathFunctions.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(WorldProgressBar);

void WorldProgressBar::Awake() {
    // Show recolours the fill, so the authored colour is saved here for worlds without an accent.
    if (_fill) {
        _authoredFill = _fill->Color;
    }
}

void WorldProgressBar::OnEnable() {
    if (_root) {
        _root->SetActive(false);
    }
}

bool WorldProgressBar::Visible() const {
    return _root && _root->ActiveInHierarchy();
}

void WorldProgressBar::Show(float lastProgress, float progress, int levelIndex,
                            std::function<void()> onFinished) {
    // With nothing to animate, the callback still runs, at once, so a caller waiting for it is not
    // held up.
    if (!_root || !_fill) {
        if (onFinished) {
            onFinished();
        }
        return;
    }
    // Shares of the world are scaled to shares of the bar: 0.4 becomes 0.34 and 1 becomes 0.85.
    const float from = ::Utils::MathFunctions::Map(lastProgress, 0.0f, 1.0f, 0.0f, FullFill);
    const float to = ::Utils::MathFunctions::Map(progress, 0.0f, 1.0f, 0.0f, FullFill);

    const Levels::World* world =
        _levels ? _levels->GetWorldThatLevelBelongsTo(levelIndex) : nullptr;
    _fill->Color = world != nullptr && world->AccentColor ? *world->AccentColor : _authoredFill;
    if (world != nullptr) {
        if (_icon) {
            _icon->GetGameObject()->SetActive(true);
            _icon->Sprite = Engine::Sprite::Load(world->WorldIcon);
            _icon->SetNativeSize();
        }
    } else {
        // The bar still plays without a world, in the authored colour and with the icon left as it
        // was.
        Engine::Log::Error("Couldn't find world that level with index of " +
                           std::to_string(levelIndex) + " belongs to.");
    }

    // A hide still shrinking the bar would deactivate it under the new show.
    Engine::Tweens::Kill(_root->GetTransform());
    // The fill tween is keyed to the image, not the root's transform, so it needs its own kill.
    Engine::Tweens::Kill(_fill.Get());
    _root->SetActive(true);
    _root->GetTransform().SetLocalScale({});
    _fill->FillAmount = from;

    // The callbacks outlive this call, so they capture refs that can be tested instead of reaching
    // through the component.
    Engine::Ref<Engine::Image> fill = _fill;
    Engine::Ref<Engine::Image> icon = _icon;
    // Half a second of bounce, half a second of delay and half a second of filling put the end of
    // the fill about 1.5 seconds after Show.
    Engine::Tweens::Scale(_root->GetTransform(), Engine::Vector3::One(), 0.5f)
        .SetEase(Engine::Ease::InOutBounce)
        .OnComplete([fill, icon, to, onFinished] {
            if (!fill) {
                return;
            }
            Engine::Image* image = fill.Get();
            Engine::Tweens::To(
                image, [image] { return image->FillAmount; },
                [image](float amount) { image->FillAmount = amount; }, to, 0.5f)
                .SetDelay(0.5f)
                .SetEase(Engine::Ease::InOutQuad)
                .OnComplete([icon, to, onFinished] {
                    // Only a progress of 1 reaches FullFill; a smaller share skips the punch and
                    // finishes directly.
                    if (to >= FullFill && icon) {
                        Engine::Tweens::PunchScale(icon->GetTransform(), {0.4f, 0.4f, 0.4f}, 0.4f,
                                                   5, 0.25f)
                            .OnComplete([onFinished] {
                                if (onFinished) {
                                    onFinished();
                                }
                            });
                    } else if (onFinished) {
                        onFinished();
                    }
                });
        });
}

void WorldProgressBar::Hide() {
    // This also covers a missing root, which the lines below dereference.
    if (!Visible()) {
        return;
    }
    Engine::Ref<Engine::GameObject> root = _root;
    // Stops an unfinished bounce, which would fight the shrink over the scale and start the fill
    // when it completed.
    Engine::Tweens::Kill(_root->GetTransform());
    Engine::Tweens::Scale(_root->GetTransform(), {}, 0.1f)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([root] {
            if (root) {
                root->SetActive(false);
            }
        });
}

void WorldProgressBar::Fields(Engine::FieldVisitor& v) {
    v.Field("_root", _root);
    v.Field("_fill", _fill);
    v.Field("_icon", _icon);
    v.Field("_levels", _levels);
}

}  // namespace Gameplay::UI
