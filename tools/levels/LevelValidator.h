// Checks authored levels and worlds the way the game will use them: every solution place
// inside a bag and clear of the other places and of dividers (also judged on a solved board by
// the game's own placement rule), every item matched to its place
// as the spawner matches it, starting positions on screen and off the bags, every reference
// resolving. Each problem is one line naming the record and the item.
#pragma once

#include <string>
#include <vector>

#include "gameplay/levels/ItemData.h"
#include "gameplay/levels/Level.h"

namespace Tools::Levels {

class LevelValidator {
public:
    // The spawner pairs an item with a hint whose rotation differs by less than this.
    static constexpr float HintAngleTolerance = 0.15f;
    // How far a pre-packed item's start may lie from its solution place.
    static constexpr float PrePackedTolerance = 1e-3f;

    // What is wrong with one level; `name` (its content path) starts every line.
    static std::vector<std::string> CheckLevel(const Gameplay::Levels::Level& level,
                                               const std::string& name);
    // Whether the level's solution is what the game counts as packed: the solved board built
    // from the templates and every item judged by the placement rule. For generated levels,
    // whose starting layout follows other rules than an authored one.
    static std::vector<std::string> CheckSolution(const Gameplay::Levels::Level& level,
                                                  const std::string& name);
    // What is wrong with one item kind: its template, outline and measurements.
    static std::vector<std::string> CheckItem(const Gameplay::Levels::ItemData& item,
                                              const std::string& name);
    // Everything in the content folder: records of "Levels" and "Items" that do not load,
    // every level and item kind, the worlds and their levels, the world names' texts.
    static std::vector<std::string> CheckContent();
};

}  // namespace Tools::Levels
