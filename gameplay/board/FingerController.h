// An animated finger over the board: it points at an object, bobbing above it, or shows the
// player how to move an item by sliding from the item to its place, over and over.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Gameplay {

class FingerController : public Engine::Component {
public:
    enum class AnimationTypes { None = 0, Pointing = 1, GuideToMove = 2 };

    static constexpr float MinDistanceFromTarget = 2.0f;
    static constexpr float MaxDistanceFromTarget = 3.0f;
    // The guide slides from start to end in this many seconds, then starts over.
    static constexpr float GuideCycleSeconds = 2.0f;

    bool Visible() const;
    AnimationTypes AnimationType() const { return _animationType; }

    // Shows or hides the finger; hiding also ends its animation.
    void SetVisibility(bool visible);
    // The guide from world point `posA` towards `posB`; called every frame while it guides.
    void SetPositionsToMoveGuide(Engine::Vector3 posA, Engine::Vector3 posB);
    // The same between the current positions of two objects.
    void SetTargetsToMoveGuide(Engine::GameObject* targetA, Engine::GameObject* targetB);
    // Points at the object and follows it.
    void SetTargetToPointAt(Engine::GameObject* target);

    // Places the finger `distance` back from `pointsAt` along `direction`, turned towards it.
    void UpdateFingerPositionAndRotation(Engine::Vector3 pointsAt, Engine::Vector3 direction,
                                         float distance);
    // Pointing: bobs between the two distances straight above the point.
    void UpdateFingerPositionAndRotation(Engine::Vector3 pointsAt);

    void Awake() override;
    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::GameObject> _finger;
    AnimationTypes _animationType = AnimationTypes::None;
    Engine::Ref<Engine::GameObject> _targetA;
    Engine::Ref<Engine::GameObject> _targetB;
    float _animationT = 0.0f;
};

}  // namespace Gameplay

LUGORA_ENUM_NAMES(Gameplay::FingerController::AnimationTypes,
                  {Gameplay::FingerController::AnimationTypes::None, "None"},
                  {Gameplay::FingerController::AnimationTypes::Pointing, "Pointing"},
                  {Gameplay::FingerController::AnimationTypes::GuideToMove, "GuideToMove"});
