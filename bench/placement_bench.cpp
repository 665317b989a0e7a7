// The placement re-test of the busiest shipped level, the work done while an item is dragged:
// the game's placement rule for every item on a live board (the item against every bag in
// spawn order, the physics overlap count when a bag holds it), each time after the dragged
// item moved by 0.1 pixel. It runs on two boards: as laid out at the start and solved (each
// item at its hint place).
//
// Next to it, Boost.Geometry answers the same rule in its best form: every polygon, boundary
// and envelope built once outside the timed loop, only the moved item rebuilt (by Boost) in it,
// and the same box rejection before every question that ours makes. Both must give the same
// answers on every timed board and on 2,000 randomized boards of the same level; where they
// differ, the plain rule with exact side tests decides, and a wrong answer of ours fails the
// benchmark. Ours is the whole-board re-test that the controller makes; the one-item rule
// must agree with it on every compared board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BoostShapes.h"
#include "bench/ExactJudge.h"
#include "gameplay/board/Bag.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/board/PolygonShape2D.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/levels/Level.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/PolygonCollider2D.h"

namespace {

namespace bg = boost::geometry;
using Bench::BoostShape;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::ItemStates;
using Gameplay::Levels::Level;
using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 1.0 / 60.0;
// The spawner gives an item the first unused hint of the same template whose rotation differs
// by less than this many degrees.
constexpr float HintAngleTolerance = 0.15f;
// 0.1 pixel at 100 pixels per world unit: the smallest move that triggers a re-test.
constexpr float DragStep = 0.001f;
constexpr int RandomBoards = 2000;

struct Pose {
    Vector3 Position;
    Quaternion Rotation;
    // The same turn as an angle, the form Boost is given it in.
    float Degrees = Rotation.EulerZ();
};

std::vector<Vector2> Outline(const Engine::PolygonCollider2D& collider) {
    Gameplay::PolygonShape2D shape(collider.Points());
    shape.ApplyTransform(collider.GetTransform());
    return shape.Points;
}

// Where Boost keeps the board: every collider the overlap test sees, in the scene's order.
struct BoostBoard {
    std::vector<BoostShape> Colliders;
    std::vector<size_t> BagCollider;    // per bag, its collider's index
    std::vector<size_t> ItemCollider;   // per item
    std::vector<BoostShape> ItemLocal;  // per item, its outline around its pivot

    // The game's rule in Boost's terms: boundaries meeting is "across the edge", the area
    // within the bag's is "inside", areas meeting (touching included) is "overlaps".
    ItemStates State(size_t item) const {
        const BoostShape& shape = Colliders[ItemCollider[item]];
        for (size_t bagCollider : BagCollider) {
            const BoostShape& bag = Colliders[bagCollider];
            if (bg::disjoint(shape.Envelope, bag.Envelope)) {
                continue;
            }
            if (bg::intersects(shape.Boundary, bag.Boundary)) {
                return ItemStates::Bad;
            }
            if (bg::within(shape.Area, bag.Area)) {
                int overlaps = 0;
                for (size_t c = 0; c < Colliders.size() && overlaps < 2; ++c) {
                    if (c != ItemCollider[item] &&
                        !bg::disjoint(shape.Envelope, Colliders[c].Envelope) &&
                        bg::intersects(shape.Area, Colliders[c].Area)) {
                        ++overlaps;
                    }
                }
                return overlaps >= 2 ? ItemStates::Bad : ItemStates::Good;
            }
        }
        return ItemStates::Normal;
    }

    void Move(size_t item, const Pose& pose) {
        Bench::MoveInBoost(ItemLocal[item], pose.Degrees, pose.Position.x, pose.Position.y,
                           Colliders[ItemCollider[item]]);
    }

    // Boost's own move lands where the engine puts the item, to float rounding.
    bool MovedLikeTheEngine(size_t item, const std::vector<Vector2>& world) const {
        const auto& boundary = Colliders[ItemCollider[item]].Boundary;
        for (size_t p = 0; p < world.size(); ++p) {
            if (std::fabs(bg::get<0>(boundary[p]) - world[p].x) > 1e-4f ||
                std::fabs(bg::get<1>(boundary[p]) - world[p].y) > 1e-4f) {
                std::fprintf(stderr, "point %zu: boost %g %g engine %g %g\n", p,
                             bg::get<0>(boundary[p]), bg::get<1>(boundary[p]), world[p].x,
                             world[p].y);
                return false;
            }
        }
        return true;
    }
};

// The busiest shipped level built as the spawner builds it, in the active scene.
struct BusiestLevel {
    std::string Error;  // why there is nothing to measure
    std::string Name;
    std::vector<Engine::Ref<Gameplay::Bag>> Bags;
    std::vector<Gameplay::WorldItem*> Items;
    std::vector<Engine::Ref<Gameplay::WorldItem>> ItemRefs;  // the same, as the spawner lists them
    std::vector<Gameplay::Placement> Placements;             // scratch of the whole-board re-test
    std::vector<Engine::PolygonCollider2D*> Colliders;
    std::vector<Pose> AtStart, Solved;
    BoostBoard Boost;
    std::vector<Engine::PolygonCollider2D*> Overlaps;  // scratch of the overlap test
    // How the comparison went: answers compared, where Boost and ours differed, and how many
    // of those the exact rule gave to ours.
    long Compared = 0, Differed = 0, OursRight = 0;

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
        if (Build(level)) {
            BuildBoost();
            CheckTimedBoards();
            CheckRandomBoards();
        }
    }

    bool Build(const Level& level) {
        auto addBag = [&](const Engine::TemplateRef& prefab, Vector3 position,
                          Quaternion rotation) {
            Engine::GameObject* object = Engine::Instantiate(prefab, position, rotation);
            Gameplay::Bag* bag = object ? object->GetComponent<Gameplay::Bag>() : nullptr;
            if (!bag || !bag->Collider()) {
                Error = prefab.Path + " does not build a bag with an outline";
                return false;
            }
            Bags.emplace_back(bag);
            return true;
        };
        if (!addBag(level.BagPrefab, level.BagPosition, level.BagRotation)) {
            return false;
        }
        for (const Level::BagInfo& extra : level.AdditionalBags) {
            if (!addBag(extra.BagPrefab, extra.BagPosition, extra.BagRotation)) {
                return false;
            }
        }
        // Hint places are in the main bag's local space.
        const Engine::Transform& mainBag = Bags.front()->GetTransform();
        std::vector<Level::ItemInfo> hints = level.Hints;
        for (const Level::ItemInfo& entry : level.ItemsToSpawn) {
            auto hint = std::find_if(hints.begin(), hints.end(), [&](const Level::ItemInfo& h) {
                return h.Item && entry.Item && h.Item->Prefab == entry.Item->Prefab &&
                       std::fabs(h.Rotation.EulerZ() - entry.Rotation.EulerZ()) <
                           HintAngleTolerance;
            });
            if (hint == hints.end()) {
                Error = entry.Item.Path + " has no hint in " + Name;
                return false;
            }
            const Pose start{{entry.Position.x, entry.Position.y, 0.0f}, entry.Rotation};
            Engine::GameObject* object =
                Engine::Instantiate(entry.Item->Prefab, start.Position, start.Rotation);
            Gameplay::WorldItem* item =
                object ? object->GetComponent<Gameplay::WorldItem>() : nullptr;
            if (!item || !item->Collider()) {
                Error = entry.Item.Path + " does not build an item with an outline";
                return false;
            }
            Items.push_back(item);
            ItemRefs.emplace_back(item);
            AtStart.push_back(start);
            Solved.push_back({mainBag.TransformPoint({hint->Position.x, hint->Position.y, 0.0f}),
                              entry.Rotation});
            hints.erase(hint);
        }
        Colliders = Engine::Scene::Active().FindObjectsOfType<Engine::PolygonCollider2D>();
        return true;
    }

    size_t IndexOf(const Engine::PolygonCollider2D* collider) const {
        return static_cast<size_t>(std::find(Colliders.begin(), Colliders.end(), collider) -
                                   Colliders.begin());
    }

    void BuildBoost() {
        for (const Engine::PolygonCollider2D* collider : Colliders) {
            Boost.Colliders.push_back(Bench::ToBoost(collider->WorldPoints()));
        }
        for (const auto& bag : Bags) {
            Boost.BagCollider.push_back(IndexOf(bag->Collider()));
        }
        for (const Gameplay::WorldItem* item : Items) {
            Boost.ItemCollider.push_back(IndexOf(item->Collider()));
            Boost.ItemLocal.push_back(Bench::ToBoost(item->Collider()->Points()));
        }
    }

    void Place(const std::vector<Pose>& poses) {
        for (size_t i = 0; i < Items.size(); ++i) {
            Place(i, poses[i]);
        }
    }
    void Place(size_t item, const Pose& pose) {
        Items[item]->GetTransform().SetPosition(pose.Position);
        Items[item]->GetTransform().SetRotation(pose.Rotation);
    }

    // The dragged item (the first) on the k-th re-test of a drag: a step to the right, then
    // back.
    static Pose Dragged(const std::vector<Pose>& poses, long k) {
        Pose pose = poses.front();
        pose.Position.x += (k % 2 == 0) ? DragStep : 0.0f;
        return pose;
    }

    // The whole-board re-test, as the controller makes it.
    void Retest() { Gameplay::EvaluatePlacements(ItemRefs, Bags, Overlaps, Placements); }
    ItemStates OurState(size_t item) const { return Placements[item].State; }
    // The one-item rule, as a hint or the dust bin asks it.
    ItemStates OurSingleState(size_t item) {
        return Gameplay::EvaluatePlacement(*Items[item], Bags, Overlaps).State;
    }

    // The plain rule with exact side tests, on the live board.
    ItemStates JudgedState(size_t item) const {
        const std::vector<Vector2> shape = Outline(*Items[item]->Collider());
        for (const auto& bag : Bags) {
            const std::vector<Vector2> bagShape = Outline(*bag->Collider());
            if (Bench::ExactJudge::FullyInside(shape, bagShape)) {
                int overlaps = 0;
                const std::vector<Vector2> world = Items[item]->Collider()->WorldPoints();
                for (const Engine::PolygonCollider2D* other : Colliders) {
                    overlaps += other != Items[item]->Collider() &&
                                Bench::ExactJudge::Overlap(world, other->WorldPoints());
                }
                return overlaps >= 2 ? ItemStates::Bad : ItemStates::Good;
            }
            if (Bench::ExactJudge::Intersects(shape, bagShape)) {
                return ItemStates::Bad;
            }
        }
        return ItemStates::Normal;
    }

    // Ours and Boost on the board as it stands; every difference goes to the judge.
    void Compare(const std::string& board) {
        Retest();
        for (size_t i = 0; i < Items.size(); ++i) {
            const ItemStates ours = OurState(i), boost = Boost.State(i);
            if (ours != OurSingleState(i)) {
                Fail("on " + board + " of " + Name + ", item " + std::to_string(i) +
                     ": the whole-board and the one-item rule disagree");
            }
            ++Compared;
            if (ours == boost) {
                continue;
            }
            ++Differed;
            if (ours != JudgedState(i)) {
                Fail("on " + board + " of " + Name + ", item " + std::to_string(i) +
                     ": the placement rule answers " + std::to_string(static_cast<int>(ours)) +
                     ", the exact rule " + std::to_string(static_cast<int>(JudgedState(i))));
            }
            ++OursRight;
        }
    }

    void CheckTimedBoards() {
        for (const auto* poses : {&AtStart, &Solved}) {
            Place(*poses);
            for (size_t i = 0; i < Items.size(); ++i) {
                Boost.Move(i, (*poses)[i]);
            }
            for (long k = 0; k < 2; ++k) {
                Place(0, Dragged(*poses, k));
                Boost.Move(0, Dragged(*poses, k));
                Compare(poses == &AtStart ? "the start board" : "the solved board");
            }
            int good = 0;
            Retest();
            for (size_t i = 0; i < Items.size(); ++i) {
                good += OurState(i) == ItemStates::Good;
            }
            const int expected = poses == &AtStart ? 0 : static_cast<int>(Items.size());
            if (good != expected) {
                Fail("unexpected " + std::string(poses == &AtStart ? "start" : "solved") +
                     " board of " + Name + ": " + std::to_string(good) + " items packed");
            }
        }
    }

    // Items shaken around their places (some across walls or each other, some turned), some
    // left where they start, on RandomBoards boards.
    void CheckRandomBoards() {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> shift(-0.25f, 0.25f), turn(-20.0f, 20.0f),
            chance(0.0f, 1.0f);
        for (int round = 0; round < RandomBoards; ++round) {
            for (size_t i = 0; i < Items.size(); ++i) {
                Pose pose = Solved[i];
                const float roll = chance(rng);
                if (roll < 0.1f) {
                    pose = AtStart[i];
                } else if (roll < 0.7f) {
                    pose.Position.x += shift(rng);
                    pose.Position.y += shift(rng);
                    pose.Degrees = pose.Rotation.EulerZ() + turn(rng);
                    pose.Rotation = Quaternion::EulerZ(pose.Degrees);
                }
                Place(i, pose);
                Boost.Move(i, pose);
                if (!Boost.MovedLikeTheEngine(i, Items[i]->Collider()->WorldPoints())) {
                    Fail("Boost moves item " + std::to_string(i) + " elsewhere than the engine");
                }
            }
            Compare("random board " + std::to_string(round));
        }
    }

    [[noreturn]] static void Fail(const std::string& message) {
        std::fprintf(stderr, "placement_bench: %s\n", message.c_str());
        std::exit(1);
    }
};

BusiestLevel& Busiest() {
    static BusiestLevel level;
    return level;
}

void Describe(benchmark::State& state, const BusiestLevel& level) {
    state.SetLabel(level.Name);
    state.counters["items"] = static_cast<double>(level.Items.size());
    state.counters["bags"] = static_cast<double>(level.Bags.size());
    state.counters["answers_compared"] = static_cast<double>(level.Compared);
    state.counters["boost_differed"] = static_cast<double>(level.Differed);
    state.counters["exact_rule_sided_with_ours"] = static_cast<double>(level.OursRight);
}

// Drag steps per timed block: enough that reading the clock is no part of the figures.
constexpr long StepsPerBlock = 64;

// Each benchmark iteration is one round of three blocks of the same drag steps: the engine's
// follow step with our re-test, the follow step alone (taken off the first, it is no part of
// the re-test), and Boost's move with its re-test. Rounds alternate the libraries so that the
// ratio sees the same machine state; within a block each runs warm, as it would frame after
// frame. The answers are compared after every block.
void PlacementRetestVsBoost(benchmark::State& state, bool solved) {
    BusiestLevel& level = Busiest();
    if (!level.Error.empty()) {
        state.SkipWithError(level.Error.c_str());
        return;
    }
    const std::vector<Pose>& poses = solved ? level.Solved : level.AtStart;
    level.Place(poses);
    for (size_t i = 0; i < level.Items.size(); ++i) {
        level.Boost.Move(i, poses[i]);
    }
    std::vector<Pose> steps;
    for (long k = 0; k < StepsPerBlock; ++k) {
        steps.push_back(BusiestLevel::Dragged(poses, k));
    }
    std::vector<ItemStates> ours(level.Items.size()), boost(level.Items.size());
    std::chrono::duration<double> oursSpent{}, followSpent{}, boostSpent{};
    for (auto _ : state) {
        const auto oursBegin = Clock::now();
        for (const Pose& step : steps) {
            level.Place(0, step);
            level.Retest();
            benchmark::DoNotOptimize(level.Placements.data());
            benchmark::ClobberMemory();
        }
        const auto followBegin = Clock::now();
        for (const Pose& step : steps) {
            level.Place(0, step);
            benchmark::ClobberMemory();
        }
        const auto boostBegin = Clock::now();
        for (const Pose& step : steps) {
            level.Boost.Move(0, step);
            for (size_t i = 0; i < level.Items.size(); ++i) {
                boost[i] = level.Boost.State(i);
            }
            benchmark::DoNotOptimize(boost.data());
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        oursSpent += followBegin - oursBegin;
        followSpent += boostBegin - followBegin;
        boostSpent += end - boostBegin;
        for (size_t i = 0; i < level.Items.size(); ++i) {
            ours[i] = level.OurState(i);
        }
        if (ours != boost) {
            state.SkipWithError("the timed answers differ");
            return;
        }
    }
    Describe(state, level);
    const double stepCount = static_cast<double>(state.iterations() * StepsPerBlock);
    const double oursEach = std::max((oursSpent - followSpent).count() / stepCount, 1e-12);
    const double boostEach = boostSpent.count() / stepCount;
    state.counters["follow_step_us"] = 1e6 * followSpent.count() / stepCount;
    state.counters["ours_us"] = 1e6 * oursEach;
    state.counters["boost_us"] = 1e6 * boostEach;
    state.counters["boost_over_ours"] = boostEach / oursEach;
    state.counters["frame_budget_pct"] = 100.0 * oursEach / FrameBudgetSeconds;
}

BENCHMARK_CAPTURE(PlacementRetestVsBoost, AtStart, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlacementRetestVsBoost, Solved, true)->Unit(benchmark::kMicrosecond);

}  // namespace
