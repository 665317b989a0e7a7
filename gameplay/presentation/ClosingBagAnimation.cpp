/*
 * Builds the closing effect from temporary sprites and chained tweens. Each bag gets a cover as
 * its child; when the cover has shrunk into place, the completion callback plays the sound, spawns
 * two smoke puffs and, if asked, starts the bag's move to the origin. The callbacks run after the
 * call has returned, so they hold references and test them before use. Puffs destroy themselves,
 * while a cover stays attached to its bag.
 */
#include "gameplay/presentation/ClosingBagAnimation.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ListExtensions.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(ClosingBagAnimation);

namespace {

// Above the bag, its items and the finger.
constexpr int CoverSortingOrder = 10;
// One above the cover, so the smoke is drawn over the lid.
constexpr int SmokeSortingOrder = 11;

}  // namespace

void ClosingBagAnimation::Play(const std::vector<Engine::Ref<Bag>>& bags) {
    // The count includes null entries, so one live bag listed beside a null one is closed where it
    // is. An empty list only writes the log line.
    if (bags.size() == 1) {
        Play(bags[0].Get(), true);
    } else {
        for (const auto& bag : bags) {
            Play(bag.Get(), false);
        }
    }
    Engine::Log::Info("BAGS: " + std::to_string(bags.size()));
}

void ClosingBagAnimation::Play(Bag* bag, bool moveToCenter) {
    if (bag == nullptr) {
        return;
    }
    Engine::GameObject* cover = Engine::GameObject::Create("Bag Cover", bag->GetGameObject());
    auto* renderer = cover->AddComponent<Engine::SpriteRenderer>();
    renderer->Sprite = bag->CoverSprite;
    renderer->SortingOrder = CoverSortingOrder;
    Engine::Transform& t = cover->GetTransform();
    // These are local values: as a child of the bag, the cover follows its movement, and its final
    // scale of 1 is relative to the bag.
    t.SetLocalPosition(bag->CoverOffset);
    t.SetLocalRotation({});
    t.SetLocalScale({4.0f, 4.0f, 4.0f});

    Engine::Ref<Bag> closing = bag;
    Engine::Ref<ClosingBagAnimation> self = this;
    Engine::Tweens::Scale(t, Engine::Vector3::One(), 0.2f)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([self, closing, moveToCenter] {
            if (!self || !closing) {
                return;
            }
            if (self->_gameplayAudio) {
                self->_gameplayAudio->PlayBagClosingEffect();
            }
            // Without a collider the bounds shrink to the bag's position and both puffs appear at
            // the same point. With bounds from (-2, -1) to (2, 1), the puffs go to (-2.5, 1) and
            // (1.5, -1), the upper left and lower right corners.
            const Engine::Bounds bounds =
                closing->Collider() ? closing->Collider()->Bounds()
                                    : Engine::Bounds{closing->GetTransform().Position(), {}};
            // Both puffs sit half a unit left of their corners.
            self->Smoke("Smoke Left", {bounds.min().x - 0.5f, bounds.max().y, 0.0f});
            self->Smoke("Smoke Right", {bounds.max().x - 0.5f, bounds.min().y, 0.0f});
            if (moveToCenter) {
                // The delay of 0.35 matches the puffs' 0.2 of growth and 0.15 of rest, so the bag
                // sets off as the smoke begins to shrink.
                Engine::Tweens::Move(closing->GetTransform(), {}, 0.2f)
                    .SetDelay(0.35f)
                    .SetEase(Engine::Ease::InOutQuad);
            }
        });
}

void ClosingBagAnimation::Smoke(const std::string& name, Engine::Vector3 position) {
    // Created without a parent, so a puff stays where it burst when the bag moves away.
    Engine::GameObject* puff = Engine::GameObject::Create(name);
    auto* renderer = puff->AddComponent<Engine::SpriteRenderer>();
    renderer->Sprite = Engine::ListExtensions::RandomItem(_smokeSprites);
    renderer->SortingOrder = SmokeSortingOrder;
    Engine::Transform& t = puff->GetTransform();
    t.SetPosition(position);
    t.SetLocalScale({});
    Engine::Ref<Engine::GameObject> object = puff;
    Engine::Tweens::Scale(t, Engine::Vector3::One(), 0.2f)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([object] {
            if (!object) {
                return;
            }
            // Growth, rest and shrinking add up to 0.55 seconds, after which the puff is
            // destroyed.
            Engine::Tweens::Scale(object->GetTransform(), {}, 0.2f)
                .SetDelay(0.15f)
                .SetEase(Engine::Ease::InOutQuad)
                .OnComplete([object] {
                    if (object) {
                        Engine::Destroy(object.Get());
                    }
                });
        });
}

void ClosingBagAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("_gameplayAudio", _gameplayAudio);
    v.Field("_smokeSprites", _smokeSprites);
}

}  // namespace Gameplay::Animations
