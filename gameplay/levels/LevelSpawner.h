// Turns a level into objects on the board: sets the camera zoom, drops the bags in one after
// another, pops the items in at their start positions, gives every item its solution place,
// and announces that the level is ready. Owns the lists of bags and items on the board.
#pragma once

#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Engine {
class Camera;
}

namespace Gameplay::Levels {

class LevelsManager;

class LevelSpawner : public Engine::Component {
public:
    static constexpr float SpawnDelay = 0.5f;

    Engine::Event<const Level&> OnFinishedSpawningLevel;

    // Asks the level store for the level, which answers at once, and starts spawning it.
    void Spawn(int levelIndex);
    void OnLevelReturned(const Level& level);
    void SpawnLastMinuteItems();
    // Stops a level that is still dropping in: no more bags or items arrive and the level is
    // not announced as ready.
    void Stop();
    void RemoveSpawnedItem(WorldItem* item);

    // The level's main bag; empty once destroyed and until the next main bag is placed.
    Bag* MainBag() const { return _bag.Get(); }
    const Level& CurrentLevel() const { return _currentLevel; }
    std::vector<Engine::Ref<Bag>>& SpawnedBags() { return _spawnedBags; }
    std::vector<Engine::Ref<WorldItem>>& SpawnedItems() { return _spawnedItems; }

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine DelayedSpawnLevel(Level level, float delay);
    Engine::Routine SpawnBag(Engine::TemplateRef prefab, Engine::Vector3 position,
                             Engine::Quaternion rotation, bool mainBag, bool animateIn);
    void SpawnItems(const std::vector<Level::ItemInfo>& items);
    static float CameraSizeFor(const Level& level);
    void SetCameraSize(const Level& level);
    WorldItem* CreateItem(const Level::ItemInfo& entry);

    // The hint button object, shown for every level but tutorials.
    Engine::Ref<Engine::GameObject> _hintButton;
    // The camera zoomed to each level, and the store the levels come from.
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<LevelsManager> _levelsManager;
    Engine::Ref<Bag> _bag;
    std::vector<Engine::Ref<Bag>> _spawnedBags;
    Level _currentLevel;
    std::vector<Engine::Ref<WorldItem>> _spawnedItems;
};

}  // namespace Gameplay::Levels
