// The scene's level generator: builds a level for an index without an authored one from the
// authored bag templates and the item catalogue. Seeded by the index, so every player gets the
// same level; the computation itself is LevelGeneration.
#pragma once

#include <vector>

#include "gameplay/levels/ItemsManager.h"
#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"

namespace Gameplay::Levels {

class LevelGenerator : public Engine::Component {
public:
    // The finished level, computed inside the call; each call gives a value of its own.
    Level GenerateForIndex(int index);

    const std::vector<Engine::TemplateRef>& BagsPrefabs() const { return _bagsPrefabs; }

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<ItemsManager> _itemsManager;
    std::vector<Engine::TemplateRef> _bagsPrefabs;
};

}  // namespace Gameplay::Levels
