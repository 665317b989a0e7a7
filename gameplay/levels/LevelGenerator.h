// Builds a level for an index without an authored one: a random bag, items packed into its
// outline without overlaps (the solution), and the same items scattered above and below the
// bag (the starting layout). Seeded by the index, so every player gets the same level.
#pragma once

#include <functional>
#include <vector>

#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/levels/ItemsManager.h"
#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"

namespace Engine {
class PolygonCollider2D;
}

namespace Gameplay::Levels {

class LevelGenerator : public Engine::Component {
public:
    // Calls `onGenerated` exactly once, before returning, with the finished level.
    void GenerateForIndex(int index, const std::function<void(const Level&)>& onGenerated);
    void StopGenerator();

    // Working lists of the last generation (the solution and the starting layout).
    const std::vector<Level::ItemInfo>& Hints() const { return _hints; }
    const std::vector<Level::ItemInfo>& ItemsToSpawn() const { return _itemsToSpawn; }
    const std::vector<Engine::TemplateRef>& BagsPrefabs() const { return _bagsPrefabs; }

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine GenerateItemsOnArea(const Engine::PolygonCollider2D& area,
                                        std::function<void()> onGenerated);
    void TryPoint(float x, float y, const PolygonShape2D& area);
    void OnGeneratedItemsOnArea();

    Engine::Ref<ItemsManager> _itemsManager;
    std::vector<Engine::TemplateRef> _bagsPrefabs;
    Level _level;
    std::vector<Level::ItemInfo> _hints;
    std::vector<Level::ItemInfo> _itemsToSpawn;
    std::vector<const ItemData*> _candidates;
    std::vector<PolygonShape2D> _hintShapes;  // the outline of each hint, placed
    Engine::Ref<Engine::GameObject> _spawnedBag;
    std::function<void(const Level&)> _onGeneratedAction;
    Engine::RoutineHandle _routine;
};

}  // namespace Gameplay::Levels
