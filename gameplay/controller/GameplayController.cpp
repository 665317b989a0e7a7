/*
 * Runs one play of a level from spawning to the hand-over to the next. StartGame stops the old
 * play, resets the state, clears the board and spawns; Update then drives dragging, the idle timer
 * and the attention cues. A release or a discarded item leads through UpdateItemsState, which
 * refreshes the placement states, to CheckForFinish, which reads them. When all live items are
 * packed, FinishedLevel passes the board to the end sequence, whose callback starts the next
 * level. Delayed callbacks share this object, so _play, _finished and _showingHint tell them and
 * the buttons what still applies.
 */
#include "gameplay/controller/GameplayController.h"

#include <algorithm>
#include <utility>

#include "gameplay/GameData.h"
#include "gameplay/GameRoot.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/levels/LevelsManager.h"
#include "localization/LocalizationSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "sdk/Corvel.h"
#include "services/analytics/AnalyticsController.h"
#include "services/notifications/Notifications.h"
#include "ui/UIEvent.h"
#include "ui/UIExtensions.h"
#include "ui/UIMasterCanvas.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(GameplayController);

using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;
using Framework::Analytics::AnalyticsController;
using Localization::LocalizationSystem;
using Main::GameData;
using Main::GameRoot;

namespace {

constexpr float HintMoveDuration = 0.15f;
constexpr float HintMoveMaxDelay = 0.5f;

// What the gameplay screen's controls may call.
template <typename Call>
bool RegisterControl(const char* method, Call call) {
    // The method string is the name a screen control calls by, so it has to match the screen's
    // data rather than the C++ name.
    return UI::UIMethods::Register<GameplayController>("GameplayController", method,
                                                       std::move(call));
}
// Initialising this constant performs the registrations when the program loads; its value is not
// read. The && chain stops at the first registration that returns false, leaving the later ones
// undone.
[[maybe_unused]] const bool controlsRegistered =
    RegisterControl("HandleRestart",
                    [](GameplayController& c, const std::string&) { c.HandleRestart(); }) &&
    RegisterControl("Continue", [](GameplayController& c, const std::string&) { c.Continue(); }) &&
    RegisterControl("Leave",
                    [](GameplayController& c, const std::string& view) { c.Leave(view); }) &&
    RegisterControl("OnClickedHintButton",
                    [](GameplayController& c, const std::string&) { c.OnClickedHintButton(); }) &&
    RegisterControl("ShowHint", [](GameplayController& c, const std::string&) { c.ShowHint(); });

// The dividers of a level's main bag: the child objects of its template.
std::size_t DividerCount(const Engine::TemplateRef& bagTemplate) {
    // A template that cannot be loaded, is not an object or has no children array counts as having
    // no dividers, so the level merely goes without a divider tip. The type checks come before the
    // indexing because a const Json may not be indexed by a key it lacks.
    std::string error;
    const Engine::Json* document = Engine::SceneLoader::TemplateJson(bagTemplate.Path, error);
    if (!document || !document->is_object() || !document->contains("children") ||
        !(*document)["children"].is_array()) {
        return 0;
    }
    return (*document)["children"].size();
}

std::string Text(const std::string& key) {
    return LocalizationSystem::GetTextValue(key);
}

}  // namespace

// Only the members named here reach the visitor. The working state of a drag or play, such as
// _draggableWorldItem, _offset and _play, is not passed on.
void GameplayController::Fields(Engine::FieldVisitor& v) {
    v.Field("_lvlText", _lvlText);
    v.Field("_gameplayCanvas", _gameplayCanvas);
    v.Field("_hintButton", _hintButton);
    v.Field("_arrowHintController", _arrowHintController);
    v.Field("_fingerController", _fingerController);
    v.Field("_continueButton", _continueButton);
    v.Field("_levelSpawner", _levelSpawner);
    v.Field("_gameplayAudio", _gameplayAudio);
    v.Field("_lastMinuteItemsAnimation", _lastMinuteItemsAnimation);
    v.Field("_popupMessage", _popupMessage);
    v.Field("_dustbin", _dustbin);
    v.Field("_endLevelAnimation", _endLevelAnimation);
    v.Field("_interstitialBreak", _interstitialBreak);
    v.Field("_canDrag", _canDrag);
    v.Field("_dragging", _dragging);
    v.Field("_levelIndex", _levelIndex);
    v.Field("_showingHint", _showingHint);
    v.Field("_currentZPos", _currentZPos);
    v.Field("_playTime", _playTime);
    v.Field("_timeWithoutInput", _timeWithoutInput);
    v.Field("_hintButtonState", _hintButtonState);
    v.Field("_hintState", _hintState);
    v.Field("_finished", _finished);
    v.Field("_spawnedLastMinuteItems", _spawnedLastMinuteItems);
    v.Field("_showDustBinTutorial", _showDustBinTutorial);
    v.Field("_allowHintPopup", _allowHintPopup);
    v.Field("_placedFirstItem", _placedFirstItem);
}

void GameplayController::Awake() {
    // The scratch buffers of the pick-up and overlap tests are made once and reused.
    _raycastHits2D.reserve(MaxPickHits);
    _colliders.reserve(MaxPlacementOverlaps);
    // The callback captures this, so the token is kept for OnDestroy to take the subscription
    // back. Without a spawner there is nothing to subscribe to, and OnDestroy skips the removal in
    // the same way.
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        _spawnedToken = spawner->OnFinishedSpawningLevel.Add(
            [this](const Levels::Level& level) { OnFinishedSpawningLevel(level); });
    }
}

void GameplayController::OnDestroy() {
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        spawner->OnFinishedSpawningLevel.Remove(_spawnedToken);
    }
}

const Levels::Level& GameplayController::CurrentLevel() const {
    // Stands in when there is no spawner, so callers can read level fields through the reference
    // without a null test. Being static, it outlives the call.
    static const Levels::Level none;
    const Levels::LevelSpawner* spawner = _levelSpawner.Get();
    return spawner ? spawner->CurrentLevel() : none;
}

// ---- Level lifecycle ----

void GameplayController::StopRunningPlay() {
    // Stopping the routines can cut HintRoutine off before it reaches the line that clears
    // _showingHint. The flag is therefore cleared here; left set, it would make ShowHint refuse
    // further hints.
    StopAllRoutines();
    _showingHint = false;
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        spawner->Stop();
    }
    if (Animations::LastMinuteItemsAnimation* banner = _lastMinuteItemsAnimation.Get()) {
        banner->Cancel();
    }
    if (Animations::EndLevelAnimation* sequence = _endLevelAnimation.Get()) {
        sequence->HideAll();
    }
    if (InterstitialBreak* adBreak = _interstitialBreak.Get()) {
        adBreak->Cancel();
    }
    // Marks callbacks of the old play as stale. A discard begun in play 4 captured 4; once this
    // makes it 5, its completion sees the difference and leaves the new board alone.
    ++_play;
}

void GameplayController::StartGame(int levelIndex) {
    StopRunningPlay();
    Levels::LevelsManager* levels = GameRoot::Levels();
    // Keeps the index within the known levels: with a maximum of 30, a request for 35 starts 30.
    // Without a levels manager the index is used as given.
    if (levels && levelIndex >= levels->GetMaxLevelIndex(0)) {
        levelIndex = levels->GetMaxLevelIndex(0);
    }

    _dragging = false;
    _levelIndex = levelIndex;
    _currentZPos = 0.0f;
    _playTime = 0.0f;
    // Back to Pulsing, which also lets the help window appear again: ShowedWindow holds it back
    // for the rest of a play.
    _hintButtonState = HintButtonStates::Pulsing;
    _hintState = HintStates::Waiting;
    if (HintButton* button = _hintButton.Get()) {
        button->Pulsing = true;
    }
    _timeWithoutInput = 0.0f;
    _finished = false;
    _spawnedLastMinuteItems = false;
    _allowHintPopup = true;
    _placedFirstItem = false;
    _showingHint = false;
    OnContinued.Reset();

    if (UI::ContinueButton* button = _continueButton.Get()) {
        button->Hide(true);
    }
    if (DustBin* bin = _dustbin.Get()) {
        bin->Hide();
    }

    // Progress is only ever raised here, so starting an earlier level again does not take later
    // ones away.
    if (GameData::CurrentLevelIndex() < levelIndex) {
        GameData::SetCurrentLevelIndex(levelIndex);
    }
    if (Engine::Text* label = _lvlText.Get()) {
        // Indices count from 0 and the label from 1, so index 0 is shown as 1.
        label->SetText(Text("lvl") + " " + std::to_string(levelIndex + 1));
    }
    // Has to come before Spawn: the old bag and items are found through the same spawner, whose
    // list the new level will fill.
    CleanUp();

    const Engine::GameObject* screen = _gameplayCanvas.Get();
    if (!screen || !screen->ActiveSelf()) {
        if (UI::UIMasterCanvas* master = GameRoot::MasterCanvas()) {
            master->Show("Gameplay");
        }
    }
    if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
        popups->HideAll();
    }
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        spawner->Spawn(levelIndex);
    }
    if (GameRoot::GameCenter) {
        GameRoot::GameCenter->ReportScore(LeaderboardId, levelIndex);
    }
    AnalyticsController::LogEvent("start_game", {{"level_index", levelIndex}});
    // HasScheduled keeps later level starts from scheduling again while a notification is already
    // set.
    if (_levelIndex >= corvel::Corvel::GetMetadataValue(ScheduleNotificationKey,
                                                        ScheduleNotificationDefault) &&
        !Menu::Notifications::HasScheduled()) {
        Menu::Notifications::Schedule();
    }
    // Undoes the lock set by FinishedLevel. Update still waits for the spawner to report a main
    // bag before it handles input.
    _canDrag = true;
}

void GameplayController::CleanUp() {
    Levels::LevelSpawner* spawner = _levelSpawner.Get();
    if (spawner) {
        if (Bag* bag = spawner->MainBag()) {
            Engine::Destroy(bag->GetGameObject());
        }
        for (const Engine::Ref<WorldItem>& item : spawner->SpawnedItems()) {
            // An item destroyed earlier reads null through its Ref and is passed over; the clear
            // below then drops the dead entries together with the live ones.
            if (WorldItem* live = item.Get()) {
                Engine::Destroy(live->GetGameObject());
            }
        }
        spawner->SpawnedItems().clear();
    }
    if (FingerController* finger = _fingerController.Get()) {
        finger->SetVisibility(false);
    }
}

void GameplayController::OnFinishedSpawningLevel(const Levels::Level& level) {
    _allowHintPopup = true;
    _placedFirstItem = false;

    const char* tip = nullptr;
    const std::size_t dividers = DividerCount(level.BagPrefab);
    // At most one tip is shown, and the order of the tests is its priority: a level with a blocked
    // item and two dividers gets only already_packed_tip. A tip also takes the place of the
    // free-hint window, though HintRoutine still honours FreeHint.
    if (std::any_of(level.ItemsToSpawn.begin(), level.ItemsToSpawn.end(),
                    [](const Levels::Level::ItemInfo& entry) { return entry.BlockMovement; })) {
        tip = "already_packed_tip";
    } else if (dividers >= 2) {
        tip = "dividers_tip";  // a bag of three or more rooms
    } else if (dividers == 1) {
        tip = "divider_tip";
    } else if (!level.AdditionalBags.empty()) {
        tip = "many_bags_tip";
    }

    if (tip) {
        if (UI::PopupMessage* popup = _popupMessage.Get()) {
            popup->Show(Text(tip), TipSeconds);
        }
        // The tip already takes up the player's attention, so the idle help window stays off for
        // this level.
        _allowHintPopup = false;
    } else if (level.FreeHint) {
        // Set along with showing the window here, so that Update does not open it a second time
        // when the player idles.
        _hintButtonState = HintButtonStates::ShowedWindow;
        if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
            popups->Show("NeedHelp");
        }
    } else if (!level.LastMinuteItems.empty()) {
        _allowHintPopup = false;
    }

    // Only arms the dust bin message; PickUp shows it with the first movable item lifted and then
    // disarms it.
    _showDustBinTutorial = level.FreeDustBin;
    if (level.FreeDustBin) {
        if (level.FreeDustBinUsages == 0) {
            Engine::Log::Error("You marked level(index:" + std::to_string(level.LevelIndex) +
                               ") to have free dust bin, but you didn't set number of usages. "
                               "Look at: FreeDustBinUsages field");
        }
        _allowHintPopup = false;
    }
}

void GameplayController::Update() {
    const Levels::LevelSpawner* spawner = _levelSpawner.Get();
    const UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas();
    // While a popup is open, dragging is locked or the main bag is missing, the whole step is
    // skipped, so neither the play time nor the idle time advances.
    if (!spawner || !spawner->MainBag() || !_canDrag || (popups && popups->AnyCanvasVisible())) {
        return;
    }
    HandleDragging();
    const float dt = Engine::Time::DeltaTime();
    _playTime += dt;

    const bool popupMessageVisible = _popupMessage && _popupMessage->Visible();
    // The help window opens by itself at most once per play, and only for a player who has packed
    // something, has not used a hint and has then idled. Tutorial levels and a popup message still
    // on screen hold it back.
    if (_allowHintPopup && _placedFirstItem && _hintState == HintStates::Waiting && !_showingHint &&
        !CurrentLevel().ShowTutorial && _hintButtonState != HintButtonStates::ShowedWindow &&
        _timeWithoutInput >= HelpPopupSeconds && !popupMessageVisible) {
        _hintButtonState = HintButtonStates::ShowedWindow;
        if (UI::UIMasterCanvas* canvas = GameRoot::PopupsCanvas()) {
            canvas->Show("NeedHelp");
        }
        _dragging = false;
    }

    // Holding the pointer still counts as input. The reset comes before dt is added, so during a
    // hold the idle time is just one frame long.
    if (Engine::Input::PointerHeld()) {
        _timeWithoutInput = 0.0f;
    }
    _timeWithoutInput += dt;
    CallAttention();
}

void GameplayController::CallAttention() {
    Levels::LevelSpawner* spawner = _levelSpawner.Get();
    if (!spawner) {
        return;
    }
    std::vector<Engine::Ref<WorldItem>>& items = spawner->SpawnedItems();
    // Recent input ends the cues for the whole board, since the item that was flashing may no
    // longer be the one to point out.
    if (_timeWithoutInput <= AttentionSeconds) {
        for (const Engine::Ref<WorldItem>& item : items) {
            if (WorldItem* live = item.Get()) {
                live->SetFlashing(false);
            }
        }
        HideFingers();
        return;
    }
    WorldItem* target = nullptr;
    int notPacked = 0;
    for (const Engine::Ref<WorldItem>& item : items) {
        WorldItem* live = item.Get();
        if (live && live->State != ItemStates::Good) {
            ++notPacked;
            // Keeps the first unpacked item in list order, so the cue stays on the same item from
            // frame to frame until that one is packed.
            target = target ? target : live;
        }
    }
    // Cues are given for the one item left, or for the first of several in a tutorial level; three
    // loose items in an ordinary level get none. A count of 0 also returns here, which is why
    // target is not null below.
    if (!(notPacked == 1 || (notPacked >= 2 && CurrentLevel().ShowTutorial))) {
        if (FingerController* finger = _fingerController.Get()) {
            finger->SetVisibility(false);
        }
        return;
    }
    // Must be asked before SetFlashing: the flag is still false only on the first frame of a cue,
    // so the sound plays once and not on each frame.
    if (!target->Flashing && Audio()) {
        Audio()->Error();
    }
    target->SetFlashing(true);
    // The guide runs from where the item is now to its solution place, and is set again on each
    // frame of the cue, so it follows an item that is still moving.
    if (_levelIndex <= LastGuidedLevelIndex) {
        if (FingerController* finger = _fingerController.Get()) {
            finger->SetPositionsToMoveGuide(target->GetTransform().Position(),
                                            target->FinishPosition);
        }
    }
}

void GameplayController::HideFingers() {
    if (FingerController* finger = _fingerController.Get()) {
        finger->SetVisibility(false);
    }
    if (FingerController* arrow = _arrowHintController.Get()) {
        arrow->SetVisibility(false);
    }
}

void GameplayController::CheckForFinish() {
    Levels::LevelSpawner* spawner = _levelSpawner.Get();
    // Both a release and a completed discard can ask, so _finished keeps one play from being
    // finished twice.
    if (!spawner || _finished) {
        return;
    }
    // A list without live items passes this loop. Release therefore asks only when the list has
    // entries, while the dust bin asks regardless, so throwing away the last item can finish the
    // level.
    for (const Engine::Ref<WorldItem>& item : spawner->SpawnedItems()) {
        if (const WorldItem* live = item.Get(); live && live->State != ItemStates::Good) {
            return;
        }
    }
    const Levels::Level& level = CurrentLevel();
    // With last-minute items still to come, a packed board is only halfway: the banner runs first
    // and its callback spawns them. The flag set there lets the next fully packed board go on to
    // FinishedLevel. A board without a banner goes there directly.
    if (!_spawnedLastMinuteItems && !level.LastMinuteItems.empty()) {
        if (Animations::LastMinuteItemsAnimation* banner = _lastMinuteItemsAnimation.Get()) {
            banner->Show(
                [this] {
                    if (Levels::LevelSpawner* s = _levelSpawner.Get()) {
                        s->SpawnLastMinuteItems();
                    }
                    _spawnedLastMinuteItems = true;
                },
                level.LastMinuteItems);
            return;
        }
    }
    FinishedLevel();
}

void GameplayController::FinishedLevel() {
    HideFingers();
    // Stops Update from handling input or counting time until StartGame opens the board again.
    _canDrag = false;
    if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
        popups->HideAll();
    }
    if (HintButton* button = _hintButton.Get()) {
        button->Pulsing = false;
    }
    // The progress is saved at once, in the background, and the level is reported as finished
    // only once it is on disk, so that no report outlives a finished level that a crash lost.
    if (GameData::CurrentLevelIndex() < _levelIndex + 1) {
        // Finishing index 4 stores 5 as the level to go on with; finishing index 2 again would
        // give 3, which is below 5 and is not stored.
        GameData::SetCurrentLevelIndex(_levelIndex + 1);
    }
    const Levels::Level& level = CurrentLevel();
    AnalyticsController::LogEventOnceSaved(
        "finished_level",
        {{"level_index", _levelIndex},
         {"play_time_seconds", _playTime},
         {"used_hint", _hintState != HintStates::Waiting},
         {"items", static_cast<int>(level.ItemsToSpawn.size() + level.LastMinuteItems.size())}});
    // Cleared only after the event above has taken the value.
    _playTime = 0.0f;
    // From here on ShowHint and CheckForFinish do nothing, and Continue goes through the break
    // that follows a level.
    _finished = true;

    Animations::EndLevelAnimationData data;
    data.GameplayController = this;
    data.LevelIndex = _levelIndex;
    data.LastBagThatUserPutItemIn = _lastBagThatUserPutItemIn;
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        data.Bag = spawner->MainBag();
        data.SpawnedBags = spawner->SpawnedBags();
        // Copied before the list is cleared. With the list empty, the CleanUp in the next
        // StartGame does not destroy items the sequence was given.
        data.SpawnedItems = spawner->SpawnedItems();
        // The items now belong to the sequence.
        spawner->SpawnedItems().clear();
    }
    HandOverFinishedBoard(std::move(data));
}

void GameplayController::HandOverFinishedBoard(Animations::EndLevelAnimationData data) {
    if (Animations::EndLevelAnimation* sequence = _endLevelAnimation.Get()) {
        // NextLevel is passed as a callback, so the next level waits for the sequence instead of
        // starting underneath it.
        sequence->Play(std::move(data), [this] { NextLevel(); });
        return;
    }
    // A board without the sequence (small test scenes) clears itself and goes straight on.
    for (const Engine::Ref<WorldItem>& item : data.SpawnedItems) {
        if (WorldItem* live = item.Get()) {
            Engine::Destroy(live->GetGameObject());
        }
    }
    NextLevel();
}

void GameplayController::NextLevel() {
    Levels::LevelsManager* levels = GameRoot::Levels();
    // There is no index to advance to after the last level, so play ends at the Home view.
    if (levels && levels->IsLastLevel(_levelIndex)) {
        Leave("Home");
        return;
    }
    _levelIndex += 1;
    StartGame(_levelIndex);
    _canDrag = true;
}

void GameplayController::HandleRestart() {
    // Wrapped up so that it can be handed to the ad break when the board has one, and otherwise
    // run at once. Until it runs, the current play is left as it is.
    auto restart = [this] {
        StopAllRoutines();
        _showingHint = false;
        _dragging = false;
        StartGame(_levelIndex);
        if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
            popups->HideAll();
        }
        AnalyticsController::LogEvent("restart_level", {{"level_index", _levelIndex}});
        _currentZPos = 0.0f;
    };
    if (InterstitialBreak* adBreak = _interstitialBreak.Get()) {
        adBreak->BeforeRestart(restart);
    } else {
        restart();
    }
}

void GameplayController::Continue() {
    if (UI::ContinueButton* button = _continueButton.Get()) {
        button->Hide(false);
    }
    Engine::Log::Info("CONTINUE!!");
    // The listeners are told once per press: the reset after the call keeps a later Continue from
    // running the same ones again.
    auto goOn = [this] {
        OnContinued.Invoke();
        OnContinued.Reset();
    };
    // Only a finished level goes through the break; a Continue pressed during play carries on
    // directly.
    if (InterstitialBreak* adBreak = _interstitialBreak.Get(); adBreak && _finished) {
        adBreak->AfterLevel(_levelIndex, goOn);
    } else {
        goOn();
    }
}

void GameplayController::Leave(const std::string& targetView) {
    // Comes before the board is cleared, so that no routine, spawn or sequence of the old play is
    // left working on objects destroyed below.
    StopRunningPlay();
    _dragging = false;
    CleanUp();
    if (UI::UIMasterCanvas* master = GameRoot::MasterCanvas()) {
        master->Show(targetView);
    }
    if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
        popups->HideAll();
    }
    Engine::Scene& scene = Engine::Scene::Active();
    // CleanUp reaches only the main bag and the items still listed by the spawner. Items handed to
    // the end sequence are no longer in that list, and additional bags are not touched there, so
    // the scene itself is searched for what is left.
    for (WorldItem* item : scene.FindObjectsOfType<WorldItem>(true)) {
        Engine::Destroy(item->GetGameObject());
    }
    for (Bag* bag : scene.FindObjectsOfType<Bag>(true)) {
        Engine::Destroy(bag->GetGameObject());
    }
    AnalyticsController::LogEvent("back_to_home",
                                  {{"level_index", _levelIndex},
                                   {"play_time_seconds", _playTime},
                                   {"used_hint", _hintState != HintStates::Waiting}});
}

// ---- Dragging and placement ----

Vector2 GameplayController::PointerWorldPoint() const {
    const Engine::Camera* camera = GameRoot::MainCamera();
    const Vector2 screen = Engine::Input::PointerPosition();
    // Without a camera the screen position is passed through unchanged and serves as the world
    // point.
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY() : screen;
}

void GameplayController::HandleDragging() {
    // A press over the interface belongs to the control there and does not lift an item behind it.
    // After a successful pick-up control falls through to the move below, so the item follows from
    // the same frame.
    if (Engine::Input::PointerDown() && !_dragging && !Utils::UIExtensions::IsPointerOverUI()) {
        PickUp();
    } else if (!Engine::Input::PointerUp() && _dragging) {
        const Vector2 pointer = Engine::Input::PointerPosition();
        const Vector3 position{pointer.x, pointer.y, 0};
        // The distance is measured from the last test, not the last frame, so slow movement adds
        // up: with a threshold of 5, steps of 2 trigger a test on the third, at 6. The test runs
        // before the item is moved below and so judges where the previous frame left it.
        if (Vector3::Distance(_lastMousePosition, position) > RetestDistance) {
            UpdateItemsState(false);
            _lastMousePosition = position;
        }
        if (DustBin* bin = _dustbin.Get()) {
            bin->Highlight = bin->Hovered;
        }
    } else if (Engine::Input::PointerUp() && _dragging) {
        // Returns without moving the item again, because Release may already have started a tween
        // on its position.
        Release();
        return;
    } else {
        return;
    }
    if (!_dragging) {
        return;
    }
    WorldItem* item = _draggableWorldItem.Get();
    if (!item) {
        Engine::Log::Info("HandleDragging: Draggable world item is null!");
        return;
    }
    const Vector2 pointer = PointerWorldPoint();
    Engine::Transform& transform = item->GetTransform();
    // Only x and y follow the pointer; z keeps the depth given at pick-up.
    transform.SetPosition({pointer.x + _offset.x, pointer.y + _offset.y, transform.Position().z});
}

void GameplayController::PickUp() {
    const Vector2 w = PointerWorldPoint();
    if (Engine::Physics2D::OverlapCircle(w, PickRadius, _raycastHits2D, MaxPickHits) == 0) {
        return;
    }
    // The most recently found hit wins among equal depths, the nearest depth wins overall.
    std::vector<Engine::PolygonCollider2D*> hits(_raycastHits2D.rbegin(), _raycastHits2D.rend());
    // Being stable, the sort keeps the reversed order among equal depths. Hits found as A at 0, B
    // at -1 and C at -1 are reversed to C, B, A and stay so, which picks C.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Engine::PolygonCollider2D* a, const Engine::PolygonCollider2D* b) {
                         return a->GetTransform().Position().z < b->GetTransform().Position().z;
                     });
    Engine::GameObject* chosen = hits.front()->GetGameObject();
    // An untagged object in front (a bag, a divider) hides what lies behind it.
    if (!chosen->CompareTag("Draggable")) {
        return;
    }
    WorldItem* item = chosen->GetComponent<WorldItem>();
    if (!item) {
        return;
    }
    _draggableWorldItem = item;
    if (!item->CanBeMoved) {
        // Forgotten again, so that ApplyPlacement does not take a blocked item for the one the
        // player is holding.
        _draggableWorldItem = nullptr;
        Engine::Haptics::ErrorNotification();
        if (Audio()) {
            Audio()->Error();
        }
        if (UI::PopupMessage* popup = _popupMessage.Get()) {
            popup->Show(PrePackedMessage, PrePackedMessageSeconds);
        }
        return;
    }
    // A lifted item counts as loose until the next placement test, even when it was packed a
    // moment ago.
    item->SetState(ItemStates::Normal, false);
    _dragging = true;
    // Lowering the depth at each pick-up puts the item in front of those lifted before it, and the
    // sort above will find it first where they overlap. StartGame sets the depth back to 0.
    _currentZPos -= PickDepthStep;
    Engine::Transform& transform = item->GetTransform();
    const Vector3 position = transform.Position();
    transform.SetPosition({position.x, position.y, _currentZPos});
    item->Dragging = true;
    DustBin* bin = _dustbin.Get();
    if (bin && !CurrentLevel().DustBinDisabled) {
        bin->Show();
    }
    Engine::Haptics::LightImpact();
    if (_showDustBinTutorial) {
        if (UI::PopupMessage* popup = _popupMessage.Get()) {
            popup->Show(Text("free_dustbin"), FreeDustBinSeconds);
        }
        _showDustBinTutorial = false;
        if (bin) {
            bin->ShowTutorial(FreeDustBinSeconds);
        }
    }
    // Keeps the grip where the player touched. An item at (3, 2) gripped at (2.5, 2) gets the
    // offset (0.5, 0), so a pointer at (4, 4) puts it at (4.5, 4) instead of making it jump to the
    // pointer.
    _offset = {position.x - w.x, position.y - w.y};
}

void GameplayController::Release() {
    // Cleared before the placement test below, so ApplyPlacement sees the item as let go: a Good
    // item is no longer drawn in GoodColor, and the bag remembered from the drag is left as it is.
    _dragging = false;
    DustBin* bin = _dustbin.Get();
    if (bin) {
        bin->Hide();
    }
    WorldItem* item = _draggableWorldItem.Get();
    if (!item) {
        // Destroyed while it was held: there is nothing to place.
        Engine::Log::Info("HandleDragging: Draggable world item is null!");
        return;
    }
    item->Dragging = false;
    if (bin && bin->Hovered) {
        PutCurrentItemIntoDustBin();
    } else if (IsItemOutsideGameplayArea(*item)) {
        item->SetState(ItemStates::Normal, false);
        Tweens::Move(item->GetTransform(), item->InitialPosition, ReturnDuration)
            .SetEase(Engine::Ease::InOutQuad);
    } else {
        // The one test of a normal drag that asks for feedback, so the sound and haptics come on
        // letting go and not during the movement.
        UpdateItemsState(true);
        Levels::LevelSpawner* spawner = _levelSpawner.Get();
        if (!spawner) {
            return;
        }
        const auto& items = spawner->SpawnedItems();
        // One packed item is enough, and the flag stays set for the play even if that item is
        // taken out again; the help window in Update waits for it.
        if (std::any_of(items.begin(), items.end(), [](const Engine::Ref<WorldItem>& i) {
                return i && i->State == ItemStates::Good;
            })) {
            _placedFirstItem = true;
        }
        if (!items.empty()) {
            CheckForFinish();
        }
    }
}

bool GameplayController::IsItemOutsideGameplayArea(const WorldItem& item) const {
    const Engine::Camera* camera = GameRoot::MainCamera();
    if (!camera) {
        return false;
    }
    const Vector3 viewport = camera->WorldToViewportPoint(item.GetTransform().Position());
    // Viewport coordinates run from 0 to 1. The item's position is tested, not its outline, and
    // the lowest and highest tenth of the view count as outside: y = 0.05 sends an item back, y =
    // 0.5 keeps it.
    return viewport.x > 1.0f || viewport.x < 0.0f || viewport.y < 0.1f || viewport.y > 0.9f;
}

void GameplayController::UpdateItemsState(bool enableTaptic) {
    Levels::LevelSpawner* spawner = _levelSpawner.Get();
    if (!spawner) {
        return;
    }
    // A copy: feedback never changes the list, but a destroyed item must not be visited.
    const std::vector<Engine::Ref<WorldItem>> items = spawner->SpawnedItems();
    // The answers line up with the copied list by index, so the loop must walk that same copy.
    // Destroyed items have an entry too, which is skipped.
    EvaluatePlacements(items, spawner->SpawnedBags(), _colliders, _placements);
    for (size_t i = 0; i < items.size(); ++i) {
        if (WorldItem* live = items[i].Get()) {
            ApplyPlacement(*live, _placements[i], enableTaptic);
        }
    }
}

void GameplayController::ApplyPlacement(WorldItem& item, const Placement& placement,
                                        bool enableTaptic) {
    // _draggableWorldItem stays set after the release, which lets the final test still recognise
    // the item for its feedback; _dragging tells whether it is held at this moment.
    const bool isDraggedItem = _draggableWorldItem.Get() == &item;
    const bool isDragging = isDraggedItem && _dragging;
    const bool feedback = isDraggedItem && enableTaptic;
    item.SetState(placement.State, isDragging);
    // Remembers the bag even when the item is Bad in it, and keeps the previous one while the item
    // is over no bag. FinishedLevel passes the last one on to the end sequence.
    if (placement.HoldingBag && isDragging) {
        _lastBagThatUserPutItemIn = placement.HoldingBag;
    }
    if (!feedback) {
        return;
    }
    switch (placement.State) {
        case ItemStates::Good:
            Engine::Haptics::LightImpact();
            if (Audio()) {
                Audio()->Ok();
            }
            break;
        case ItemStates::Bad:
            Engine::Haptics::ErrorNotification();
            if (Audio()) {
                Audio()->Error();
            }
            break;
        case ItemStates::Normal:
            Engine::Haptics::LightImpact();
            break;
    }
}

// ---- Dust bin ----

void GameplayController::PutCurrentItemIntoDustBin() {
    // The thrown item is captured now: the player may pick up another one while it shrinks.
    const Engine::Ref<WorldItem> discarded = _draggableWorldItem;
    WorldItem* item = discarded.Get();
    if (!item) {
        return;
    }
    item->SetState(ItemStates::Normal, false);
    // Nothing may pick it up, or count it as lying on another item, while it goes.
    if (Engine::PolygonCollider2D* collider = item->Collider()) {
        collider->SetEnabled(false);
    }
    // Taken by value, so the completion below can compare the play it began in with the current
    // one.
    const std::uint64_t play = _play;
    Tweens::Scale(item->GetTransform(), {0, 0, 0}, DiscardDuration)
        .SetEase(Engine::Ease::InOutQuad)
        .OnComplete([this, discarded, play] {
            WorldItem* gone = discarded.Get();
            // The item may have been destroyed with its board, or a new play may have begun, while
            // it was shrinking; in both cases there is nothing left to do for it.
            if (!gone || play != _play) {
                return;
            }
            if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
                // Taken off the list before the new placement test and finish check, which would
                // otherwise still count it as an unpacked item.
                spawner->RemoveSpawnedItem(gone);
            }
            Engine::Destroy(gone->GetGameObject());
            // Compared first, because the player may have picked up another item in the meantime,
            // which must stay held.
            if (_draggableWorldItem.Get() == gone) {
                _draggableWorldItem = nullptr;
            }
            // Items the discarded one was lying on may now be Good, so the states are worked out
            // anew before the finish check reads them.
            UpdateItemsState(true);
            CheckForFinish();
        });
}

// ---- Hints ----

void GameplayController::OnClickedHintButton() {
    // Logged ahead of the guard in ShowHint, so presses during a running hint are counted here,
    // while hint_button_clicked counts only those that start one.
    AnalyticsController::LogEvent("hint_bulb_clicked", {{"level_index", _levelIndex}});
    ShowHint();
}

void GameplayController::ShowHint() {
    if (_showingHint || _finished) {
        return;
    }
    AnalyticsController::LogEvent("hint_button_clicked", {{"level_index", _levelIndex}});
    if (HintButton* button = _hintButton.Get()) {
        button->Pulsing = false;
    }
    // Set before the routine starts and held across its waits, so a second press cannot start
    // another routine moving the same items.
    _showingHint = true;
    StartRoutine(HintRoutine());
}

void GameplayController::MoveItem(WorldItem& item, Vector3 target) {
    // The random delay staggers the items, so they set off one after another rather than as a
    // block.
    Tweens::Move(item.GetTransform(), target, HintMoveDuration)
        .SetDelay(Engine::Random::Range(0.0f, HintMoveMaxDelay))
        .SetEase(Engine::Ease::InOutQuad);
}

Engine::Routine GameplayController::HintRoutine() {
    const Levels::Level& level = CurrentLevel();
    if (_hintState == HintStates::Waiting) {
        // The || is evaluated before the ?:, so either condition chooses LastTimeUse. Three items
        // without FreeHint give FirstTimeUse; two items give LastTimeUse at once. A second hint in
        // the same play takes the other branch and is LastTimeUse as well.
        _hintState = level.ItemsToSpawn.size() < 3 || level.FreeHint ? HintStates::LastTimeUse
                                                                     : HintStates::FirstTimeUse;
    } else {
        _hintState = HintStates::LastTimeUse;
    }
    if (HintButton* button = _hintButton.Get()) {
        button->Pulsing = false;
    }
    if (UI::UIMasterCanvas* popups = GameRoot::PopupsCanvas()) {
        popups->HideAll();
    }
    // The items are gathered only after this wait, so one discarded or destroyed in the meantime
    // is not moved.
    co_await Engine::Seconds(0.75f);

    // The level's own movable items, smallest first (equal areas keep spawn order); items that
    // arrived at the last minute are told apart by their mark, never by their place in the
    // list, which discarded items shift.
    std::vector<WorldItem*> movable;
    // Plain pointers suffice for both lists because they are used up before the next co_await;
    // beyond it an item may be gone.
    std::vector<WorldItem*> lastMinute;
    if (Levels::LevelSpawner* spawner = _levelSpawner.Get()) {
        for (const Engine::Ref<WorldItem>& item : spawner->SpawnedItems()) {
            WorldItem* live = item.Get();
            if (!live) {
                continue;
            }
            if (live->LastMinute) {
                lastMinute.push_back(live);
            } else if (live->CanBeMoved) {
                movable.push_back(live);
            }
        }
    }
    std::stable_sort(movable.begin(), movable.end(), [](const WorldItem* a, const WorldItem* b) {
        return a->SurfaceArea < b->SurfaceArea;
    });
    if (!movable.empty()) {
        // The first of the greatest area.
        WorldItem* largest = *std::max_element(
            movable.begin(), movable.end(),
            [](const WorldItem* a, const WorldItem* b) { return a->SurfaceArea < b->SurfaceArea; });
        // The fuller hint places all movable items but the largest, which goes back to its start
        // and is left to the player. A single movable item is its own largest and so only returns
        // to its start.
        if (_hintState == HintStates::LastTimeUse) {
            for (WorldItem* item : movable) {
                MoveItem(*item, item == largest ? item->InitialPosition : item->FinishPosition);
            }
        } else {
            for (WorldItem* item : movable) {
                MoveItem(*item, item->InitialPosition);
            }
            // The first hint solves the smaller half, rounded down: of five items, the two
            // smallest go to their places and three return to their starts. The move just queued
            // for these is killed first, or two tweens would pull the same item to different
            // positions.
            for (size_t i = 0; i < movable.size() / 2; ++i) {
                Tweens::Kill(movable[i]->GetTransform());
                MoveItem(*movable[i], movable[i]->FinishPosition);
            }
        }
    }
    if (!level.LastMinuteItems.empty()) {
        // The hint does not solve these; it brings them back to their starting positions, out of
        // the way of the items being placed.
        for (WorldItem* item : lastMinute) {
            MoveItem(*item, item->InitialPosition);
        }
    }
    // A move takes at most 0.5 + 0.15 = 0.65 seconds with its delay, so after 0.85 the items have
    // arrived and the test below judges their final places. Lengthening either constant means
    // lengthening this wait.
    co_await Engine::Seconds(0.85f);
    UpdateItemsState(true);
    co_await Engine::Seconds(1.0f);
    // Released only after the extra second, so another hint cannot start directly on top of this
    // one.
    _showingHint = false;
    AnalyticsController::LogEvent("successfully_used_hint", {{"level_index", _levelIndex}});
}

}  // namespace Gameplay
