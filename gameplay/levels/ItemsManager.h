// The catalogue of item kinds, loaded from the content folder "Items".
#pragma once

#include <vector>

#include "gameplay/levels/ItemData.h"
#include "platform/engine/Component.h"

namespace Gameplay::Levels {

class ItemsManager : public Engine::Component {
public:
    static constexpr const char* ItemsFolder = "Items";

    // Every item kind in content order; loads them first if that has not happened yet.
    const std::vector<const ItemData*>& Items();

    void OnEnable() override { Load(); }

private:
    void Load();
    std::vector<const ItemData*> _items;
};

}  // namespace Gameplay::Levels
