/*
 * Keeps authored levels and worlds in two lists, both read from one folder and told apart by
 * record type. The queries scan them in load order and return the first match, so duplicates later
 * in the list are never reached. Levels are handed out as copies, worlds as pointers that are null
 * when nothing matches.
 */
#include "gameplay/levels/LevelsManager.h"

#include <algorithm>

#include "gameplay/GameData.h"
#include "gameplay/levels/LevelGenerator.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

namespace Gameplay::Levels {

LUGORA_REGISTER_COMPONENT(LevelsManager);

void LevelsManager::Fields(Engine::FieldVisitor& v) {
    v.Field("_levelGenerator", _levelGenerator);
}

void LevelsManager::OnEnable() {
    std::string error;
    _levels = Engine::Records::LoadAll<Level>(LevelsFolder, error);
    _worlds = Engine::Records::LoadAll<World>(LevelsFolder, error);
    if (!error.empty()) {
        Engine::Log::Error(error);
    }
}

std::optional<Level> LevelsManager::GetLevelForIndex(int index) {
    for (const Level* level : _levels) {
        if (level->LevelIndex == index && level->WorldIndex == Main::GameData::WorldIndex()) {
            return *level;
        }
    }
    if (LevelGenerator* generator = _levelGenerator.Get()) {
        return generator->GenerateForIndex(index);
    }
    Engine::Log::Error("No level generator for level index " + std::to_string(index));
    return std::nullopt;
}

int LevelsManager::GetMaxLevelIndex(int worldIndex) const {
    // Starting below 0 makes IsLastLevel true even for level 0 when world 0 has no levels.
    int highest = -1;
    for (const Level* level : _levels) {
        if (level->WorldIndex == worldIndex) {
            highest = std::max(highest, level->LevelIndex);
        }
    }
    return highest;
}

// Looks at world 0 only. With a greatest index of 49, level 48 is not the last, while 49 and the
// levels beyond it are.
bool LevelsManager::IsLastLevel(int levelIndex) const {
    return levelIndex >= GetMaxLevelIndex(0);
}

const World* LevelsManager::GetWorldThatLevelBelongsTo(int levelIndex) const {
    for (const World* world : _worlds) {
        // A negative local index means that the level is not in that world.
        if (world->GetLocalIndexOfLevel(levelIndex) >= 0) {
            return world;
        }
    }
    return nullptr;
}

// Neighbours are found by number, not by list position: with worlds 0, 1 and 3, world 1 has no
// next world.
const World* LevelsManager::WorldWithIndex(int worldIndex) const {
    auto it = std::find_if(_worlds.begin(), _worlds.end(),
                           [&](const World* w) { return w->WorldIndex == worldIndex; });
    return it == _worlds.end() ? nullptr : *it;
}

const World* LevelsManager::GetPreviousWorld(const World& current) const {
    return WorldWithIndex(current.WorldIndex - 1);
}

const World* LevelsManager::GetNextWorld(const World& current) const {
    return WorldWithIndex(current.WorldIndex + 1);
}

}  // namespace Gameplay::Levels
