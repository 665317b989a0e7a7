// Cost of the placement re-test that runs while an item is dragged: every item outline against
// the bag outline (IsShapeFullyInside) and item against item (OverlapsWith), on 40-point
// outlines, next to Boost.Geometry answering the same questions on the same polygons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BoostShapes.h"
#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Math.h"

namespace {

namespace bg = boost::geometry;
using Bench::BoostPolygon;
using Bench::ToBoost;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::PolygonShape2D;

constexpr int OutlinePoints = 40;
constexpr float TwoPi = 6.28318530718f;

// A lumpy, counter-clockwise item outline of about `width` x `height` units, like a traced
// sprite after simplification.
std::vector<Vector2> ItemOutline(float width, float height, float phase) {
    std::vector<Vector2> points;
    for (int i = 0; i < OutlinePoints; ++i) {
        const float a = TwoPi * static_cast<float>(i) / OutlinePoints;
        const float r = 1.0f + 0.12f * std::sin(3.0f * a + phase) + 0.05f * std::cos(7.0f * a);
        points.push_back(
            {0.5f * width * r * std::cos(a) / 1.17f, 0.5f * height * r * std::sin(a) / 1.17f});
    }
    return points;
}

// A rounded suitcase, 5 x 3.6 units, with a shallow dent at the top where the handle sits.
std::vector<Vector2> BagOutline() {
    std::vector<Vector2> points;
    for (int i = 0; i < OutlinePoints; ++i) {
        const float a = TwoPi * static_cast<float>(i) / OutlinePoints;
        const float c = std::cos(a), s = std::sin(a);
        float x = 2.5f * std::copysign(std::pow(std::fabs(c), 0.5f), c);
        float y = 1.8f * std::copysign(std::pow(std::fabs(s), 0.5f), s);
        if (y > 1.5f && std::fabs(x) < 0.6f) {
            y -= 0.2f;
        }
        points.push_back({x, y});
    }
    return points;
}

struct Placement {
    std::vector<Vector2> Outline;  // local points, as authored with the template
    Vector3 Position;
    Quaternion Rotation;
};

PolygonShape2D WorldShape(const Placement& placement) {
    PolygonShape2D shape(placement.Outline);
    shape.ApplyTransformation(placement.Position, placement.Rotation);
    return shape;
}

// A board in mid-drag: eight items in a bag, one of them across the bag's edge and one lying on
// a neighbour, the rest packed.
struct Board {
    Placement Bag = MakeBag();
    std::vector<Placement> Items = MakeItems();
    PolygonShape2D BagShape = WorldShape(Bag);
    BoostPolygon BoostBag = ToBoost(BagShape);
    std::vector<PolygonShape2D> ItemShapes;
    std::vector<BoostPolygon> BoostItems;

    Board() {
        for (const Placement& item : Items) {
            ItemShapes.push_back(WorldShape(item));
            BoostItems.push_back(ToBoost(ItemShapes.back()));
        }
        CheckAgreement();
    }

    static Placement MakeBag() {
        return {BagOutline(), {0.3f, -0.5f, 0.0f}, Quaternion::EulerZ(4.0f)};
    }

    static std::vector<Placement> MakeItems() {
        std::vector<Placement> items;
        for (int i = 0; i < 8; ++i) {
            const float width = 0.7f + 0.08f * static_cast<float>(i);
            const float height = 0.6f + 0.05f * static_cast<float>(7 - i);
            const float column = static_cast<float>(i % 4) - 1.5f;
            const float row = i < 4 ? 0.75f : -0.75f;
            items.push_back({ItemOutline(width, height, static_cast<float>(i)),
                             {0.3f + 1.05f * column, -0.5f + row, -0.001f * static_cast<float>(i)},
                             Quaternion::EulerZ(37.0f * static_cast<float>(i))});
        }
        items[3].Position.x += 1.0f;   // across the bag's right edge
        items[6].Position.x -= 0.55f;  // lying on item 5
        return items;
    }

    // The comparison is only fair if both answer the same; the board has no touching contacts,
    // where the two would differ by definition.
    void CheckAgreement() const {
        int inside = 0, overlaps = 0;
        for (size_t i = 0; i < Items.size(); ++i) {
            const bool ours = ItemShapes[i].IsShapeFullyInside(BagShape);
            if (ours != bg::within(BoostItems[i], BoostBag)) {
                Fail("containment", i, i);
            }
            inside += ours ? 1 : 0;
            for (size_t j = i + 1; j < Items.size(); ++j) {
                const bool overlap = ItemShapes[i].OverlapsWith(ItemShapes[j]);
                if (overlap != bg::intersects(BoostItems[i], BoostItems[j])) {
                    Fail("overlap", i, j);
                }
                overlaps += overlap ? 1 : 0;
            }
        }
        if (inside != 7 || overlaps != 1) {
            std::fprintf(stderr, "unexpected board: %d items inside, %d overlaps\n", inside,
                         overlaps);
            std::exit(1);
        }
    }

    [[noreturn]] static void Fail(const char* question, size_t i, size_t j) {
        std::fprintf(stderr, "%s answers differ for items %zu and %zu\n", question, i, j);
        std::exit(1);
    }
};

const Board& TheBoard() {
    static const Board board;
    return board;
}

// The game's path: fresh world shapes from the outlines, then every question.
void BM_PlacementRetest_PolygonShape2D(benchmark::State& state) {
    const Board& board = TheBoard();
    for (auto _ : state) {
        const PolygonShape2D bag = WorldShape(board.Bag);
        std::vector<PolygonShape2D> items;
        items.reserve(board.Items.size());
        for (const Placement& item : board.Items) {
            items.push_back(WorldShape(item));
        }
        int answers = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            answers += items[i].IsShapeFullyInside(bag) ? 1 : 0;
            for (size_t j = i + 1; j < items.size(); ++j) {
                answers += items[i].OverlapsWith(items[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(answers);
    }
}
BENCHMARK(BM_PlacementRetest_PolygonShape2D);

void BM_Containment_PolygonShape2D(benchmark::State& state) {
    const Board& board = TheBoard();
    for (auto _ : state) {
        int inside = 0;
        for (const PolygonShape2D& item : board.ItemShapes) {
            inside += item.IsShapeFullyInside(board.BagShape) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_Containment_PolygonShape2D);

void BM_Containment_BoostGeometry(benchmark::State& state) {
    const Board& board = TheBoard();
    for (auto _ : state) {
        int inside = 0;
        for (const BoostPolygon& item : board.BoostItems) {
            inside += bg::within(item, board.BoostBag) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_Containment_BoostGeometry);

void BM_Overlap_PolygonShape2D(benchmark::State& state) {
    const Board& board = TheBoard();
    const std::vector<PolygonShape2D>& items = board.ItemShapes;
    for (auto _ : state) {
        int overlaps = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                overlaps += items[i].OverlapsWith(items[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_Overlap_PolygonShape2D);

void BM_Overlap_BoostGeometry(benchmark::State& state) {
    const Board& board = TheBoard();
    const std::vector<BoostPolygon>& items = board.BoostItems;
    for (auto _ : state) {
        int overlaps = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                overlaps += bg::intersects(items[i], items[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_Overlap_BoostGeometry);

}  // namespace
