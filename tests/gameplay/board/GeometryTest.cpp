#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gameplay/board/MathFunctions.h"
#include "gameplay/board/PolygonCollider2DUtils.h"
#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

using Engine::Quaternion;
using Engine::Vector2;
using Gameplay::PolygonCollider2DUtils;
using Gameplay::PolygonShape2D;

namespace {

PolygonShape2D Box(float minX, float minY, float maxX, float maxY) {
    return PolygonShape2D({{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}});
}

PolygonShape2D Moved(PolygonShape2D shape, float dx, float dy) {
    shape.ApplyTransformation({dx, dy, 0.0f}, Quaternion::Identity());
    return shape;
}

bool Meet(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return PolygonShape2D::GetIntersectionPoint(a1, a2, b1, b2);
}

// A left-pointing tip whose last edge ends at x = 1e-10, where fl(1 + fl(1e-10 - 1)) is 0: the
// crossing computed at the tip's own height lands left of every vertex, so the tip vertex
// counts as inside. Mirrored, a point right of every vertex counts as inside.
const PolygonShape2D LeftTip({{1e-10f, 1.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}});
const PolygonShape2D RightTip({{-1e-10f, 1.0f}, {-1.0f, 0.0f}, {-1.0f, 2.0f}});

struct EdgeCase {
    std::string Name;
    bool Answer;
    bool Expected;
};

TEST(PolygonGeometry, EdgeCasesGiveTheAnswersOfTheEdgeByEdgeRules) {
    const PolygonShape2D unit = Box(0, 0, 1, 1);
    const PolygonShape2D right = Box(1, 0, 2, 1);         // shares the edge x = 1 with `unit`
    const PolygonShape2D diagonal = Box(1, 1, 2, 2);      // shares the corner (1, 1) only
    const PolygonShape2D slim = Box(1, 0.25f, 2, 0.75f);  // lies against the middle of x = 1
    const PolygonShape2D apart = Box(1.0f + 1e-6f, 0, 2, 1);
    // The boxes share part of the line x = 1 but the outlines stay apart: the triangle's
    // slanted edge crosses y = 0 at x = 4/3.
    const PolygonShape2D notch({{1.0f, -1.0f}, {2.0f, -1.0f}, {1.5f, 0.5f}});
    const PolygonShape2D wedge({{1.0f, 0.0f}, {1.5f, -1.0f}, {1.5f, 0.0f}});
    const PolygonShape2D against = Box(0.5f, 0.25f, 1, 0.75f);  // inside, on the edge x = 1
    const PolygonShape2D repeated({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}});
    const PolygonShape2D empty({});

    const std::vector<EdgeCase> cases = {
        // Point inside: half-open in height, crossing at the point itself does not count.
        {"centre of the unit square", unit.IsPointInside({0.5f, 0.5f}), true},
        {"right boundary", unit.IsPointInside({1.0f, 0.5f}), true},
        {"top boundary", unit.IsPointInside({0.5f, 1.0f}), true},
        {"top right corner", unit.IsPointInside({1.0f, 1.0f}), true},
        {"left boundary", unit.IsPointInside({0.0f, 0.5f}), false},
        {"bottom boundary", unit.IsPointInside({0.5f, 0.0f}), false},
        {"just right of the square", unit.IsPointInside({1.0f + 1e-7f, 0.5f}), false},
        {"just above the square", unit.IsPointInside({0.5f, 1.0f + 1e-7f}), false},
        {"repeated vertices change nothing", repeated.IsPointInside({0.5f, 0.5f}), true},
        {"a shape without points contains nothing", empty.IsPointInside({0.0f, 0.0f}), false},
        {"rounding at a left tip counts the tip as inside", LeftTip.IsPointInside({1e-10f, 1.0f}),
         true},
        {"rounding at a right tip counts a point beyond it as inside",
         RightTip.IsPointInside({-5e-11f, 1.0f}), true},
        {"beyond the right tip's rounded crossing is outside",
         RightTip.IsPointInside({1e-30f, 1.0f}), false},

        // Segments.
        {"crossing segments", Meet({0, 0}, {2, 0}, {1, -1}, {1, 1}), true},
        {"shared end point", Meet({0, 0}, {1, 0}, {1, 0}, {2, 1}), true},
        {"end point on the other segment", Meet({0, 0}, {2, 0}, {1, 0}, {1, 1}), true},
        {"collinear overlap counts as parallel", Meet({0, 0}, {2, 0}, {1, 0}, {3, 0}), false},
        {"crossing beyond segment 1", Meet({0, 0}, {1, 0}, {2, -1}, {2, 1}), false},
        {"boxes touch at a corner only", Meet({0, 0}, {1, 1}, {1, 0}, {2, -1}), false},
        {"zero-length segment on the other", Meet({1, 0}, {1, 0}, {0, 0}, {2, 0}), false},
        {"a hair apart", Meet({0, 0}, {1, 0}, {1.0f + 1e-6f, -1}, {1.0f + 1e-6f, 1}), false},
        {"equality within the smallest subnormal only",
         PolygonShape2D::IsEqual(std::numeric_limits<float>::denorm_min(), 0.0f), false},

        // Outlines.
        {"outlines sharing an edge touch", unit.IntersectsWith(right), true},
        {"outlines sharing a corner touch", unit.IntersectsWith(diagonal), true},
        {"outline against the middle of an edge touches", unit.IntersectsWith(slim), true},
        {"outlines a hair apart", unit.IntersectsWith(apart), false},
        {"boxes touching without contact", unit.IntersectsWith(notch), false},
        {"outlines meeting at one corner of each", wedge.IntersectsWith(unit), true},
        {"a shape against the inside of the outline has its vertices inside",
         unit.IsPointInside({1, 0.25f}) && unit.IsPointInside({0.5f, 0.75f}), true},
        {"a shape against the inside of the outline is not fully inside",
         against.IsShapeFullyInside(unit), false},
        {"touching shapes overlap", unit.OverlapsWith(diagonal), true},
        {"shapes a hair apart do not overlap", unit.OverlapsWith(apart), false},
    };
    for (const EdgeCase& c : cases) {
        EXPECT_EQ(c.Answer, c.Expected) << c.Name;
    }
}

TEST(PolygonShape2D, SmallSquareIsFullyInsideUntilACornerPokesOut) {
    const PolygonShape2D big = Box(-2, -2, 2, 2);
    const PolygonShape2D small = Box(-0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(small.IsShapeFullyInside(big));
    EXPECT_TRUE(small.OverlapsWith(big));
    EXPECT_FALSE(big.IsShapeFullyInside(small));

    const PolygonShape2D poking = Moved(small, 1.75f, 1.75f);
    EXPECT_FALSE(poking.IsShapeFullyInside(big));
    EXPECT_TRUE(poking.IntersectsWith(big));
    EXPECT_TRUE(poking.OverlapsWith(big));
    EXPECT_TRUE(big.OverlapsWith(poking));

    const PolygonShape2D outside = Moved(small, 5.0f, 0.0f);
    EXPECT_FALSE(outside.IsShapeFullyInside(big));
    EXPECT_FALSE(outside.OverlapsWith(big));
}

TEST(PolygonShape2D, TriangleInSquareHasAVertexInsideButNotTheOtherWayRound) {
    const PolygonShape2D square = Box(0, 0, 4, 4);
    const PolygonShape2D triangle({{1, 1}, {3, 1}, {2, 3}});
    EXPECT_TRUE(triangle.IsShapeInside(square));
    EXPECT_FALSE(square.IsShapeInside(triangle));
    EXPECT_TRUE(square.OverlapsWith(triangle));  // through the triangle's vertices
    EXPECT_FALSE(square.IntersectsWith(triangle));
}

TEST(PolygonShape2D, ShapesOfTwoPointsOrFewerNeverIntersect) {
    const PolygonShape2D square = Box(0, 0, 1, 1);
    const PolygonShape2D segment({{-1.0f, 0.5f}, {2.0f, 0.5f}});
    EXPECT_FALSE(segment.IntersectsWith(square));
    EXPECT_FALSE(square.IntersectsWith(segment));
    // With no edge test to stop it, a segment whose ends lie inside counts as fully inside.
    EXPECT_TRUE(PolygonShape2D({{0.25f, 0.5f}, {0.75f, 0.5f}}).IsShapeFullyInside(square));
}

TEST(PolygonShape2D, ApplyTransformationRotatesThenMovesAndIgnoresDepth) {
    PolygonShape2D shape({{1.0f, 0.0f}, {0.0f, 2.0f}});
    shape.ApplyTransformation({5.0f, 1.0f, -3.0f}, Quaternion::EulerZ(90.0f));
    EXPECT_NEAR(shape.Points[0].x, 5.0f, 1e-6f);
    EXPECT_NEAR(shape.Points[0].y, 2.0f, 1e-6f);
    EXPECT_NEAR(shape.Points[1].x, 3.0f, 1e-6f);
    EXPECT_NEAR(shape.Points[1].y, 1.0f, 1e-6f);
}

TEST(PolygonShape2D, ApplyTransformUsesTheWorldPlacementWithoutScale) {
    Engine::GameObject* bag = Engine::GameObject::Create("Bag");
    bag->GetTransform().SetLocalPosition({2.0f, 0.0f, 4.0f});
    bag->GetTransform().SetLocalEulerZ(90.0f);
    bag->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
    Engine::GameObject* item = Engine::GameObject::Create("Item", bag);
    item->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    item->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});

    PolygonShape2D shape({{1.0f, 0.0f}});
    shape.ApplyTransform(item->GetTransform());
    // World position (2, 3): the parent's scale moves the child; world rotation 90 degrees.
    EXPECT_NEAR(shape.Points[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(shape.Points[0].y, 4.0f, 1e-5f);
    Engine::Scene::Active().Clear();
}

TEST(PolygonCollider2DUtils, SurfaceAreaIsTheSameInEitherWinding) {
    const std::vector<Vector2> counterClockwise = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 3}, {2, 3}, {2, 0}};
    EXPECT_FLOAT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea(counterClockwise), 6.0f);
    EXPECT_FLOAT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea(clockwise), 6.0f);
    EXPECT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea({}), 0.0f);
    EXPECT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea({{1, 1}}), 0.0f);
}

TEST(MathFunctions, MapIsLinearAndDoesNotClamp) {
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(5, 0, 10, 100, 200), 150.0f);
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(15, 0, 10, 100, 200), 250.0f);
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(0.5f, 0, 1, 0, 0.85f), 0.425f);
}

// The plain edge-by-edge rules, every edge pair and every edge tested, for comparison with the
// shape's answers, which skip work by bounding boxes.
namespace EdgeByEdge {

bool PointInside(const std::vector<Vector2>& points, Vector2 t) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const float xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
        if ((yi < t.y && yj >= t.y) || (yj < t.y && yi >= t.y)) {
            if (xi + (t.y - yi) / (yj - yi) * (xj - xi) < t.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool Intersects(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() <= 2 || b.size() <= 2) {
        return false;
    }
    std::vector<Vector2> ca = a, cb = b;
    ca.push_back(a.front());
    cb.push_back(b.front());
    for (size_t i = 0; i + 1 < ca.size(); ++i) {
        for (size_t k = 0; k + 1 < cb.size(); ++k) {
            if (PolygonShape2D::GetIntersectionPoint(ca[i], ca[i + 1], cb[k], cb[k + 1])) {
                return true;
            }
        }
    }
    return false;
}

bool AnyInside(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (Vector2 p : a) {
        if (PointInside(b, p)) {
            return true;
        }
    }
    return false;
}

bool FullyInside(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (Intersects(a, b)) {
        return false;
    }
    for (Vector2 p : a) {
        if (!PointInside(b, p)) {
            return false;
        }
    }
    return true;
}

bool Overlaps(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    return AnyInside(a, b) || AnyInside(b, a) || Intersects(a, b);
}

}  // namespace EdgeByEdge

// Random outlines made to hit the shortcuts' edges: grid points (shared vertices, collinear and
// touching edges, boxes that touch), repeated points, scales from subnormal to beyond the
// shortcut limit, sharp tips with wildly different magnitudes, and the odd NaN or infinity.
class OutlineFuzzer {
public:
    explicit OutlineFuzzer(unsigned seed) : _rng(seed) {}

    std::vector<Vector2> Outline() {
        const int count = Int(0, 12) == 0 ? Int(0, 2) : Int(3, 9);
        const int family = Int(0, 3);
        const float scale = std::ldexp(1.0f, Int(-140, 126));
        std::vector<Vector2> points;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && Int(0, 7) == 0) {
                points.push_back(points.back());
                continue;
            }
            points.push_back(Point(family, scale));
        }
        return points;
    }

    // A second outline made from the first: shifted by a grid step, or sharing some vertices.
    std::vector<Vector2> Neighbour(const std::vector<Vector2>& of) {
        std::vector<Vector2> points = of;
        const float dx = static_cast<float>(Int(-2, 2)), dy = static_cast<float>(Int(-2, 2));
        for (Vector2& p : points) {
            if (Int(0, 2) == 0) {
                p = {p.x + dx, p.y + dy};
            } else if (Int(0, 3) == 0) {
                p = Point(0, 1.0f);
            }
        }
        return points;
    }

    std::vector<Vector2> Probes(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
        std::vector<Vector2> probes = a;
        probes.insert(probes.end(), b.begin(), b.end());
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            probes.push_back({(a[i].x + a[i + 1].x) * 0.5f, a[i].y});
            probes.push_back({std::nextafter(a[i].x, 1e30f), a[i].y});
            probes.push_back({std::nextafter(a[i].x, -1e30f), a[i + 1].y});
        }
        for (int i = 0; i < 4; ++i) {
            probes.push_back(Point(Int(0, 3), 1.0f));
        }
        return probes;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    Vector2 Point(int family, float scale) {
        switch (family) {
            case 0:  // small grid
                return {static_cast<float>(Int(-3, 3)), static_cast<float>(Int(-3, 3))};
            case 1:  // scaled half grid
                return {Int(-6, 6) * 0.5f * scale, Int(-6, 6) * 0.5f * scale};
            case 2:  // any magnitude
                return {Wild(), Wild()};
            default: {
                if (Int(0, 40) == 0) {
                    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()};
                    return {odd[Int(0, 2)], static_cast<float>(Int(-3, 3))};
                }
                std::uniform_real_distribution<float> u(-3.0f, 3.0f);
                return {u(_rng), u(_rng)};
            }
        }
    }

    float Wild() {
        const float magnitude = std::ldexp(1.0f + Int(0, 1 << 20) / 1048576.0f, Int(-45, 8));
        return Int(0, 1) == 0 ? magnitude : -magnitude;
    }

    std::mt19937 _rng;
};

TEST(PolygonShape2D, AnswersMatchTheEdgeByEdgeRulesOnRandomOutlines) {
    OutlineFuzzer fuzzer(20240611);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<Vector2> a = fuzzer.Outline();
        const std::vector<Vector2> b = round % 2 == 0 ? fuzzer.Neighbour(a) : fuzzer.Outline();
        const PolygonShape2D shapeA(a), shapeB(b);
        ASSERT_EQ(shapeA.IntersectsWith(shapeB), EdgeByEdge::Intersects(a, b)) << "round " << round;
        ASSERT_EQ(shapeB.IntersectsWith(shapeA), EdgeByEdge::Intersects(b, a)) << "round " << round;
        ASSERT_EQ(shapeA.IsShapeFullyInside(shapeB), EdgeByEdge::FullyInside(a, b))
            << "round " << round;
        ASSERT_EQ(shapeB.IsShapeFullyInside(shapeA), EdgeByEdge::FullyInside(b, a))
            << "round " << round;
        ASSERT_EQ(shapeA.IsShapeInside(shapeB), EdgeByEdge::AnyInside(a, b)) << "round " << round;
        ASSERT_EQ(shapeA.OverlapsWith(shapeB), EdgeByEdge::Overlaps(a, b)) << "round " << round;
        for (Vector2 probe : fuzzer.Probes(a, b)) {
            ASSERT_EQ(shapeA.IsPointInside(probe), EdgeByEdge::PointInside(a, probe))
                << "round " << round << " probe " << probe.x << ", " << probe.y;
        }
    }
}

}  // namespace
