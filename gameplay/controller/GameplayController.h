// Runs the play of one level at a time: starts a level (progress saved, gameplay screen shown,
// board asked of the spawner), sets up the level's help once the board is ready, lets the
// player pick items up and drop them (placement rules, dust bin), gives hints, calls attention
// to idle items, notices when everything is packed and moves on; restarts and leaves on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/DustBin.h"
#include "gameplay/board/FingerController.h"
#include "gameplay/board/HintButton.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/levels/LevelSpawner.h"
#include "gameplay/presentation/ContinueButton.h"
#include "gameplay/presentation/EndLevelAnimation.h"
#include "gameplay/presentation/EndLevelAnimationData.h"
#include "gameplay/presentation/GameplayAudioController.h"
#include "gameplay/presentation/InterstitialBreak.h"
#include "gameplay/presentation/LastMinuteItemsAnimation.h"
#include "gameplay/presentation/LevelPlay.h"
#include "gameplay/presentation/PopupMessage.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Text.h"

namespace Gameplay {

class GameplayController : public LevelPlay {
public:
    enum class HintButtonStates { Idle = 0, Pulsing = 1, ShowedWindow = 2 };
    // How far the player has used the hint in this play of the level.
    enum class HintStates { Waiting = 0, FirstTimeUse = 1, LastTimeUse = 2 };

    static constexpr float PickRadius = 0.12f;
    static constexpr int MaxPickHits = 32;
    static constexpr float PickDepthStep = 0.0005f;
    // Pointer movement (pixels) that makes a drag re-test the board.
    static constexpr float RetestDistance = 0.1f;
    static constexpr float ReturnDuration = 0.1f;
    static constexpr float DiscardDuration = 0.15f;
    static constexpr float AttentionSeconds = 2.0f;
    static constexpr float HelpPopupSeconds = 5.0f;
    static constexpr int LastGuidedLevelIndex = 4;
    static constexpr float TipSeconds = 2.2f;
    static constexpr float FreeDustBinSeconds = 5.5f;
    static constexpr float PrePackedMessageSeconds = 1.5f;
    static constexpr const char* PrePackedMessage = "LOOKS LIKE I ALREADY PACKED SOME THINGS";
    static constexpr const char* LeaderboardId = "lugora_level";
    static constexpr const char* ScheduleNotificationKey = "schedule_notification_after_level";
    static constexpr int ScheduleNotificationDefault = 4;

    const Levels::Level& CurrentLevel() const override;

    // Starts (or restarts) a level; indexes above the last authored one play that one.
    void StartGame(int levelIndex);
    // The restart control: the same level again, also right after it was finished; an
    // advertising break may come first.
    void HandleRestart();
    // The continue button after a finished level: after an advertising break, if one is due,
    // the sequence goes on.
    void Continue();
    // Leaves the level for the named screen of the main master canvas.
    void Leave(const std::string& targetView);
    // The hint control: counts the press, then shows a hint.
    void OnClickedHintButton();
    void ShowHint();

    void CleanUp();
    void CheckForFinish();
    void FinishedLevel();
    // Re-tests every item on the board, in spawn order.
    void UpdateItemsState(bool enableTaptic);
    // Applies the placement rules' answer for one item: its state, colour, the bag it went
    // into and (for the item just dropped) sound and touch feedback.
    void ApplyPlacement(WorldItem& item, const Placement& placement, bool enableTaptic);
    // The item's pivot lies beyond the sides or in the top or bottom tenth of the view.
    bool IsItemOutsideGameplayArea(const WorldItem& item) const;
    // Throws away the item just dropped on the bin.
    void PutCurrentItemIntoDustBin();

    bool Dragging() const { return _dragging; }
    bool CanDrag() const { return _canDrag; }
    bool Finished() const { return _finished; }
    bool ShowingHint() const { return _showingHint; }
    int LevelIndex() const { return _levelIndex; }
    HintStates HintState() const { return _hintState; }
    WorldItem* DraggedItem() const { return _draggableWorldItem.Get(); }
    Bag* LastBagThatUserPutItemIn() const { return _lastBagThatUserPutItemIn.Get(); }
    float TimeWithoutInput() const { return _timeWithoutInput; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    // The set-up of a level whose board is ready: tips, the free help popup, the bin's tutorial.
    void OnFinishedSpawningLevel(const Levels::Level& level);
    void HandleDragging();
    void PickUp();
    void Release();
    void CallAttention();
    void HideFingers();
    // Stops what a play leaves running when the next one starts or the player leaves: the
    // spawner's drop-in, the banner, and this controller's own routines (a hint).
    void StopRunningPlay();
    // The finished board goes to the end-of-level sequence, which calls NextLevel when the
    // player has continued and the bags (and, at a world's end, the trip) are gone.
    void HandOverFinishedBoard(Animations::EndLevelAnimationData data);
    // After a finished level: the next one, or home after the last authored level.
    void NextLevel();
    Engine::Routine HintRoutine();
    void MoveItem(WorldItem& item, Engine::Vector3 target);
    Engine::Vector2 PointerWorldPoint() const;
    Audio::GameplayAudioController* Audio() const { return _gameplayAudio.Get(); }

    // Authored references.
    Engine::Ref<Engine::Text> _lvlText;
    Engine::Ref<Engine::GameObject> _gameplayCanvas;
    Engine::Ref<HintButton> _hintButton;
    Engine::Ref<FingerController> _arrowHintController;
    Engine::Ref<FingerController> _fingerController;
    Engine::Ref<UI::ContinueButton> _continueButton;
    Engine::Ref<Levels::LevelSpawner> _levelSpawner;
    Engine::Ref<Audio::GameplayAudioController> _gameplayAudio;
    Engine::Ref<Animations::LastMinuteItemsAnimation> _lastMinuteItemsAnimation;
    Engine::Ref<UI::PopupMessage> _popupMessage;
    Engine::Ref<DustBin> _dustbin;
    Engine::Ref<Animations::EndLevelAnimation> _endLevelAnimation;
    Engine::Ref<InterstitialBreak> _interstitialBreak;

    // Run-time state.
    Engine::Vector3 _lastMousePosition;
    bool _canDrag = false;
    bool _dragging = false;
    Engine::Vector2 _offset;
    Engine::Ref<WorldItem> _draggableWorldItem;
    Engine::Ref<Bag> _lastBagThatUserPutItemIn;
    int _levelIndex = 0;
    bool _showingHint = false;
    float _currentZPos = 0.0f;
    std::vector<Engine::PolygonCollider2D*> _raycastHits2D;
    float _playTime = 0.0f;
    float _timeWithoutInput = 0.0f;
    HintButtonStates _hintButtonState = HintButtonStates::Idle;
    HintStates _hintState = HintStates::Waiting;
    bool _finished = false;
    bool _spawnedLastMinuteItems = false;
    bool _showDustBinTutorial = false;
    bool _allowHintPopup = true;
    bool _placedFirstItem = false;
    std::vector<Engine::PolygonCollider2D*> _colliders;
    std::vector<Placement> _placements;  // answers of the last whole-board re-test
    // Counts plays (starts and leaves), so that a discard finishing after its play has ended
    // touches nothing of the next one.
    std::uint64_t _play = 0;
    Engine::Event<const Levels::Level&>::Token _spawnedToken = 0;
};

}  // namespace Gameplay

LUGORA_ENUM_NAMES(Gameplay::GameplayController::HintButtonStates,
                  {Gameplay::GameplayController::HintButtonStates::Idle, "Idle"},
                  {Gameplay::GameplayController::HintButtonStates::Pulsing, "Pulsing"},
                  {Gameplay::GameplayController::HintButtonStates::ShowedWindow, "ShowedWindow"});
LUGORA_ENUM_NAMES(Gameplay::GameplayController::HintStates,
                  {Gameplay::GameplayController::HintStates::Waiting, "Waiting"},
                  {Gameplay::GameplayController::HintStates::FirstTimeUse, "FirstTimeUse"},
                  {Gameplay::GameplayController::HintStates::LastTimeUse, "LastTimeUse"});
