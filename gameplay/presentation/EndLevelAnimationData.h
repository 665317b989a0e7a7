// The finished board as the gameplay controller hands it to the end-of-level sequence.
#pragma once

#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/presentation/LevelPlay.h"
#include "platform/engine/Object.h"

namespace Gameplay::Animations {

struct EndLevelAnimationData {
    // Whose OnContinued the sequence waits for.
    Engine::Ref<LevelPlay> GameplayController;
    // The level's main bag.
    Engine::Ref<Gameplay::Bag> Bag;
    // Every bag of the level in spawn order; the sequence may reorder its copy.
    std::vector<Engine::Ref<Gameplay::Bag>> SpawnedBags;
    // The bag the player last put an item into; may be empty.
    Engine::Ref<Gameplay::Bag> LastBagThatUserPutItemIn;
    // Every item still on the board; they now belong to the sequence.
    std::vector<Engine::Ref<WorldItem>> SpawnedItems;
    int LevelIndex = 0;
};

}  // namespace Gameplay::Animations
