// The player's saved progress. Every read and write of the level index goes straight to the
// preference store; there is no cached copy.
#pragma once

#include "platform/storage/Prefs.h"

namespace Main {

class GameData {
public:
    static constexpr const char* CurrentLevelIndexKey = "CurrentLevelIndex";

    // The highest level index the player has reached.
    static int CurrentLevelIndex() { return Engine::Prefs::GetInt(CurrentLevelIndexKey, 0); }
    static void SetCurrentLevelIndex(int index) {
        Engine::Prefs::SetInt(CurrentLevelIndexKey, index);
    }
    // The world whose authored levels are played; nothing changes it.
    static int WorldIndex() { return _worldIndex; }
    static void SetWorldIndex(int index) { _worldIndex = index; }

private:
    static inline int _worldIndex = 0;
};

}  // namespace Main
