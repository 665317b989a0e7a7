/*
 * Spawning runs as one coroutine, so at most one level is dropping in at a time: OnLevelReturned
 * clears the previous level's lists, cancels its routine and starts DelayedSpawnLevel. That
 * routine awaits each bag before the next and creates the items last, because SpawnItems turns
 * hint positions into world positions through the main bag's transform, which must be at rest by
 * then. Last-minute items come later through their own call and join the same item list.
 */
#include "gameplay/levels/LevelSpawner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "gameplay/GameRoot.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "services/analytics/AnalyticsController.h"

namespace Gameplay::Levels {

LUGORA_REGISTER_COMPONENT(LevelSpawner);

using Engine::Ease;
using Engine::Tweens;
using Engine::Vector3;

namespace {

constexpr float BagDropHeight = 20.0f;
constexpr float BagDropDuration = 0.33f;
// Slightly longer than the 0.33 s drop, so that the bag is at its final position before it shakes,
// the next bag drops or the items are placed.
constexpr float BagSettleWait = 0.34f;
constexpr int PlacedBagSortingOrder = -2;
// Compared with the difference of two EulerZ() values: 90.0 and 90.1 match, 90.0 and 90.2 do not.
constexpr float HintAngleTolerance = 0.15f;

// Items grow from nothing after a short random delay, so that they pop in one by one.
void PopIn(Engine::Transform& transform) {
    // Set at once rather than by the tween, which starts only after its delay; otherwise the item
    // would show at full size until then.
    transform.SetLocalScale({0, 0, 0});
    Tweens::Scale(transform, Vector3::One(), 0.15f)
        .SetDelay(Engine::Random::Range(0.1f, 0.5f))
        .SetEase(Ease::InOutBounce);
}

}  // namespace

void LevelSpawner::Fields(Engine::FieldVisitor& v) {
    v.Field("_hintButton", _hintButton);
    v.Field("_mainCamera", _mainCamera);
    v.Field("_levelsManager", _levelsManager);
}

void LevelSpawner::Spawn(int levelIndex) {
    LevelsManager* levels = _levelsManager.Get();
    if (!levels) {
        Engine::Log::Error("No level store to spawn level " + std::to_string(levelIndex) + " from");
        return;
    }
    // Without a level nothing changes: the board and the current level stay as they were.
    if (std::optional<Level> level = levels->GetLevelForIndex(levelIndex)) {
        OnLevelReturned(*level);
    }
}

void LevelSpawner::OnLevelReturned(const Level& level) {
    _currentLevel = level;
    // Drops the references only; the item objects are not destroyed here, unlike the bags below.
    _spawnedItems.clear();
    for (auto& bag : _spawnedBags) {
        if (Bag* b = bag.Get()) {
            Engine::Destroy(b->GetGameObject());
        }
    }
    _spawnedBags.clear();
    // Has to come before StartRoutine, or it would cancel the new routine too. It also keeps a
    // level still dropping in from adding its bags and items to the lists just cleared.
    StopAllRoutines();
    StartRoutine(DelayedSpawnLevel(level, SpawnDelay));
    // The view zooms to the level's size when it spawns, and the bags and items appear:
    // their rasters are made meanwhile, so that nothing costs the frames they appear in.
    const float cameraSize = CameraSizeFor(level);
    Engine::RenderSystem::PrepareCameraSize(cameraSize);
    Engine::RenderSystem::PrepareTemplate(level.BagPrefab, level.BagRotation.EulerZ(), cameraSize);
    for (const auto& extra : level.AdditionalBags) {
        Engine::RenderSystem::PrepareTemplate(extra.BagPrefab, extra.BagRotation.EulerZ(),
                                              cameraSize);
    }
    for (const Level::ItemInfo& entry : level.ItemsToSpawn) {
        if (entry.Item) {
            Engine::RenderSystem::PrepareTemplate(entry.Item->Prefab, entry.Rotation.EulerZ(),
                                                  cameraSize);
        }
    }
}

// The level is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first wait.
Engine::Routine LevelSpawner::DelayedSpawnLevel(Level level, float delay) {
    if (Engine::GameObject* button = _hintButton.Get()) {
        button->SetActive(!level.ShowTutorial);
    }
    co_await Engine::Seconds(delay);
    SetCameraSize(level);
    // The main bag shakes only when more bags follow. A lone bag takes about 0.5 + 0.34 = 0.84 s
    // until the items appear; with one additional bag it is about 0.5 + 2 * (0.34 + 0.3 + 0.3) =
    // 2.38 s.
    co_await SpawnBag(level.BagPrefab, level.BagPosition, level.BagRotation, true,
                      !level.AdditionalBags.empty());
    for (const auto& extra : level.AdditionalBags) {
        co_await SpawnBag(extra.BagPrefab, extra.BagPosition, extra.BagRotation, false, true);
    }
    SpawnItems(level.ItemsToSpawn);
    Framework::Analytics::AnalyticsController::LogEvent(
        "spawned_level_items", {{"level_index", level.LevelIndex},
                                {"items", static_cast<int>(level.ItemsToSpawn.size())}});
    // Reached even if a bag template failed or SpawnItems stopped early, so listeners can't take
    // it as proof that every item exists.
    OnFinishedSpawningLevel.Invoke(level);
}

// Used both for preparing rasters and for setting the camera, so that the two sizes agree. A size
// of 11 becomes 13.75 with the larger factor.
float LevelSpawner::CameraSizeFor(const Level& level) {
    return level.CameraOrthographicSize * (Main::GameRoot::IsIPhoneX() ? 1.25f : 1.0f);
}

void LevelSpawner::SetCameraSize(const Level& level) {
    if (Engine::Camera* camera = _mainCamera.Get()) {
        camera->OrthographicSize = CameraSizeFor(level);
    }
}

Engine::Routine LevelSpawner::SpawnBag(Engine::TemplateRef prefab, Vector3 position,
                                       Engine::Quaternion rotation, bool mainBag, bool animateIn) {
    Engine::GameObject* object =
        Engine::Instantiate(prefab, position + Vector3(0, BagDropHeight, 0), rotation);
    Bag* bag = object ? object->GetComponent<Bag>() : nullptr;
    // A bad template costs only this bag: the routine returns without waiting and the level goes
    // on with the next one.
    if (!bag) {
        Engine::Log::Error(prefab.Path + " is not a bag template");
        if (object) {
            Engine::Destroy(object);
        }
        co_return;
    }
    if (auto* renderer = object->GetComponent<Engine::SpriteRenderer>()) {
        renderer->SortingOrder = PlacedBagSortingOrder;
    }
    Tweens::Move(object->GetTransform(), position, BagDropDuration).SetEase(Ease::InOutQuad);
    // Set as the drop begins, so MainBag() can return a bag that is still moving.
    if (mainBag) {
        _bag = bag;
    }
    _spawnedBags.emplace_back(bag);
    // The bag may be destroyed while this waits: it is reached through a reference that
    // reads empty then.
    const Engine::Ref<Bag> placed = bag;
    co_await Engine::Seconds(BagSettleWait);
    if (!animateIn || !placed) {
        co_return;
    }
    // The two rotation punches swing to opposite sides, one after the other; the 0.5 s scale punch
    // runs on into the second.
    Tweens::PunchScale(placed->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.5f, 5, 0.2f);
    Tweens::PunchRotation(placed->GetTransform(), {0, 0, 10.0f}, 0.3f, 5, 1.0f);
    co_await Engine::Seconds(0.3f);
    if (!placed) {
        co_return;
    }
    Tweens::PunchRotation(placed->GetTransform(), {0, 0, -10.0f}, 0.3f, 5, 1.0f);
    co_await Engine::Seconds(0.3f);
}

// The entry must have an item, which both callers check first. Returns null, leaving no object
// behind, when the template can't be created or has no WorldItem. FinishPosition is left to the
// caller.
WorldItem* LevelSpawner::CreateItem(const Level::ItemInfo& entry) {
    Engine::GameObject* object = Engine::Instantiate(
        entry.Item->Prefab, Vector3(entry.Position.x, entry.Position.y, 0), entry.Rotation);
    if (!object) {
        return nullptr;
    }
    auto* item = object->GetComponent<WorldItem>();
    if (!item) {
        Engine::Destroy(object);
        return nullptr;
    }
    PopIn(object->GetTransform());
    item->InitialPosition = Vector3(entry.Position.x, entry.Position.y, 0);
    item->SurfaceArea = entry.Item->SurfaceArea;
    return item;
}

void LevelSpawner::SpawnItems(const std::vector<Level::ItemInfo>& items) {
    // A working copy, since each match is removed: two items of the same kind and angle thus get
    // two different places.
    std::vector<Level::ItemInfo> hints = _currentLevel.Hints;
    for (const Level::ItemInfo& entry : items) {
        // A missing item or template ends the whole loop, while a template that fails to give a
        // WorldItem skips just that entry. Items created before the stop stay on the board.
        if (!entry.Item) {
            Engine::Log::Error("there was a null element in items list! stopping SpawnItems loop");
            return;
        }
        if (entry.Item->Prefab.Empty()) {
            Engine::Log::Error(
                "there is no prefab assigned to item data! stopping SpawnItems loop");
            return;
        }
        WorldItem* item = CreateItem(entry);
        if (!item) {
            Engine::Log::Info(std::filesystem::path(entry.Item.Path).stem().string() +
                              " prefab does not have a world item component!");
            continue;
        }
        item->CanBeMoved = !entry.BlockMovement;
        item->BlockedMovementItemColor = entry.BlockedMovementItemColor;
        item->SetState(item->State, false);

        const float angle = entry.Rotation.EulerZ();
        // Position can't take part in the match: the entry holds the start place and the hint
        // holds the solution place.
        auto hint = std::find_if(hints.begin(), hints.end(), [&](const Level::ItemInfo& h) {
            return h.Item && h.Item->Prefab == entry.Item->Prefab &&
                   std::fabs(h.Rotation.EulerZ() - angle) < HintAngleTolerance;
        });
        Bag* mainBag = _bag.Get();
        if (hint != hints.end() && mainBag) {
            // Hints are in the main bag's local space. For an unrotated bag of unit scale at (0,
            // 1), the hint (0.5, -0.25) gives (0.5, 0.75).
            item->FinishPosition = mainBag->GetTransform().TransformPoint(
                Vector3(hint->Position.x, hint->Position.y, 0));
            hints.erase(hint);
        } else {
            Engine::Log::Error("Something went wrong while spawning items! Something with hints");
        }
        // An item without a matching hint is still listed and stays in play; only its
        // FinishPosition is not set.
        _spawnedItems.emplace_back(item);
    }
}

// Unusable entries are passed over without ending the loop, and no hint is looked up, so these
// items get no FinishPosition here.
void LevelSpawner::SpawnLastMinuteItems() {
    for (const Level::ItemInfo& entry : _currentLevel.LastMinuteItems) {
        if (!entry.Item || entry.Item->Prefab.Empty()) {
            continue;
        }
        if (WorldItem* item = CreateItem(entry)) {
            item->LastMinute = true;
            _spawnedItems.emplace_back(item);
        }
    }
}

void LevelSpawner::Stop() {
    StopAllRoutines();
}

// Only takes the item off the list, without destroying it. Passing null removes the references
// whose items are already gone.
void LevelSpawner::RemoveSpawnedItem(WorldItem* item) {
    std::erase_if(_spawnedItems,
                  [item](const Engine::Ref<WorldItem>& r) { return r.Get() == item; });
}

}  // namespace Gameplay::Levels
