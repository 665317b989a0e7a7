// The celebration between two levels. Given the finished board it attaches the packed items
// to their bags, punches and wiggles each bag, fires confetti, grows the level-completed
// caption, fills the world's progress bar and shows the continue button. When the player
// continues, lids close over the bags and the bags slide away; at the end of a world the
// passport is stamped and the vehicle flies to the next destination first. Then it asks the
// gameplay controller for the next level. HideAll cancels all of it, whatever stage it is in.
#pragma once

#include <cstdint>
#include <functional>

#include "gameplay/levels/LevelsManager.h"
#include "gameplay/presentation/AirplaneAnimation.h"
#include "gameplay/presentation/ClosingBagAnimation.h"
#include "gameplay/presentation/Confetti.h"
#include "gameplay/presentation/ContinueButton.h"
#include "gameplay/presentation/EndLevelAnimationData.h"
#include "gameplay/presentation/GameplayAudioController.h"
#include "gameplay/presentation/NextDestinationLabels.h"
#include "gameplay/presentation/PassportAnimation.h"
#include "gameplay/presentation/WorldProgressBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Text.h"

namespace Gameplay::Animations {

class EndLevelAnimation : public Engine::Component {
public:
    // Seconds the destination labels stay while the vehicle flies.
    static constexpr float DestinationLabelsSeconds = 4.0f;

    // Takes the finished board and plays the sequence; `onFinished` (may be empty) runs once,
    // after the player has continued and the bags (and the trip) are gone.
    void Play(EndLevelAnimationData data, std::function<void()> onFinished);
    // Stops the sequence at any stage: nothing of it runs later (no next-level request), and
    // the caption, progress bar, passport, labels and vehicle are hidden.
    void HideAll();

    // The board being celebrated (its bag order as the sequence left it).
    const EndLevelAnimationData& Data() const { return _data; }

    void Awake() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine MoveToNextLevelRoutine();
    Engine::Routine AnimateBagOut();
    void AttachPackedItems();
    void ConfettiAndLevelCompletedText();
    void OnContinued();
    void MoveBagsOut(std::function<void()> onCompleted);
    void StartNextLevel(bool isLastLevel);
    void Finish();
    const Levels::World* WorldOfLevel() const;
    void ShootConfetti(float delay);
    // Wraps an action so that it does nothing once the sequence it belongs to was replaced
    // or cancelled.
    std::function<void()> Guarded(std::function<void()> action);
    void DropContinueHandler();

    Engine::Ref<Audio::GameplayAudioController> _gameplayAudio;
    Engine::Ref<ClosingBagAnimation> _closingBagAnimation;
    Engine::Ref<PassportAnimation> _passportAnimation;
    Engine::Ref<UI::WorldProgressBar> _worldProgressBar;
    Engine::Ref<Confetti> _confetti;
    Engine::Ref<Engine::Text> _levelCompletedText;
    Engine::Ref<UI::ContinueButton> _continueButton;
    Engine::Ref<AirplaneAnimation> _airplaneAnimation;
    Engine::Ref<UI::NextDestinationLabels> _nextDestinationLabels;
    Engine::Ref<Levels::LevelsManager> _levels;

    EndLevelAnimationData _data;
    std::function<void()> _onFinished;
    // Counts plays and cancellations: a step of an older sequence sees a newer number.
    std::uint64_t _run = 0;
    Engine::Ref<LevelPlay> _continueSource;
    Engine::Event<>::Token _continueToken = 0;
};

}  // namespace Gameplay::Animations
