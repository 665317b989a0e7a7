/*
 * Hands the bag templates and the item catalogue to the generation code and returns the level it
 * computes by value.
 */
#include "gameplay/levels/LevelGenerator.h"

#include "gameplay/levels/LevelGeneration.h"
#include "platform/engine/ComponentRegistry.h"

namespace Gameplay::Levels {

LUGORA_REGISTER_COMPONENT(LevelGenerator);

void LevelGenerator::Fields(Engine::FieldVisitor& v) {
    v.Field("_itemsManager", _itemsManager);
    v.Field("_bagsPrefabs", _bagsPrefabs);
}

Level LevelGenerator::GenerateForIndex(int index) {
    // Used when there is no items manager: the level can then have a bag but no items.
    static const std::vector<const ItemData*> none;
    ItemsManager* items = _itemsManager.Get();
    return LevelGeneration::Generate(index, _bagsPrefabs, items ? items->Items() : none);
}

}  // namespace Gameplay::Levels
