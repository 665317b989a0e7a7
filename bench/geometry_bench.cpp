// The two questions of the placement re-test on their own, at outlines of 12, 24 and 40
// points: every item outline against the bag outline (containment: fully inside, no edge
// contact) and item against item (overlap), next to Boost.Geometry answering the same
// questions on the same polygons. Boost gets its best form: polygons, boundaries and
// envelopes built once, and the same box rejection before every question that ours makes.
// Both answer alike on the board (checked before timing); the ratio is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench/BoostShapes.h"
#include "bench/ExactJudge.h"
#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Math.h"

namespace {

namespace bg = boost::geometry;
using Bench::BoostShape;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::PolygonShape2D;
using Clock = std::chrono::steady_clock;

constexpr float TwoPi = 6.28318530718f;

// A lumpy, counter-clockwise item outline of about `width` x `height` units, like a traced
// sprite after simplification.
std::vector<Vector2> ItemOutline(int points, float width, float height, float phase) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points; ++i) {
        const float a = TwoPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = 1.0f + 0.12f * std::sin(3.0f * a + phase) + 0.05f * std::cos(7.0f * a);
        outline.push_back(
            {0.5f * width * r * std::cos(a) / 1.17f, 0.5f * height * r * std::sin(a) / 1.17f});
    }
    return outline;
}

// A rounded suitcase, 5 x 3.6 units, with a shallow dent at the top where the handle sits.
std::vector<Vector2> BagOutline(int points) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points; ++i) {
        const float a = TwoPi * static_cast<float>(i) / static_cast<float>(points);
        const float c = std::cos(a), s = std::sin(a);
        float x = 2.5f * std::copysign(std::pow(std::fabs(c), 0.5f), c);
        float y = 1.8f * std::copysign(std::pow(std::fabs(s), 0.5f), s);
        if (y > 1.5f && std::fabs(x) < 0.6f) {
            y -= 0.2f;
        }
        outline.push_back({x, y});
    }
    return outline;
}

PolygonShape2D Placed(std::vector<Vector2> outline, Vector3 position, float degrees) {
    PolygonShape2D shape(std::move(outline));
    shape.ApplyTransformation(position, Quaternion::EulerZ(degrees));
    return shape;
}

// A board in mid-drag: eight items in a bag, one of them across the bag's edge and one lying on
// a neighbour, the rest packed.
struct Board {
    PolygonShape2D Bag{{}};
    std::vector<PolygonShape2D> Items;
    BoostShape BoostBag;
    std::vector<BoostShape> BoostItems;

    explicit Board(int points) {
        Bag = Placed(BagOutline(points), {0.3f, -0.5f, 0.0f}, 4.0f);
        BoostBag = Bench::ToBoost(Bag.Points);
        for (int i = 0; i < 8; ++i) {
            const float width = 0.7f + 0.08f * static_cast<float>(i);
            const float height = 0.6f + 0.05f * static_cast<float>(7 - i);
            const float column = static_cast<float>(i % 4) - 1.5f;
            Vector3 position{0.3f + 1.05f * column, -0.5f + (i < 4 ? 0.75f : -0.75f), 0.0f};
            position.x += i == 3 ? 1.0f : (i == 6 ? -0.55f : 0.0f);  // across the edge; on item 5
            Items.push_back(Placed(ItemOutline(points, width, height, static_cast<float>(i)),
                                   position, 37.0f * static_cast<float>(i)));
            BoostItems.push_back(Bench::ToBoost(Items.back().Points));
        }
        CheckAgreement(points);
    }

    // Boost's answers, with the box rejection that ours makes.
    static bool BoostInside(const BoostShape& item, const BoostShape& bag) {
        return !bg::disjoint(item.Envelope, bag.Envelope) &&
               !bg::intersects(item.Boundary, bag.Boundary) && bg::within(item.Area, bag.Area);
    }
    static bool BoostOverlap(const BoostShape& a, const BoostShape& b) {
        return !bg::disjoint(a.Envelope, b.Envelope) && bg::intersects(a.Area, b.Area);
    }

    // Where the two differ, the plain rule with exact side tests must side with ours.
    void CheckAgreement(int points) const {
        int inside = 0, overlaps = 0;
        for (size_t i = 0; i < Items.size(); ++i) {
            const bool ours = Items[i].IsShapeFullyInside(Bag);
            if (ours != BoostInside(BoostItems[i], BoostBag) &&
                ours != Bench::ExactJudge::FullyInside(Items[i].Points, Bag.Points)) {
                Fail(points, "containment", i, i);
            }
            inside += ours;
            for (size_t j = i + 1; j < Items.size(); ++j) {
                const bool overlap = Items[i].OverlapsWith(Items[j]);
                if (overlap != BoostOverlap(BoostItems[i], BoostItems[j]) &&
                    overlap != Bench::ExactJudge::Overlap(Items[i].Points, Items[j].Points)) {
                    Fail(points, "overlap", i, j);
                }
                overlaps += overlap;
            }
        }
        if (inside != 7 || overlaps != 1) {
            std::fprintf(stderr, "unexpected board of %d points: %d items inside, %d overlaps\n",
                         points, inside, overlaps);
            std::exit(1);
        }
    }

    [[noreturn]] static void Fail(int points, const char* question, size_t i, size_t j) {
        std::fprintf(stderr, "%s answers differ for items %zu and %zu at %d points\n", question, i,
                     j, points);
        std::exit(1);
    }
};

const Board& BoardOf(int points) {
    static std::map<int, Board> boards;
    return boards.try_emplace(points, points).first->second;
}

// Both in turn on every iteration, so that the ratio sees the same machine state.
template <typename Ours, typename Theirs>
void Compare(benchmark::State& state, const Ours& ours, const Theirs& boost) {
    std::chrono::duration<double> oursSpent{}, boostSpent{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        benchmark::DoNotOptimize(ours());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(boost());
        oursSpent += middle - begin;
        boostSpent += Clock::now() - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(state.range(0));
    state.counters["ours_us"] = 1e6 * oursSpent.count() / iterations;
    state.counters["boost_us"] = 1e6 * boostSpent.count() / iterations;
    state.counters["boost_over_ours"] = boostSpent.count() / oursSpent.count();
}

void ContainmentVsBoost(benchmark::State& state) {
    const Board& board = BoardOf(static_cast<int>(state.range(0)));
    Compare(
        state,
        [&] {
            int inside = 0;
            for (const PolygonShape2D& item : board.Items) {
                inside += item.IsShapeFullyInside(board.Bag);
            }
            return inside;
        },
        [&] {
            int inside = 0;
            for (const BoostShape& item : board.BoostItems) {
                inside += Board::BoostInside(item, board.BoostBag);
            }
            return inside;
        });
}
BENCHMARK(ContainmentVsBoost)->Arg(12)->Arg(24)->Arg(40)->Unit(benchmark::kMicrosecond);

void OverlapVsBoost(benchmark::State& state) {
    const Board& board = BoardOf(static_cast<int>(state.range(0)));
    Compare(
        state,
        [&] {
            int overlaps = 0;
            for (size_t i = 0; i < board.Items.size(); ++i) {
                for (size_t j = i + 1; j < board.Items.size(); ++j) {
                    overlaps += board.Items[i].OverlapsWith(board.Items[j]);
                }
            }
            return overlaps;
        },
        [&] {
            int overlaps = 0;
            for (size_t i = 0; i < board.BoostItems.size(); ++i) {
                for (size_t j = i + 1; j < board.BoostItems.size(); ++j) {
                    overlaps += Board::BoostOverlap(board.BoostItems[i], board.BoostItems[j]);
                }
            }
            return overlaps;
        });
}
BENCHMARK(OverlapVsBoost)->Arg(12)->Arg(24)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
