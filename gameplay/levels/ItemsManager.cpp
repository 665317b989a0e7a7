/*
 * Fills the list of item records on enabling or on the first request, and tries the load again on
 * each request for as long as the list is empty.
 */
#include "gameplay/levels/ItemsManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

namespace Gameplay::Levels {

LUGORA_REGISTER_COMPONENT(ItemsManager);

const std::vector<const ItemData*>& ItemsManager::Items() {
    if (_items.empty()) {
        Load();
    }
    return _items;
}

void ItemsManager::Load() {
    std::string error;
    _items = Engine::Records::LoadAll<ItemData>(ItemsFolder, error);
    if (!error.empty()) {
        Engine::Log::Error(error);
    }
}

}  // namespace Gameplay::Levels
