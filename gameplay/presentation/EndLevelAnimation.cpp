/*
 * Runs the end-of-level sequence in two halves joined by the player's continue. A routine animates
 * the bags and shows the button; OnContinued then starts a chain of callbacks that clears the bags
 * and ends in Finish, passing through passport and flight after a world's last level. The steps
 * share the board in _data, and _run tells callbacks of the current sequence from those of an
 * older one. Scene references are tested before use, so a missing piece skips its step and the
 * chain goes on.
 */
#include "gameplay/presentation/EndLevelAnimation.h"

#include <algorithm>
#include <utility>

#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(EndLevelAnimation);

namespace {

// Where the bags slide to, off the right of the screen.
constexpr float SlideOutX = 15.0f;

// Applies the collider's transform to its points, so that item and bag outlines can be compared in
// one common space.
PolygonShape2D WorldOutline(const Engine::PolygonCollider2D& collider) {
    PolygonShape2D shape(collider.Points());
    shape.ApplyTransform(collider.GetTransform());
    return shape;
}

}  // namespace

void EndLevelAnimation::Awake() {
    // Also sets the caption's scale to zero, the size it later grows from.
    HideAll();
}

std::function<void()> EndLevelAnimation::Guarded(std::function<void()> action) {
    Engine::Ref<EndLevelAnimation> self = this;
    // The number is copied when the action is wrapped. An action wrapped in run 3 does nothing
    // once HideAll or Play has raised _run to 4.
    const std::uint64_t run = _run;
    return [self, run, action = std::move(action)] {
        if (self && self->_run == run && action) {
            action();
        }
    };
}

void EndLevelAnimation::Play(EndLevelAnimationData data, std::function<void()> onFinished) {
    // A sequence still running belongs to the board before this one.
    StopAllRoutines();
    DropContinueHandler();
    // Raised before the routine starts, so that the actions it wraps carry the number of this run.
    ++_run;
    _data = std::move(data);
    _onFinished = std::move(onFinished);
    StartRoutine(MoveToNextLevelRoutine());
}

void EndLevelAnimation::HideAll() {
    StopAllRoutines();
    // Stopping routines does not reach callbacks already handed to tweens or other components; the
    // new number disarms those wrapped by Guarded.
    ++_run;
    _onFinished = nullptr;
    DropContinueHandler();
    if (_levelCompletedText) {
        // The tween goes first, or a caption still growing would overwrite the zero scale.
        Engine::Tweens::Kill(_levelCompletedText->GetTransform());
        _levelCompletedText->GetTransform().SetLocalScale({});
    }
    if (_passportAnimation) {
        _passportAnimation->StopAnimations();
        if (_passportAnimation->Visible()) {
            // No follow-up is passed, so hiding the passport here does not lead on to the flight.
            _passportAnimation->Hide(nullptr);
        }
    }
    if (_worldProgressBar) {
        _worldProgressBar->Hide();
    }
    if (_nextDestinationLabels) {
        _nextDestinationLabels->Hide();
    }
    if (_airplaneAnimation) {
        _airplaneAnimation->Stop();
    }
}

void EndLevelAnimation::DropContinueHandler() {
    if (_continueSource && _continueToken != 0) {
        _continueSource->OnContinued.Remove(_continueToken);
    }
    _continueSource = nullptr;
    _continueToken = 0;
}

const Levels::World* EndLevelAnimation::WorldOfLevel() const {
    return _levels ? _levels->GetWorldThatLevelBelongsTo(_data.LevelIndex) : nullptr;
}

void EndLevelAnimation::ShootConfetti(float delay) {
    if (_confetti) {
        _confetti->Shoot(delay);
    }
}

void EndLevelAnimation::AttachPackedItems() {
    for (const auto& itemRef : _data.SpawnedItems) {
        WorldItem* item = itemRef.Get();
        if (item == nullptr || item->Collider() == nullptr) {
            continue;
        }
        const PolygonShape2D itemShape = WorldOutline(*item->Collider());
        // An item inside two bags ends up with the later one.
        for (const auto& bagRef : _data.SpawnedBags) {
            Bag* bag = bagRef.Get();
            if (bag == nullptr || bag->Collider() == nullptr) {
                continue;
            }
            if (itemShape.IsShapeFullyInside(WorldOutline(*bag->Collider()))) {
                // As a child of the bag, the item shares its later punch, wiggle and slide.
                item->GetTransform().SetParent(&bag->GetTransform(), true);
            }
        }
    }
}

Engine::Routine EndLevelAnimation::MoveToNextLevelRoutine() {
    // Done before any bag moves, because the containment test uses the positions of the moment; a
    // bag already turned or shifted might no longer enclose its items.
    AttachPackedItems();
    co_await AnimateBagOut();

    if (LevelPlay* play = _data.GameplayController.Get()) {
        _continueSource = play;
        _continueToken = play->OnContinued.Add(Guarded([this] { OnContinued(); }));
    }
    if (const Levels::World* world = WorldOfLevel(); world != nullptr && _worldProgressBar) {
        // For the third of five levels k is 2, so the bar fills from 0.4 to 0.6.
        const float k = static_cast<float>(world->GetLocalIndexOfLevel(_data.LevelIndex));
        const float n = static_cast<float>(world->Levels.size());
        _worldProgressBar->Show(k / n, (k + 1.0f) / n, _data.LevelIndex, nullptr);
    }
    if (_continueButton) {
        _continueButton->Show();
    }
}

Engine::Routine EndLevelAnimation::AnimateBagOut() {
    std::vector<Engine::Ref<Bag>>& bags = _data.SpawnedBags;
    if (bags.size() > 1) {
        // The bag used last is animated first (and later decides when the next level starts).
        auto last = std::find(bags.begin(), bags.end(), _data.LastBagThatUserPutItemIn);
        // An empty reference could match an empty entry in the list, so it is ruled out first. The
        // swap matters later too: MoveBagsOut ties the next step to the first live bag.
        if (_data.LastBagThatUserPutItemIn && last != bags.end() && last != bags.begin()) {
            std::iter_swap(bags.begin(), last);
        }
    }
    const bool single = bags.size() == 1;
    // Bags take turns, because the waits are inside the loop. Each wait may outlast its bag, hence
    // the repeated tests of the reference.
    for (size_t i = 0; i < bags.size(); ++i) {
        Engine::Ref<Bag> bag = bags[i];
        if (!bag) {
            continue;
        }
        Engine::Tweens::PunchScale(bag->GetTransform(), {0.08f, 0.08f, 0.08f}, 0.5f, 5, 1.0f)
            .SetEase(Engine::Ease::InOutQuad);
        co_await Engine::Seconds(0.5f);
        if (single && bag) {
            Engine::Tweens::Move(bag->GetTransform(), {}, 0.25f).SetEase(Engine::Ease::InOutQuad);
            co_await Engine::Seconds(0.25f);
        }
        if (!bag) {
            continue;
        }
        const float initial = bag->GetTransform().EulerZ();
        // The first swing goes to +10 degrees in 0.15 seconds and to -10 in 0.3; the second goes
        // to +5 and -5, each in 0.3. With the opening punch, a bag takes 1.55 seconds, or 1.8 when
        // it is alone and moves to the origin first.
        for (int wiggle = 0; wiggle < 2; ++wiggle) {
            const float angle = 10.0f - 5.0f * static_cast<float>(wiggle);
            const float there = wiggle == 0 ? 0.15f : 0.3f;
            if (bag) {
                Engine::Ref<Bag> turning = bag;
                Engine::Tweens::RotateZ(bag->GetTransform(), initial + angle, there)
                    .SetEase(Engine::Ease::InOutQuad)
                    .OnComplete([turning, initial, angle] {
                        if (turning) {
                            Engine::Tweens::RotateZ(turning->GetTransform(), initial - angle, 0.3f)
                                .SetEase(Engine::Ease::InOutQuad);
                        }
                    });
            }
            // Covers both halves of the swing, so the next one starts after the return tween has
            // had its time.
            co_await Engine::Seconds(there + 0.3f);
        }
        if (bag) {
            // Not waited for: the bag straightens while the next bag, or the confetti, begins.
            Engine::Tweens::RotateZ(bag->GetTransform(), initial, 0.15f)
                .SetEase(Engine::Ease::InOutQuad);
        }
    }
    ConfettiAndLevelCompletedText();
    // Slightly shorter than the caption's 0.3 of growth, so the progress bar and button follow
    // just before it reaches full size.
    co_await Engine::Seconds(0.25f);
}

void EndLevelAnimation::ConfettiAndLevelCompletedText() {
    ShootConfetti(0.0f);
    if (_levelCompletedText) {
        Engine::Tweens::Scale(_levelCompletedText->GetTransform(), Engine::Vector3::One(), 0.3f)
            .SetEase(Engine::Ease::InOutQuad);
    }
    if (_gameplayAudio) {
        _gameplayAudio->PlayConfettiSoundEffect();
    }
}

void EndLevelAnimation::OnContinued() {
    // The controller drops its handlers after raising; this one has served.
    _continueSource = nullptr;
    _continueToken = 0;
    const Levels::World* world = WorldOfLevel();
    // A level that belongs to no known world counts as not last and takes the short path without
    // passport or flight.
    const bool lastLevel = world != nullptr && world->IsLevelLastInThisWorld(_data.LevelIndex);
    MoveBagsOut(Guarded([this, lastLevel] { StartNextLevel(lastLevel); }));
    if (!lastLevel) {
        ShootConfetti(0.0f);
    }
    if (_levelCompletedText) {
        Engine::Tweens::Scale(_levelCompletedText->GetTransform(), {}, 0.3f)
            .SetEase(Engine::Ease::InOutQuad);
    }
}

void EndLevelAnimation::MoveBagsOut(std::function<void()> onCompleted) {
    if (_closingBagAnimation) {
        _closingBagAnimation->Play(_data.SpawnedBags);
    }
    bool first = true;
    for (const auto& bagRef : _data.SpawnedBags) {
        Bag* bag = bagRef.Get();
        if (bag == nullptr) {
            continue;
        }
        Engine::Ref<Engine::GameObject> object = bag->GetGameObject();
        // The first bag's arrival asks for what comes next; a level always has a bag.
        std::function<void()> then = first ? onCompleted : nullptr;
        first = false;
        // The one-second delay leaves room for the lid's 0.2 and a lone bag's move, which ends
        // 0.75 after the start. The slide itself ends at 1.3.
        Engine::Tweens::MoveX(bag->GetTransform(), SlideOutX, 0.3f)
            .SetDelay(1.0f)
            .SetEase(Engine::Ease::InOutQuad)
            .OnComplete([object, then] {
                if (then) {
                    then();
                }
                // Its packed items and its lid go with it.
                if (object) {
                    Engine::Destroy(object.Get());
                }
            });
    }
    // Still true only when the list is empty or holds nothing but null references; without this
    // call the sequence would never reach StartNextLevel.
    if (first && onCompleted) {
        onCompleted();  // no bag left to wait for
    }
}

void EndLevelAnimation::StartNextLevel(bool isLastLevel) {
    if (!isLastLevel) {
        if (_worldProgressBar) {
            _worldProgressBar->Hide();
        }
        Finish();
        return;
    }
    const Levels::World* world = WorldOfLevel();
    const Levels::World* nextWorld = world && _levels ? _levels->GetNextWorld(*world) : nullptr;
    ShootConfetti(0.2f);

    auto flight = Guarded([this, world, nextWorld] {
        if (_nextDestinationLabels) {
            _nextDestinationLabels->Show(nextWorld, DestinationLabelsSeconds);
        }
        // With no next world the finished world's vehicle flies, and the airplane is the last
        // resort.
        const AirplaneSkins skin = nextWorld
                                       ? nextWorld->AirplaneSkin
                                       : (world ? world->AirplaneSkin : AirplaneSkins::Airplane);
        // Guarded separately from the flight, since the sequence can be cancelled while the
        // vehicle is in the air.
        auto arrived = Guarded([this] {
            if (_worldProgressBar) {
                _worldProgressBar->Hide();
            }
            Finish();
        });
        if (_airplaneAnimation) {
            // Only a world's last level gets this far, so the flag is fixed to true.
            _airplaneAnimation->Show(skin, arrived, true);
        } else {
            arrived();
        }
    });
    if (!_passportAnimation) {
        flight();
        return;
    }
    _passportAnimation->SetWorldsData(world, nextWorld);
    _passportAnimation->Show(Guarded([this, flight] {
                                 // A visible passport is handed the flight as its follow-up to
                                 // hiding; one already out of sight has nothing to hide, so the
                                 // flight starts directly.
                                 if (_passportAnimation && _passportAnimation->Visible()) {
                                     _passportAnimation->Hide(flight);
                                 } else {
                                     flight();
                                 }
                             }),
                             Guarded([this] { ShootConfetti(0.0f); }));
}

void EndLevelAnimation::Finish() {
    // Once only: the action is taken before it runs, since it may start the next level.
    std::function<void()> onFinished = std::move(_onFinished);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a second
    // Finish then finds nothing to run.
    _onFinished = nullptr;
    if (onFinished) {
        onFinished();
    }
}

void EndLevelAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("_gameplayAudio", _gameplayAudio);
    v.Field("_closingBagAnimation", _closingBagAnimation);
    v.Field("_passportAnimation", _passportAnimation);
    v.Field("_worldProgressBar", _worldProgressBar);
    v.Field("_confetti", _confetti);
    v.Field("_levelCompletedText", _levelCompletedText);
    v.Field("_continueButton", _continueButton);
    v.Field("_airplaneAnimation", _airplaneAnimation);
    v.Field("_nextDestinationLabels", _nextDestinationLabels);
    v.Field("_levels", _levels);
}

}  // namespace Gameplay::Animations
