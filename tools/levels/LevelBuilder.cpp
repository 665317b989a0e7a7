/*
 * Turns level plans into the JSON records the game loads, together with a text report on how full
 * and how varied the levels came out. A level goes through fixed stages: bags and item outlines
 * are read, the solution is packed, start places and a camera size are found, the record is
 * assembled, and that record is loaded back and validated. Each stage uses the results of the one
 * before, and the first failure ends the level with one error text. BuildAll runs this for the
 * chosen levels, writes a file for each one that succeeds and then writes the world record.
 * Figures, targets and the difficulty curve feed only the log; missing a target does not fail a
 * build.
 */
#include "tools/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "gameplay/GameData.h"
#include "gameplay/board/PolygonCollider2DUtils.h"
#include "gameplay/levels/Level.h"
#include "tools/levels/ItemPacker.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/ScreenArea.h"
#include "tools/levels/StartLayout.h"
#include "tools/levels/TemplateShapes.h"

namespace Tools::Levels {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Record numbers keep four decimals: enough for placement, short to read.
double Number(float value) {
    // Sharing the packer's rounding matters: it tests each place as stored, so a different
    // rounding here could write a place it never tested.
    return ItemPacker::RecordValue(value);
}

OrderedJson Point(Engine::Vector2 p) {
    return OrderedJson::array({Number(p.x), Number(p.y)});
}

OrderedJson Rotation(float degrees) {
    return OrderedJson{{"z", Number(degrees)}};
}

// A rotation set on the item itself wins over the level's choice. The empty list returned for Free
// is not an error: the packer reads it as leave to draw its own angles.
std::vector<float> AnglesFor(const ItemPlan& item, RotationChoice choice) {
    if (item.Rotation) {
        return {*item.Rotation};
    }
    switch (choice) {
        case RotationChoice::None:
            return {0.0f};
        case RotationChoice::Quarter:
            return {0.0f, 90.0f, 180.0f, 270.0f};
        case RotationChoice::Free:
            break;
    }
    return {};
}

// Writes a value on one line with a space after each comma and colon, which a plain dump() leaves
// out: {"z":90.0} becomes {"z": 90.0}. Objects and arrays recurse; keys and plain values still go
// through dump(), so quoting and escaping stay correct.
std::string Inline(const OrderedJson& j) {
    std::string out;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += (out.empty() ? "" : ", ") + OrderedJson(it.key()).dump() + ": " +
                   Inline(it.value());
        }
        return "{" + out + "}";
    }
    if (j.is_array()) {
        for (const auto& element : j) {
            out += (out.empty() ? "" : ", ") + Inline(element);
        }
        return "[" + out + "]";
    }
    return j.dump();
}

// Rounds to the nearest whole percent instead of cutting off, so 0.746 gives 75.
int Percent(float fraction) {
    return static_cast<int>(std::lround(fraction * 100.0f));
}

// A level's fill may stray this many points from the fill its plan aims at.
constexpr int FillAimTolerance = 2;

}  // namespace

// Takes (level index, fill percent) pairs in playing order and compares each level with the one
// before it. With fills 50, 60, 52 for levels 1 to 3 and a BreatherDrop of 8, level 3 is listed as
// "3 (-8)", and the finale is reported as not above level 2 (60 %). Fewer than two levels give no
// lines, as there is nothing to compare.
std::vector<std::string> CurveReport::Describe(const std::vector<std::pair<int, int>>& fills) {
    std::vector<std::string> lines;
    if (fills.size() < 2) {
        return lines;
    }
    std::string breathers;
    size_t climbStart = 0;
    // The level that brings a breather is itself the first of the next climb, so a climb holds end
    // - climbStart levels. One of exactly LongestClimb levels is still accepted.
    auto climb = [&](size_t end) {  // levels climbStart .. end - 1 had no breather
        if (end - climbStart > static_cast<size_t>(LongestClimb)) {
            lines.push_back("curve: no breather in levels " +
                            std::to_string(fills[climbStart].first) + " to " +
                            std::to_string(fills[end - 1].first));
        }
    };
    for (size_t i = 1; i < fills.size(); ++i) {
        const int drop = fills[i - 1].second - fills[i].second;
        if (drop >= BreatherDrop) {
            breathers += (breathers.empty() ? "" : ", ") + std::to_string(fills[i].first) + " (-" +
                         std::to_string(drop) + ")";
            climb(i);
            climbStart = i;
        }
    }
    // The last climb has no breather after it to close it, so it is checked here.
    climb(fills.size());
    // Goes in at the front because the climb lines were already added while the breathers were
    // being collected.
    lines.insert(lines.begin(),
                 "curve: breathers at levels " + (breathers.empty() ? "none" : breathers));
    const auto& [finale, finaleFill] = fills.back();
    // The finale is left out of the search so that it is compared with the earlier levels only.
    // The size check at the top guarantees at least one of them, so peak can be dereferenced.
    // Among equal fills max_element returns the first, so the earliest level is named.
    const auto peak =
        std::max_element(fills.begin(), fills.end() - 1,
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                             return a.second < b.second;
                         });
    std::string line = "curve: the finale (level " + std::to_string(finale) + ", " +
                       std::to_string(finaleFill) + " %) ";
    // A tie does not count: a finale at 80 % after another level at 80 % is reported as not above
    // it.
    if (finaleFill > peak->second) {
        line += "is the peak";
    } else {
        line += "is not above level " + std::to_string(peak->first) + " (" +
                std::to_string(peak->second) + " %)";
    }
    lines.push_back(line);
    return lines;
}

// Returns the names of the missed targets, empty when all are met. BuildAll looks for the exact
// word "fill" among them to add its detail, so that text must stay the same in both places.
std::vector<std::string> LevelFigures::Misses(const WorldTargets& targets) const {
    std::vector<std::string> misses;
    // Report figures are whole percents; a level on the edge of its range meets it.
    const float fill = std::round(Fill() * 100.0f) / 100.0f;
    // With a FillMin of 0.70, a fill of 0.696 rounds to 0.70 and passes, while 0.694 rounds to
    // 0.69 and misses.
    if (fill < targets.FillMin || fill > targets.FillMax) {
        misses.push_back("fill");
    }
    if (Items < targets.ItemsMin || Items > targets.ItemsMax) {
        misses.push_back("items");
    }
    if (Bags < targets.BagsMin || Bags > targets.BagsMax) {
        misses.push_back("bags");
    }
    // The check on Items keeps the division from being by zero. The small margin lets a share that
    // equals the maximum, such as 3 of 10 against 0.3, pass despite float rounding.
    if (Items > 0 && static_cast<float>(OddAngles) / static_cast<float>(Items) >
                         targets.OddAngleShareMax + 1e-4f) {
        misses.push_back("odd angles");
    }
    return misses;
}

// Returns false with `error` set at the first stage that fails. `record` is filled before the
// final checks, so after a failure it may hold a rejected level and must not be used. `figures` is
// written only on success; `packedSeed` is set by the packer and may have changed even if a later
// stage fails. Both pointers may be null.
bool LevelBuilder::BuildLevel(const LevelPlan& plan, OrderedJson& record, std::string& error,
                              int* packedSeed, LevelFigures* figures) {
    const std::string name = plan.RecordPath();
    if (plan.Bags.empty()) {
        error = name + ": the plan names no bag";
        return false;
    }
    std::vector<PlacedBag> bags;
    for (const BagPlan& bag : plan.Bags) {
        TemplateShapes shapes;
        if (!TemplateShapes::Read(bag.Prefab.Path, shapes, error)) {
            error = name + ": " + error;
            return false;
        }
        // Bags keep the plan's order: the packer treats the first as the main bag, and an item's
        // bag number is an index into this list.
        bags.push_back(PlacedBag::Place(shapes, Engine::Vector3(bag.Position),
                                        Engine::Quaternion::EulerZ(bag.Rotation)));
    }

    // Every item, last-minute ones included, gets its place in the solution.
    std::vector<const ItemPlan*> items;
    // Ordinary items come first and last-minute ones after them. Requests, places and starts share
    // this index, so i < plan.Items.size() tells the two kinds apart throughout the method;
    // changing the order breaks that test.
    for (const ItemPlan& item : plan.Items) {
        items.push_back(&item);
    }
    for (const ItemPlan& item : plan.LastMinuteItems) {
        items.push_back(&item);
    }
    std::vector<ItemPacker::Request> requests;
    std::map<std::string, TemplateShapes> outlines;
    for (const ItemPlan* item : items) {
        if (!item->Item) {
            error = name + ": an item of the plan names no item kind";
            return false;
        }
        const std::string& prefab = item->Item->Prefab.Path;
        // Each prefab is read once, however many items share it. outlines[prefab] creates the
        // entry that Read fills; a failed read leaves an unfinished entry behind, but the method
        // returns before it could be reused.
        if (!outlines.count(prefab) && !TemplateShapes::Read(prefab, outlines[prefab], error)) {
            error = name + ": " + error;
            return false;
        }
        ItemPacker::Request request;
        request.Name = item->Item.Path;
        request.Outline = outlines[prefab].Outline;
        request.Angles = AnglesFor(*item, plan.Rotations);
        request.Bag = item->Bag.value_or(-1);
        request.Place = item->Place;
        requests.push_back(std::move(request));
    }
    std::vector<ItemPacker::Placement> places;
    if (!ItemPacker(bags, plan.GridStep, plan.Clearance, plan.OddAngles.value_or(-1))
             .Pack(requests, plan.Seed, places, error, plan.Attempts, packedSeed)) {
        error = name + ": " + error;
        return false;
    }

    // Start layout: loose items, then last-minute items (they arrive on a board whose other
    // items are packed, so each group only has to keep clear of itself and of the bags).
    auto boxAround = [&](size_t i) {
        // The outline is turned to its packed angle, because the record gives an item the same
        // angle at its start as in the solution. With the pivot at the origin, adding a start
        // position to the box gives its place in the world: a box from x = -1 with a start at x =
        // 3 begins at x = 2.
        return BoundsOf(PlaceOutline(requests[i].Outline, {0.0f, 0.0f},
                                     Engine::Quaternion::EulerZ(places[i].Angle)));
    };
    struct Group {
        std::vector<size_t> Free;         // laid out by the tool
        std::vector<Engine::Rect> Fixed;  // boxes of items with a start set in the plan
    };
    Group loose, lastMinute;
    for (size_t i = 0; i < items.size(); ++i) {
        Group& group = i < plan.Items.size() ? loose : lastMinute;
        // The flag counts only for ordinary items. A last-minute item that carries it is laid out
        // like the others.
        if (items[i]->PrePacked && i < plan.Items.size()) {
            continue;
        }
        if (items[i]->Start) {
            const Engine::Rect box = boxAround(i);
            group.Fixed.push_back(
                {box.x + items[i]->Start->x, box.y + items[i]->Start->y, box.width, box.height});
        } else {
            group.Free.push_back(i);
        }
    }
    std::vector<Engine::Vector2> starts(items.size());
    // Finds start places for one group within the visible area, treating whole bag boxes and the
    // group's fixed items as obstacles. Starts are stored only on success. If the loose items fit
    // at one camera size but the last-minute ones do not, the next size simply overwrites the
    // loose starts.
    auto arrange = [&](const Group& group, const Engine::Rect& usable) {
        std::vector<Engine::Rect> obstacles = group.Fixed;
        for (const PlacedBag& bag : bags) {
            obstacles.push_back(bag.Box);
        }
        std::vector<Engine::Rect> boxes;
        for (size_t i : group.Free) {
            boxes.push_back(boxAround(i));
        }
        std::vector<Engine::Vector2> pivots;
        if (!StartLayout::Arrange(boxes, obstacles, usable, pivots)) {
            return false;
        }
        // Pivots come back in the order of the boxes, which were built in the order of group.Free,
        // so k links each pivot to its item.
        for (size_t k = 0; k < group.Free.size(); ++k) {
            starts[group.Free[k]] = pivots[k];
        }
        return true;
    };
    std::vector<float> cameraSizes;
    // A size set in the plan is the only one tried. Otherwise sizes go from small to large and the
    // first that works is taken, which shows the board as large as possible.
    if (plan.CameraOrthographicSize) {
        cameraSizes.push_back(*plan.CameraOrthographicSize);
    } else {
        for (float size = SmallestCameraSize; size <= LargestCameraSize; size += CameraSizeStep) {
            cameraSizes.push_back(size);
        }
    }
    // Zero stands for no size found and is tested after the loop.
    float cameraSize = 0.0f;
    for (float size : cameraSizes) {
        const Engine::Rect usable = ScreenArea::Usable(size);
        // Bags and fixed starts cannot be moved, so they must lie wholly inside the usable area
        // before any arranging is worth trying; the && below skips it when they do not.
        bool shown = true;
        for (const PlacedBag& bag : bags) {
            shown = shown && RectContains(usable, bag.Box);
        }
        for (const Group* group : {&loose, &lastMinute}) {
            for (const Engine::Rect& box : group->Fixed) {
                shown = shown && RectContains(usable, box);
            }
        }
        if (shown && arrange(loose, usable) && arrange(lastMinute, usable)) {
            cameraSize = size;
            break;
        }
    }
    if (cameraSize == 0.0f) {
        error = name + ": the bags and the loose items do not fit on screen at camera size " +
                (plan.CameraOrthographicSize ? std::to_string(*plan.CameraOrthographicSize)
                                             : "up to " + std::to_string(LargestCameraSize));
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // A start from the plan comes first, even for a pre-packed item. Without one, a pre-packed
        // item starts at its solution place in the world. All others keep what arrange stored.
        if (items[i]->Start) {
            starts[i] = *items[i]->Start;
        } else if (items[i]->PrePacked && i < plan.Items.size()) {
            starts[i] = places[i].World;
        }
    }

    // An ordered object keeps keys in the order they are added, so the order of these assignments
    // is the order of the fields in the written file.
    record = OrderedJson::object();
    record["type"] = Gameplay::Levels::Level::RecordType;
    record["LevelIndex"] = plan.LevelIndex;
    // A level's WorldIndex is the tag the game looks levels up by, and the game only ever
    // plays its one world of levels: every level, whatever destination lists it, carries that
    // tag (level indexes run on across destinations; the World record keeps its own order).
    record["WorldIndex"] = Main::GameData::WorldIndex();
    record["ShowTutorial"] = plan.ShowTutorial;
    record["FreeHint"] = plan.FreeHint;
    record["FreeDustBin"] = plan.FreeDustBin;
    record["FreeDustBinUsages"] = plan.FreeDustBinUsages;
    record["DustBinDisabled"] = plan.DustBinDisabled;
    record["BagPrefab"] = plan.Bags[0].Prefab.Path;
    record["BagPosition"] =
        OrderedJson::array({Number(plan.Bags[0].Position.x), Number(plan.Bags[0].Position.y), 0.0});
    record["BagRotation"] = Rotation(plan.Bags[0].Rotation);
    record["AdditionalBags"] = OrderedJson::array();
    // Starts at 1 because the main bag has its own fields above; bag 1 of the plan becomes entry 0
    // of AdditionalBags.
    for (size_t b = 1; b < plan.Bags.size(); ++b) {
        record["AdditionalBags"].push_back(
            {{"BagPrefab", plan.Bags[b].Prefab.Path},
             {"BagPosition", OrderedJson::array({Number(plan.Bags[b].Position.x),
                                                 Number(plan.Bags[b].Position.y), 0.0})},
             {"BagRotation", Rotation(plan.Bags[b].Rotation)}});
    }
    record["CameraOrthographicSize"] = Number(cameraSize);
    record["Hints"] = OrderedJson::array();
    record["ItemsToSpawn"] = OrderedJson::array();
    record["LastMinuteItems"] = OrderedJson::array();
    // Hints cover both kinds of item in one list, in the shared order. With 3 ordinary and 2
    // last-minute items, hints 0 to 2 belong to ItemsToSpawn and hints 3 and 4 to LastMinuteItems.
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i]->Item.Path;
        record["Hints"].push_back({{"Item", item},
                                   {"Position", Point(places[i].MainLocal)},
                                   {"Rotation", Rotation(places[i].Angle)}});
        if (i < plan.Items.size()) {
            record["ItemsToSpawn"].push_back({{"Item", item},
                                              {"Position", Point(starts[i])},
                                              {"Rotation", Rotation(places[i].Angle)},
                                              {"BlockMovement", items[i]->PrePacked}});
        } else {
            record["LastMinuteItems"].push_back({{"Item", item},
                                                 {"Position", Point(starts[i])},
                                                 {"Rotation", Rotation(places[i].Angle)}});
        }
    }

    // The record as the game will read it must pass every check.
    Gameplay::Levels::Level level;
    Engine::LoadContext ctx(name);
    // Going through text turns the ordered JSON into the engine's own JSON type and checks the
    // numbers as they are written, not the values still in memory.
    Engine::Json fields = Engine::Json::parse(record.dump());
    fields.erase("type");
    Engine::FieldTraits<Gameplay::Levels::Level>::Load(fields, level, ctx);
    if (ctx.Failed()) {
        error = ctx.Error();
        return false;
    }
    std::vector<std::string> problems = LevelValidator::CheckLevel(level, name);
    if (!problems.empty()) {
        error = problems.front();
        // Joins every problem into one error, one per line, so a plan can be corrected in a single
        // pass.
        for (size_t i = 1; i < problems.size(); ++i) {
            error += "\n" + problems[i];
        }
        return false;
    }
    if (figures) {
        *figures = LevelFigures{};
        // The sums below add to the struct's fields, so it has to be reset first in case the
        // caller reuses it.
        figures->Bags = static_cast<int>(bags.size());
        for (const PlacedBag& bag : bags) {
            // Dividers take room away from the bag: an inside of 20 with two dividers of 0.5
            // leaves 19. This holds as long as dividers lie inside the bag and do not overlap one
            // another.
            figures->UsableArea +=
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(bag.Inside.Points);
            for (const Gameplay::PolygonShape2D& divider : bag.Dividers) {
                figures->UsableArea -=
                    Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(divider.Points);
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            // Turning an outline does not change its area, so the local outline is enough.
            // Last-minute items count too, since they also have a place in the solution.
            figures->ItemArea +=
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(requests[i].Outline);
            // Measures how far the angle is past a quarter turn, with half a degree of slack on
            // both sides. 270 gives 0 and 359.7 gives 89.7, neither of which counts; -45 gives 45
            // and adds one.
            const float quarter = std::fmod(std::fabs(places[i].Angle), 90.0f);
            figures->OddAngles += quarter > 0.5f && quarter < 89.5f;
        }
        figures->Items = static_cast<int>(items.size());
    }
    return true;
}

// Lists the path of every level in the plan, whether or not this run built it, so the world record
// stays complete when only some levels are rebuilt.
OrderedJson LevelBuilder::BuildWorld(const WorldPlan& plan) {
    OrderedJson world = OrderedJson::object();
    world["type"] = Gameplay::Levels::World::RecordType;
    world["WorldIndex"] = plan.WorldIndex;
    world["WorldNameLocalizationKey"] = plan.WorldNameLocalizationKey;
    world["AirplaneSkin"] =
        Engine::FieldTraits<Gameplay::Animations::AirplaneSkins>::NameOf(plan.AirplaneSkin);
    world["Levels"] = OrderedJson::array();
    for (const LevelPlan& level : plan.Levels) {
        world["Levels"].push_back(level.RecordPath());
    }
    const std::pair<const char*, const std::string*> art[] = {
        {"StickerMonochromatic", &plan.StickerMonochromatic},
        {"StickerColor", &plan.StickerColor},
        {"TitleLabelFull", &plan.TitleLabelFull},
        {"TitleLabelEmpty", &plan.TitleLabelEmpty},
        {"WorldIcon", &plan.WorldIcon},
        {"Backdrop", &plan.Backdrop},
        {"HomeBackground", &plan.HomeBackground},
        {"LevelsBackground", &plan.LevelsBackground},
        {"CardPicture", &plan.CardPicture},
        {"AccentColor", &plan.AccentColor}};
    for (const auto& [key, value] : art) {
        // An empty setting leaves its key out of the record altogether instead of writing an empty
        // string.
        if (!value->empty()) {
            world[key] = *value;
        }
    }
    return world;
}

// An empty `only` builds every level. A level that fails is logged and skipped, leaving any
// earlier file of it as it was, and the rest still build. The world record is written in every
// case. The result is false if any level failed or any file could not be written.
bool LevelBuilder::BuildAll(const WorldPlan& plan, const std::vector<int>& only,
                            std::vector<std::string>& log) {
    auto write = [&](const std::string& contentPath, const OrderedJson& record) {
        const std::filesystem::path file = Engine::Content::Resolve(contentPath);
        std::error_code ec;
        // The error code keeps this call from throwing. A folder that cannot be made shows up
        // below, when the stream fails to open.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        out << Format(record);
        if (!out) {
            log.push_back(contentPath + ": cannot be written");
            return false;
        }
        return true;
    };
    bool ok = true;
    std::vector<std::pair<int, int>> curve;
    for (const LevelPlan& level : plan.Levels) {
        if (!only.empty() && std::find(only.begin(), only.end(), level.LevelIndex) == only.end()) {
            continue;
        }
        OrderedJson record;
        std::string error;
        // Starts as the plan's seed, so a difference after the build means that a later attempt
        // was the one that worked.
        int packedSeed = level.Seed;
        LevelFigures figures;
        if (!BuildLevel(level, record, error, &packedSeed, &figures)) {
            log.push_back(error);
            ok = false;
            continue;
        }
        // The write comes before ok in the condition; the other way round, one earlier failure
        // would stop every later file from being written.
        ok = write(level.RecordPath(), record) && ok;
        char line[200];
        // snprintf never writes past the buffer; a longer line is cut short.
        std::snprintf(line, sizeof line,
                      "%s: %zu items, %zu last-minute, %zu bag(s), camera %g, fill %.0f %%, "
                      "odd angles %d/%d",
                      level.RecordPath().c_str(), level.Items.size(), level.LastMinuteItems.size(),
                      level.Bags.size(), record["CameraOrthographicSize"].get<double>(),
                      figures.Fill() * 100.0f, figures.OddAngles, figures.Items);
        std::string report = line;
        const int fill = Percent(figures.Fill());
        std::vector<std::string> misses;
        std::string detail;
        if (level.Fill) {
            const int aim = Percent(*level.Fill);
            report += ", aim " + std::to_string(aim) + " %";
            // Compares the same whole percents the report prints. For an aim of 75, a fill of 73
            // passes and 72 is listed as a miss.
            if (std::abs(fill - aim) > FillAimTolerance) {
                misses.push_back("aim");
            }
        }
        if (plan.Targets) {
            const int low = Percent(plan.Targets->FillMin), high = Percent(plan.Targets->FillMax);
            for (std::string& miss : figures.Misses(*plan.Targets)) {
                if (miss == "fill") {
                    // For a range of 70-80 and a fill of 66 this reads "4 points below". It is
                    // kept apart from the names so that it follows the complete list of misses.
                    detail = " (fill " + std::to_string(fill < low ? low - fill : fill - high) +
                             " points " + (fill < low ? "below" : "above") + " the world's " +
                             std::to_string(low) + "-" + std::to_string(high) + " %)";
                }
                misses.push_back(std::move(miss));
            }
        }
        for (size_t i = 0; i < misses.size(); ++i) {
            report += (i == 0 ? "; off target: " : ", ") + misses[i];
        }
        report += detail;
        curve.emplace_back(level.LevelIndex, fill);
        log.push_back(report);
        // The packer has already raised the value by itself; this only tells whoever wrote the
        // plan. Reusing the buffer is fine because the report holds its own copy of the text.
        if (level.Clearance < ItemPacker::MinimumClearance) {
            std::snprintf(line, sizeof line,
                          "  Clearance raised to %g, the least play a finger's drop needs",
                          ItemPacker::MinimumClearance);
            log.push_back(line);
        }
        if (packedSeed != level.Seed) {
            log.push_back("  packed with Seed " + std::to_string(packedSeed) +
                          "; give the plan that seed and the level builds at once, unchanged");
        }
    }
    // The curve compares neighbours, so it is described only when every level was built in this
    // run. With a gap, two levels that do not follow each other would be compared.
    if (only.empty() && curve.size() == plan.Levels.size()) {
        for (std::string& line : CurveReport::Describe(curve)) {
            log.push_back(std::move(line));
        }
    }
    ok = write(plan.File, BuildWorld(plan)) && ok;
    return ok;
}

// Puts each field on its own line and spreads an array over several lines only if it holds objects
// or more than four values. A position such as [1.5, -2.0, 0.0] stays on one line, while each hint
// gets a line of its own.
std::string LevelBuilder::Format(const OrderedJson& record) {
    std::string out = "{\n";
    for (auto it = record.begin(); it != record.end(); ++it) {
        out += "  " + OrderedJson(it.key()).dump() + ": ";
        const OrderedJson& value = it.value();
        // The test for empty has to come before front(), which is undefined on an empty array; an
        // empty one is printed as [] by Inline.
        if (value.is_array() && !value.empty() && (value.front().is_object() || value.size() > 4)) {
            out += "[\n";
            for (size_t i = 0; i < value.size(); ++i) {
                out += "    " + Inline(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            }
            out += "  ]";
        } else {
            out += Inline(value);
        }
        // JSON allows no comma after the last field, so the next position is checked first.
        out += std::next(it) != record.end() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace Tools::Levels
