// Turns a world plan into records: for each level packs the items into the bags (the
// solution), lays the loose items out around the bags (the start), picks the camera size when
// the plan leaves it open, and writes the Level records and the World record, each checked by
// the validator before it is written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/levels/LevelPlan.h"

namespace Tools::Levels {

// How hard a built level is, as the build report states it.
struct LevelFigures {
    float ItemArea = 0.0f;    // every item's outline, last-minute and pre-packed ones included
    float UsableArea = 0.0f;  // the bags' insides less their dividers
    int Items = 0;
    int OddAngles = 0;  // items whose solution lies at other than a quarter turn
    int Bags = 0;

    float Fill() const { return UsableArea > 0.0f ? ItemArea / UsableArea : 0.0f; }
    // The targets this level misses, by name ("fill", "items", "bags", "odd angles"); empty
    // when it meets them all.
    std::vector<std::string> Misses(const WorldTargets& targets) const;
};

// The shape of a world's difficulty curve as the build report states it: which levels are
// breathers (a fill at least BreatherDrop points below the level before), stretches longer
// than LongestClimb levels without one, and whether the finale is the world's peak.
struct CurveReport {
    static constexpr int BreatherDrop = 10;
    static constexpr int LongestClimb = 5;

    // `fills`: each built level's index and fill in whole percents, in the world's order.
    static std::vector<std::string> Describe(const std::vector<std::pair<int, int>>& fills);
};

class LevelBuilder {
public:
    // The camera sizes tried, in order, when a plan leaves the size open.
    static constexpr float SmallestCameraSize = 5.0f;
    static constexpr float LargestCameraSize = 12.0f;
    static constexpr float CameraSizeStep = 0.25f;

    // The Level record of one planned level, or false with `error`. `packedSeed` receives
    // the seed that packed it (the plan's, or a later one the packer went on to).
    static bool BuildLevel(const LevelPlan& plan, nlohmann::ordered_json& record,
                           std::string& error, int* packedSeed = nullptr,
                           LevelFigures* figures = nullptr);
    // The World record listing the plan's levels in order.
    static nlohmann::ordered_json BuildWorld(const WorldPlan& plan);
    // Builds, checks and writes every record of the plan into the content folder; `only`
    // limits the levels rebuilt (the world record is always written). Progress and problems go
    // to the log lines, one per level with its fill and odd angles, marking the targets it
    // misses (how far its fill is from the world's range, and from the level's own aim when
    // the plan gives one), then, when the whole world was built, its curve; false when any
    // level failed (a missed target is reported, not a failure).
    static bool BuildAll(const WorldPlan& plan, const std::vector<int>& only,
                         std::vector<std::string>& log);

    // Record text: one key per line, each list entry on a line of its own.
    static std::string Format(const nlohmann::ordered_json& record);
};

}  // namespace Tools::Levels
