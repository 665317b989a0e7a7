// The store of authored levels and worlds, loaded from the content folder "Levels". Answers
// which level has an index (asking the generator when none was authored) and which world a
// level belongs to.
#pragma once

#include <optional>
#include <vector>

#include "gameplay/levels/Level.h"
#include "gameplay/levels/World.h"
#include "platform/engine/Component.h"

namespace Gameplay::Levels {

class LevelGenerator;

class LevelsManager : public Engine::Component {
public:
    static constexpr const char* LevelsFolder = "Levels";

    // The first authored level of the current world with this index, else a generated one,
    // answered inside the call; empty only without a generator to ask.
    std::optional<Level> GetLevelForIndex(int index);
    // The greatest authored index of the world; -1 when it has no level.
    int GetMaxLevelIndex(int worldIndex) const;
    bool IsLastLevel(int levelIndex) const;
    const World* GetWorldThatLevelBelongsTo(int levelIndex) const;
    const World* GetPreviousWorld(const World& current) const;
    const World* GetNextWorld(const World& current) const;

    const std::vector<const World*>& Worlds() const { return _worlds; }
    const std::vector<const Level*>& AuthoredLevels() const { return _levels; }

    void Fields(Engine::FieldVisitor& v) override;
    void OnEnable() override;

private:
    const World* WorldWithIndex(int worldIndex) const;

    Engine::Ref<LevelGenerator> _levelGenerator;
    std::vector<const Level*> _levels;
    std::vector<const World*> _worlds;
};

}  // namespace Gameplay::Levels
