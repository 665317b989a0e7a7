// A full placement re-test of the busiest shipped level, the work done while an item is dragged:
// fresh world shapes for every item and bag from their outlines, every item against every bag
// (fully inside, else across the bag's edge) and every item against every other (overlap). It
// runs on two boards: solved (each item at its hint place) and as laid out at the start. Next
// to it, Boost.Geometry answers the same questions on the same polygons, and the ratio of the
// two times is reported. A re-test has to fit many times into one 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BoostShapes.h"
#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/levels/Level.h"
#include "gameplay/levels/TemplateOutline.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"

namespace {

namespace bg = boost::geometry;
using Bench::BoostOutline;
using Bench::BoostPolygon;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::PolygonShape2D;
using Gameplay::Levels::Level;
using Gameplay::Levels::TemplateOutline;
using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 1.0 / 60.0;
// The spawner gives an item the first unused hint of the same template whose rotation differs
// by less than this many degrees.
constexpr float HintAngleTolerance = 0.15f;

// An outline where the board has put it.
struct Placed {
    const std::vector<Vector2>* Outline = nullptr;
    Vector3 Position;
    Quaternion Rotation;

    // What the placement rules build on every re-test: a copy of the outline moved to world
    // space.
    PolygonShape2D Shape() const {
        PolygonShape2D shape(*Outline);
        shape.ApplyTransformation(Position, Rotation);
        return shape;
    }
};

struct Board {
    std::vector<Placed> Bags;
    std::vector<Placed> Items;
};

// What one re-test finds. Per item and bag: fully inside, and (when not inside) across the
// edge; per pair of items, in (i, j > i) order: overlapping.
struct Answers {
    std::vector<char> Inside;
    std::vector<char> Crossing;
    std::vector<char> Overlap;

    explicit Answers(const Board& board)
        : Inside(board.Items.size() * board.Bags.size()),
          Crossing(Inside.size()),
          Overlap(board.Items.size() * (board.Items.size() - 1) / 2) {}
    bool operator==(const Answers&) const = default;
};

int Count(const std::vector<char>& answers) {
    return static_cast<int>(std::count(answers.begin(), answers.end(), 1));
}

void RetestPolygonShape2D(const Board& board, Answers& out) {
    std::vector<PolygonShape2D> bags, items;
    bags.reserve(board.Bags.size());
    items.reserve(board.Items.size());
    for (const Placed& bag : board.Bags) {
        bags.push_back(bag.Shape());
    }
    for (const Placed& item : board.Items) {
        items.push_back(item.Shape());
    }
    size_t k = 0;
    for (const PolygonShape2D& item : items) {
        for (const PolygonShape2D& bag : bags) {
            out.Inside[k] = item.IsShapeFullyInside(bag);
            out.Crossing[k] = !out.Inside[k] && item.IntersectsWith(bag);
            ++k;
        }
    }
    k = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            out.Overlap[k++] = items[i].OverlapsWith(items[j]);
        }
    }
}

// The same questions in Boost's terms: within for "fully inside", outlines meeting for "across
// the edge", areas meeting for "overlap". Its shapes are made from the same fresh world points.
void RetestBoost(const Board& board, Answers& out) {
    std::vector<BoostPolygon> bags, items;
    std::vector<BoostOutline> bagEdges, itemEdges;
    for (const Placed& bag : board.Bags) {
        const PolygonShape2D shape = bag.Shape();
        bags.push_back(Bench::ToBoost(shape));
        bagEdges.push_back(Bench::BoundaryOf(shape));
    }
    for (const Placed& item : board.Items) {
        const PolygonShape2D shape = item.Shape();
        items.push_back(Bench::ToBoost(shape));
        itemEdges.push_back(Bench::BoundaryOf(shape));
    }
    size_t k = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t b = 0; b < bags.size(); ++b) {
            out.Inside[k] = bg::within(items[i], bags[b]);
            out.Crossing[k] = !out.Inside[k] && bg::intersects(itemEdges[i], bagEdges[b]);
            ++k;
        }
    }
    k = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            out.Overlap[k++] = bg::intersects(items[i], items[j]);
        }
    }
}

// The shipped level with the most items to pack, on its two boards.
struct BusiestLevel {
    std::string Error;  // why there is nothing to measure
    std::string Name;
    Board Solved;
    Board AtStart;

    BusiestLevel() {
        Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
        std::string error;
        const auto levels = Engine::Records::LoadAll<Level>("Levels", error);
        if (!error.empty() || levels.empty()) {
            Error = "the shipped levels do not load: " + error;
            return;
        }
        const Level& level = **std::max_element(levels.begin(), levels.end(), [](auto* a, auto* b) {
            return a->ItemsToSpawn.size() < b->ItemsToSpawn.size();
        });
        Name = "level " + std::to_string(level.LevelIndex);
        if (!PlaceBags(level) || !PlaceItems(level)) {
            return;
        }
        CheckBoards();
    }

    const std::vector<Vector2>* Outline(const Engine::TemplateRef& templateRef) {
        const std::vector<Vector2>& outline = TemplateOutline::Of(templateRef);
        if (outline.size() < 3) {
            Error = templateRef.Path + " has no outline";
            return nullptr;
        }
        return &outline;
    }

    bool PlaceBags(const Level& level) {
        std::vector<Placed> bags = {
            {Outline(level.BagPrefab), level.BagPosition, level.BagRotation}};
        for (const Level::BagInfo& extra : level.AdditionalBags) {
            bags.push_back({Outline(extra.BagPrefab), extra.BagPosition, extra.BagRotation});
        }
        Solved.Bags = AtStart.Bags = bags;
        return Error.empty();
    }

    bool PlaceItems(const Level& level) {
        // Hint places are in the main bag's local space; a real bag converts them, as on the board.
        Engine::GameObject* mainBag =
            Engine::Instantiate(level.BagPrefab, level.BagPosition, level.BagRotation);
        if (!mainBag) {
            Error = level.BagPrefab.Path + " does not build";
            return false;
        }
        std::vector<Level::ItemInfo> hints = level.Hints;
        for (const Level::ItemInfo& entry : level.ItemsToSpawn) {
            const std::vector<Vector2>* outline =
                entry.Item ? Outline(entry.Item->Prefab) : nullptr;
            if (!outline) {
                Error = "an item of " + Name + " has no outline: " + Error;
                return false;
            }
            AtStart.Items.push_back(
                {outline, {entry.Position.x, entry.Position.y, 0.0f}, entry.Rotation});
            auto hint = std::find_if(hints.begin(), hints.end(), [&](const Level::ItemInfo& h) {
                return h.Item && h.Item->Prefab == entry.Item->Prefab &&
                       std::fabs(h.Rotation.EulerZ() - entry.Rotation.EulerZ()) <
                           HintAngleTolerance;
            });
            if (hint == hints.end()) {
                Error = entry.Item.Path + " has no hint in " + Name;
                return false;
            }
            const Vector3 place =
                mainBag->GetTransform().TransformPoint({hint->Position.x, hint->Position.y, 0.0f});
            Solved.Items.push_back({outline, place, entry.Rotation});
            hints.erase(hint);
        }
        return true;
    }

    // The boards are what they claim to be, and both libraries agree on them; otherwise the
    // numbers would compare different work.
    void CheckBoards() {
        for (const Board* board : {&Solved, &AtStart}) {
            Answers ours(*board), boost(*board);
            RetestPolygonShape2D(*board, ours);
            RetestBoost(*board, boost);
            if (!(ours == boost)) {
                Fail("PolygonShape2D and Boost.Geometry answer differently on " + Name);
            }
            const bool solved = board == &Solved;
            const int inside = Count(ours.Inside), crossing = Count(ours.Crossing),
                      overlaps = Count(ours.Overlap);
            const int items = static_cast<int>(board->Items.size());
            if (solved ? (inside != items || crossing != 0 || overlaps != 0)
                       : (inside != 0 || crossing != 0)) {
                Fail("unexpected " + std::string(solved ? "solved" : "start") + " board of " +
                     Name + ": " + std::to_string(inside) + " inside, " + std::to_string(crossing) +
                     " across an edge, " + std::to_string(overlaps) + " overlapping pairs");
            }
        }
    }

    [[noreturn]] static void Fail(const std::string& message) {
        std::fprintf(stderr, "placement_bench: %s\n", message.c_str());
        std::exit(1);
    }
};

const BusiestLevel& Busiest() {
    static const BusiestLevel level;
    return level;
}

const Board* BoardOf(const BusiestLevel& level, bool solved) {
    return solved ? &level.Solved : &level.AtStart;
}

void Describe(benchmark::State& state, const BusiestLevel& level, const Board& board) {
    state.SetLabel(level.Name);
    state.counters["items"] = static_cast<double>(board.Items.size());
    state.counters["bags"] = static_cast<double>(board.Bags.size());
}

// The game's re-test: fresh shapes and every answer.
void PlacementRetest(benchmark::State& state, bool solved) {
    const BusiestLevel& level = Busiest();
    if (!level.Error.empty()) {
        state.SkipWithError(level.Error.c_str());
        return;
    }
    const Board& board = *BoardOf(level, solved);
    Answers answers(board);
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        RetestPolygonShape2D(board, answers);
        benchmark::DoNotOptimize(answers.Overlap.data());
        benchmark::ClobberMemory();
        spent += Clock::now() - begin;
    }
    Describe(state, level, board);
    const double perRetest = spent.count() / static_cast<double>(state.iterations());
    state.counters["frame_budget_pct"] = 100.0 * perRetest / FrameBudgetSeconds;
}

// Both libraries in turn on every iteration, so that the ratio sees the same machine state.
void PlacementRetestVsBoost(benchmark::State& state, bool solved) {
    const BusiestLevel& level = Busiest();
    if (!level.Error.empty()) {
        state.SkipWithError(level.Error.c_str());
        return;
    }
    const Board& board = *BoardOf(level, solved);
    Answers ours(board), boost(board);
    std::chrono::duration<double> oursSpent{}, boostSpent{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        RetestPolygonShape2D(board, ours);
        benchmark::DoNotOptimize(ours.Overlap.data());
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        RetestBoost(board, boost);
        benchmark::DoNotOptimize(boost.Overlap.data());
        benchmark::ClobberMemory();
        oursSpent += middle - begin;
        boostSpent += Clock::now() - middle;
    }
    Describe(state, level, board);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["PolygonShape2D_us"] = 1e6 * oursSpent.count() / iterations;
    state.counters["BoostGeometry_us"] = 1e6 * boostSpent.count() / iterations;
    state.counters["boost_over_ours"] = boostSpent.count() / oursSpent.count();
}

BENCHMARK_CAPTURE(PlacementRetest, Solved, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacementRetest, AtStart, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacementRetestVsBoost, Solved, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacementRetestVsBoost, AtStart, false)->Unit(benchmark::kMicrosecond);

}  // namespace
