/*
 * Finds where a level sits in a world and whether the player is past that world, by scanning
 * Levels and skipping entries that resolve to null.
 */
#include "gameplay/levels/World.h"

#include <algorithm>

#include "gameplay/GameData.h"

namespace Gameplay::Levels {

int World::GetLocalIndexOfLevel(int levelIndex) const {
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i] && Levels[i]->LevelIndex == levelIndex) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool World::IsLevelLastInThisWorld(int levelIndex) const {
    return !Levels.empty() && Levels.back() && Levels.back()->LevelIndex == levelIndex;
}

bool World::IsWorldFinished() const {
    // With level indices 4, 5 and 6 this ends at 6, so the world is finished once the current
    // index is 7 or more.
    int highest = -1;
    for (const auto& level : Levels) {
        if (level) {
            highest = std::max(highest, level->LevelIndex);
        }
    }
    return !Levels.empty() && highest < Main::GameData::CurrentLevelIndex();
}

}  // namespace Gameplay::Levels
