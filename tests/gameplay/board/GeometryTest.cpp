/*
 * Checks the board's polygon geometry: point-in-outline, segment crossing, containment, overlap,
 * placement by a transform, surface area, and the full, part or none answer between two colliders.
 * Hand-made cases fix the boundary rules first. Random outlines then go both through
 * PolygonShape2D and through a plain reference that tries every edge, and the two must agree.
 * Because that reference shares the segment test with the shape, separate random tests hold the
 * segment and point tests against exact arithmetic. The collider tests build objects in the active
 * scene, which has to be cleared afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/physics/ExactPredicates.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/physics/ExactReference.h"

using Engine::Quaternion;
using Engine::Vector2;
using Gameplay::PolygonCollider2DUtils;
using Gameplay::PolygonShape2D;

namespace {

// Corners run counter-clockwise from the lower left, provided each minimum is below its maximum.
PolygonShape2D Box(float minX, float minY, float maxX, float maxY) {
    return PolygonShape2D({{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}});
}

// The shape is taken by value, so the caller's original stays where it was and can be moved again
// from the same start.
PolygonShape2D Moved(PolygonShape2D shape, float dx, float dy) {
    shape.ApplyTransformation({dx, dy, 0.0f}, Quaternion::Identity());
    return shape;
}

bool Meet(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return PolygonShape2D::GetIntersectionPoint(a1, a2, b1, b2);
}

// A left-pointing tip whose last edge ends at x = 1e-10, where the crossing computed in single
// precision at the tip's own height lands left of the tip; exactly, the crossing is the tip
// itself, so the tip vertex (a point on the left boundary) is outside. Mirrored, a point just
// right of the tip is outside too.
const PolygonShape2D LeftTip({{1e-10f, 1.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}});
// The offset of 1e-10 is far smaller than the spacing of floats near 1, so arithmetic mixing it
// with the other coordinates can round it away. The probe at -5e-11 used below sits between this
// tip and zero.
const PolygonShape2D RightTip({{-1e-10f, 1.0f}, {-1.0f, 0.0f}, {-1.0f, 2.0f}});

// Answer is already computed when the table is built, so all the geometry calls run before the
// first check, and Name is what tells a failed row apart.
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
    // Floats just above 1 are about 1.2e-7 apart, so this gap is roughly eight steps wide: tiny,
    // but representable. A tolerance in the edge test would wrongly close it.
    const PolygonShape2D apart = Box(1.0f + 1e-6f, 0, 2, 1);
    // The boxes share part of the line x = 1 but the outlines stay apart: the triangle's
    // slanted edge crosses y = 0 at x = 4/3.
    const PolygonShape2D notch({{1.0f, -1.0f}, {2.0f, -1.0f}, {1.5f, 0.5f}});
    // The flat top lies on the same line as the unit square's bottom edge, and parallel edges do
    // not count as meeting. Contact is therefore found through the slanted edge, which starts at
    // the shared corner (1, 0).
    const PolygonShape2D wedge({{1.0f, 0.0f}, {1.5f, -1.0f}, {1.5f, 0.0f}});
    const PolygonShape2D against = Box(0.5f, 0.25f, 1, 0.75f);  // inside, on the edge x = 1
    // The doubled corners make zero-length edges. Both ends of such an edge have the same height,
    // so it can never straddle a point and does not alter the crossing count.
    const PolygonShape2D repeated({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}});
    const PolygonShape2D empty({});

    // The boundary answers follow from counting edges strictly left of the point. At (1, 0.5) the
    // side x = 0 counts and x = 1 does not, which is one crossing: inside. At (0, 0.5) neither
    // side counts: outside. In height an edge needs one end strictly below and the other at or
    // above the point, so the top boundary is inside and the bottom one is not.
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
        {"a left tip vertex lies on the boundary: outside", LeftTip.IsPointInside({1e-10f, 1.0f}),
         false},
        {"just right of a left tip is inside", LeftTip.IsPointInside({2e-10f, 1.0f}), true},
        {"just right of a right tip is outside", RightTip.IsPointInside({-5e-11f, 1.0f}), false},
        {"a right tip vertex lies on the boundary: inside", RightTip.IsPointInside({-1e-10f, 1.0f}),
         true},
        {"a point that is not a number is nowhere",
         unit.IsPointInside({std::numeric_limits<float>::quiet_NaN(), 0.5f}), false},

        // Segments.
        {"crossing segments", Meet({0, 0}, {2, 0}, {1, -1}, {1, 1}), true},
        {"shared end point", Meet({0, 0}, {1, 0}, {1, 0}, {2, 1}), true},
        {"end point on the other segment", Meet({0, 0}, {2, 0}, {1, 0}, {1, 1}), true},
        {"collinear overlap counts as parallel", Meet({0, 0}, {2, 0}, {1, 0}, {3, 0}), false},
        {"crossing beyond segment 1", Meet({0, 0}, {1, 0}, {2, -1}, {2, 1}), false},
        {"boxes touch at a corner only", Meet({0, 0}, {1, 1}, {1, 0}, {2, -1}), false},
        {"zero-length segment on the other", Meet({1, 0}, {1, 0}, {0, 0}, {2, 0}), false},
        {"a hair apart", Meet({0, 0}, {1, 0}, {1.0f + 1e-6f, -1}, {1.0f + 1e-6f, 1}), false},
        {"a slanted segment across a vertical one",
         Meet({-1, 0}, {1, 0.5f}, {-0.499f, -1.1f}, {-0.499f, 1.3f}), true},
        {"a vertical segment across a slanted one",
         Meet({-0.499f, -1.1f}, {-0.499f, 1.3f}, {-1, 0}, {1, 0.5f}), true},
        {"a slanted segment across a horizontal one",
         Meet({0, -1}, {0.5f, 1}, {-1.1f, -0.499f}, {1.3f, -0.499f}), true},
        {"an end point exactly on a slanted segment", Meet({0, 0}, {3, 1}, {1.5f, 0.5f}, {1, 2}),
         true},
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
        // EXPECT rather than ASSERT, so one run lists every failing row.
        EXPECT_EQ(c.Answer, c.Expected) << c.Name;
    }
}

TEST(PolygonShape2D, SmallSquareIsFullyInsideUntilACornerPokesOut) {
    const PolygonShape2D big = Box(-2, -2, 2, 2);
    const PolygonShape2D small = Box(-0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(small.IsShapeFullyInside(big));
    EXPECT_TRUE(small.OverlapsWith(big));
    EXPECT_FALSE(big.IsShapeFullyInside(small));

    // The moved square spans 1.25 to 2.25 on both axes, so its lower left corner stays inside
    // while the others pass the walls at 2.
    const PolygonShape2D poking = Moved(small, 1.75f, 1.75f);
    EXPECT_FALSE(poking.IsShapeFullyInside(big));
    EXPECT_TRUE(poking.IntersectsWith(big));
    EXPECT_TRUE(poking.OverlapsWith(big));
    EXPECT_TRUE(big.OverlapsWith(poking));

    // Now it spans 4.5 to 5.5 in x, well clear of the wall at 2.
    const PolygonShape2D outside = Moved(small, 5.0f, 0.0f);
    EXPECT_FALSE(outside.IsShapeFullyInside(big));
    EXPECT_FALSE(outside.OverlapsWith(big));
}

TEST(PolygonShape2D, TriangleInSquareHasAVertexInsideButNotTheOtherWayRound) {
    const PolygonShape2D square = Box(0, 0, 4, 4);
    const PolygonShape2D triangle({{1, 1}, {3, 1}, {2, 3}});
    // One vertex of the caller inside the argument is enough for IsShapeInside, so swapping the
    // two shapes may change the answer, as it does here: no corner of the square lies in the
    // triangle.
    EXPECT_TRUE(triangle.IsShapeInside(square));
    EXPECT_FALSE(square.IsShapeInside(triangle));
    EXPECT_TRUE(square.OverlapsWith(triangle));  // through the triangle's vertices
    EXPECT_FALSE(square.IntersectsWith(triangle));
}

TEST(PolygonShape2D, ShapesOfTwoPointsOrFewerNeverIntersect) {
    const PolygonShape2D square = Box(0, 0, 1, 1);
    // This segment runs right through both vertical sides of the square. The answer is still false
    // in either order, because an outline needs at least three points to be tested for crossings.
    const PolygonShape2D segment({{-1.0f, 0.5f}, {2.0f, 0.5f}});
    EXPECT_FALSE(segment.IntersectsWith(square));
    EXPECT_FALSE(square.IntersectsWith(segment));
    // With no edge test to stop it, a segment whose ends lie inside counts as fully inside.
    EXPECT_TRUE(PolygonShape2D({{0.25f, 0.5f}, {0.75f, 0.5f}}).IsShapeFullyInside(square));
}

TEST(PolygonShape2D, ApplyTransformationRotatesThenMovesAndIgnoresDepth) {
    PolygonShape2D shape({{1.0f, 0.0f}, {0.0f, 2.0f}});
    shape.ApplyTransformation({5.0f, 1.0f, -3.0f}, Quaternion::EulerZ(90.0f));
    // A quarter turn takes (1, 0) to (0, 1), and the move then gives (5, 2). Moving first would
    // have given (6, 1) and, once turned, (-1, 6), so the order of the two steps shows in the
    // result. The depth of -3 has no effect.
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
    // The child's offset (1, 0) is scaled by the parent to 3 and turned to (0, 3), which puts the
    // item at (2, 3). The shape's own point (1, 0) is only turned, to (0, 1), giving (2, 4). Had
    // the combined scale of 6 been applied to it, y would be 9.
    EXPECT_NEAR(shape.Points[0].y, 4.0f, 1e-5f);
    // A plain TEST has no fixture to tidy up, so the two objects would otherwise stay in the
    // active scene for the tests that follow.
    Engine::Scene::Active().Clear();
}

TEST(PolygonCollider2DUtils, SurfaceAreaIsTheSameInEitherWinding) {
    const std::vector<Vector2> counterClockwise = {{0, 0}, {2, 0}, {2, 3}, {0, 3}};
    const std::vector<Vector2> clockwise = {{0, 0}, {0, 3}, {2, 3}, {2, 0}};
    EXPECT_FLOAT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea(counterClockwise), 6.0f);
    // A signed area sum changes sign with the winding, so both orders giving 6 shows that the sign
    // is dropped. Fewer than two points must give zero without reading a missing neighbour.
    EXPECT_FLOAT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea(clockwise), 6.0f);
    EXPECT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea({}), 0.0f);
    EXPECT_EQ(PolygonCollider2DUtils::CalculateSurfaceArea({{1, 1}}), 0.0f);
}

TEST(MathFunctions, MapIsLinearAndDoesNotClamp) {
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(5, 0, 10, 100, 200), 150.0f);
    // 15 lies one and a half ranges from the start, so the result runs past 200 to 250 instead of
    // stopping there.
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(15, 0, 10, 100, 200), 250.0f);
    EXPECT_FLOAT_EQ(Utils::MathFunctions::Map(0.5f, 0, 1, 0, 0.85f), 0.425f);
}

// The plain edge-by-edge rules, every edge pair and every edge tested, for comparison with the
// shape's answers, which skip work by bounding boxes. Each side test is the exact one, which
// the tests below judge against exact arithmetic.
namespace EdgeByEdge {

// An empty outline counts as finite, so callers have to cope with having no points themselves.
bool AllFinite(const std::vector<Vector2>& points) {
    return std::all_of(points.begin(), points.end(), Engine::ExactPredicates::IsFinite);
}

// The edge counts when its crossing lies strictly left of the point: the point lies strictly
// right of the edge directed upwards.
bool PointInside(const std::vector<Vector2>& points, Vector2 t) {
    // A single NaN or infinite vertex rules out the whole outline, even if the edges near the
    // point are fine.
    if (!AllFinite(points) || !Engine::ExactPredicates::IsFinite(t)) {
        return false;
    }
    bool inside = false;
    // j trails i by one and starts at the last point, which covers the closing edge. For an empty
    // outline the subtraction wraps around, but the loop ends before j is used.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const float yi = points[i].y, yj = points[j].y;
        // One end must be strictly below and the other at or above the point. Where the outline
        // climbs through a vertex at the point's own height, only the lower edge counts: with
        // heights 0, 1, 2 and t.y = 1, the edge 0 to 1 passes and 1 to 2 does not. Horizontal
        // edges fail both halves.
        if ((yi < t.y && yj >= t.y) || (yj < t.y && yi >= t.y)) {
            // Sorting the ends by height gives the side test the same sign whichever way the
            // outline is wound.
            const Vector2 low = yi < yj ? points[i] : points[j];
            const Vector2 high = yi < yj ? points[j] : points[i];
            // A result of zero means the point is on the edge and does not toggle, which is what
            // separates the right boundary from the left one.
            if (Engine::ExactPredicates::Orientation(low, high, t) < 0) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool Intersects(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    // The size check also guards the front() calls below, which need at least one point.
    if (a.size() <= 2 || b.size() <= 2 || !AllFinite(a) || !AllFinite(b)) {
        return false;
    }
    std::vector<Vector2> ca = a, cb = b;
    // Repeating the first point at the end turns the closing edge into an ordinary pair: a
    // triangle becomes four entries and three edges.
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

// Only vertices are looked at. Two bars forming a cross have none inside each other, so Overlaps
// needs the edge test as well.
bool AnyInside(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (Vector2 p : a) {
        if (PointInside(b, p)) {
            return true;
        }
    }
    return false;
}

bool FullyInside(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    // Vertices alone do not settle containment: an edge between two inside points can leave
    // through a notch of a concave outline. Any contact of the outlines therefore rules it out
    // first. An outline without points passes both steps and counts as fully inside.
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
    // Both directions are needed, since with one shape wholly within the other only the inner one
    // has vertices inside and no edges cross.
    return AnyInside(a, b) || AnyInside(b, a) || Intersects(a, b);
}

}  // namespace EdgeByEdge

// Random outlines made to hit the shortcuts' edges: grid points (shared vertices, collinear and
// touching edges, boxes that touch), repeated points, scales from subnormal to near the largest
// float, sharp tips with wildly different magnitudes, and the odd NaN or infinity.
class OutlineFuzzer {
public:
    // All randomness comes from this seed, so a failing round number can be reached again by
    // running the same sequence.
    explicit OutlineFuzzer(unsigned seed) : _rng(seed) {}

    std::vector<Vector2> Outline() {
        // One outline in thirteen gets zero to two points, to reach the rules for degenerate
        // shapes; the rest have three to nine.
        const int count = Int(0, 12) == 0 ? Int(0, 2) : Int(3, 9);
        const int family = Int(0, 3);
        // Exponents below -126 give subnormal scales. At the top the largest coordinate is 3 times
        // 2^126, which still fits in a float.
        const float scale = std::ldexp(1.0f, Int(-140, 126));
        std::vector<Vector2> points;
        for (int i = 0; i < count; ++i) {
            // About one point in eight repeats its predecessor. Testing i first keeps back() from
            // being called on an empty list.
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
        // One step is drawn for the whole outline, so all shifted vertices move together and edges
        // between them stay parallel to the originals. The step can also be zero.
        const float dx = static_cast<float>(Int(-2, 2)), dy = static_cast<float>(Int(-2, 2));
        for (Vector2& p : points) {
            // A third of the vertices shift, a sixth are replaced by grid points and about half
            // stay, which leaves the two outlines with exactly shared corners and edges.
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
        // Written as i + 1 < size so that an empty outline skips the loop; size() - 1 would wrap
        // around.
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            // These probes sit at the exact height of a vertex, where the half-open rule matters,
            // and one float step beside a vertex's x. At the largest scales the sum may overflow
            // to infinity, and the reference answers false for such a probe.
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
    // Both bounds are included, so Int(0, 7) == 0 is a chance of one in eight.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }

    // The scale matters to the scaled half grid alone; the other families ignore it.
    Vector2 Point(int family, float scale) {
        switch (family) {
            case 0:  // small grid
                return {static_cast<float>(Int(-3, 3)), static_cast<float>(Int(-3, 3))};
            case 1:  // scaled half grid
                return {Int(-6, 6) * 0.5f * scale, Int(-6, 6) * 0.5f * scale};
            case 2:  // any magnitude
                return {Wild(), Wild()};
            default: {
                // One point in 41 gets a NaN or infinite x with an ordinary y, so a check that
                // looked at heights alone would miss it.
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
        // The fraction runs from 0 to 1 in steps of 2^-20, which a float holds exactly on top of
        // 1. Magnitudes thus reach from 2^-45 up to 512, so neighbouring vertices can differ by
        // many orders of magnitude.
        const float magnitude = std::ldexp(1.0f + Int(0, 1 << 20) / 1048576.0f, Int(-45, 8));
        return Int(0, 1) == 0 ? magnitude : -magnitude;
    }

    // The order of draws decides every later outline, so adding or removing a draw anywhere
    // changes all the rounds after it.
    std::mt19937 _rng;
};

TEST(PolygonShape2D, AnswersMatchTheEdgeByEdgeRulesOnRandomOutlines) {
    OutlineFuzzer fuzzer(20240611);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<Vector2> a = fuzzer.Outline();
        // Even rounds compare an outline with its altered copy, where touching and shared edges
        // are common; odd rounds use two independent ones.
        const std::vector<Vector2> b = round % 2 == 0 ? fuzzer.Neighbour(a) : fuzzer.Outline();
        const PolygonShape2D shapeA(a), shapeB(b);
        // ASSERT stops at the first mismatch, since one broken shortcut could otherwise report
        // thousands of rounds.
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

// Random segment pairs over the board's range, a third of them with an exactly vertical and a
// third with an exactly horizontal second segment (bag walls and dividers are such edges),
// some sharing an end point; exact arithmetic on the line-crossing formula is the judge.
TEST(PolygonShape2D, SegmentTestAgreesWithExactArithmeticAcrossVerticalAndHorizontalEdges) {
    std::mt19937 rng(200000);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    int axisCrossings = 0;
    for (int round = 0; round < 200000; ++round) {
        const Vector2 p1{u(rng), u(rng)}, p2{u(rng), u(rng)};
        Vector2 q1{u(rng), u(rng)}, q2{u(rng), u(rng)};
        // The alignment copies a coordinate instead of computing it, so the edge is vertical or
        // horizontal to the last bit. Every third round stays free.
        if (round % 3 == 0) {
            q2.x = q1.x;
        } else if (round % 3 == 1) {
            q2.y = q1.y;
        }
        // Starting the second segment at the first one's end gives an exact one-point contact,
        // which independent random points would hardly ever produce.
        if (round % 17 == 0) {
            q1 = p2;
        }
        const bool exact = Testing::Exact::SegmentsMeet(p1, p2, q1, q2);
        ASSERT_EQ(PolygonShape2D::GetIntersectionPoint(p1, p2, q1, q2), exact)
            << "round " << round << ": (" << p1.x << ", " << p1.y << ")-(" << p2.x << ", " << p2.y
            << ") and (" << q1.x << ", " << q1.y << ")-(" << q2.x << ", " << q2.y << ")";
        // The segments are swapped and the second one is reversed, as the answer may depend
        // neither on argument order nor on direction.
        ASSERT_EQ(PolygonShape2D::GetIntersectionPoint(q2, q1, p1, p2), exact) << "round " << round;
        axisCrossings += exact && round % 3 != 2;
    }
    // Guards against a run that agrees only because nearly all pairs miss each other.
    EXPECT_GT(axisCrossings, 5000);
}

// Points on and beside the edges of random outlines (rounded to float, so a hair to either
// side or exactly on), judged by exact arithmetic on the crossing formula of the point test.
TEST(PolygonShape2D, PointTestAgreesWithExactArithmeticNextToEdges) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f), t(0.0f, 1.0f);
    for (int round = 0; round < 4000; ++round) {
        std::vector<Vector2> outline;
        const int count = std::uniform_int_distribution<int>(3, 9)(rng);
        for (int i = 0; i < count; ++i) {
            outline.push_back({u(rng), u(rng)});
            if (i > 0 && round % 4 == 0) {
                // Each x is copied from the point before, so it carries through from the first
                // one: in these rounds the whole outline, closing edge included, lies on a single
                // vertical line.
                outline.back().x = outline[static_cast<size_t>(i) - 1].x;  // vertical edges
            }
        }
        const PolygonShape2D shape(outline);
        for (size_t i = 0; i < outline.size(); ++i) {
            // The remainder joins the last point back to the first, so the closing edge is probed
            // too.
            const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
            const float s = t(rng);
            Vector2 probe{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
            // The three passes test the rounded point, then one float step to its right, then one
            // step to its left. After the second pass the probe moves left twice, once to return
            // to the start and once to go beyond it. The move after the third pass is not tested.
            for (int nudge = 0; nudge < 3; ++nudge) {
                ASSERT_EQ(shape.IsPointInside(probe), Testing::Exact::PointInside(outline, probe))
                    << "round " << round << " probe " << probe.x << ", " << probe.y;
                probe.x = std::nextafter(probe.x, nudge == 0 ? 1e30f : -1e30f);
                if (nudge == 1) {
                    probe.x = std::nextafter(probe.x, -1e30f);
                }
            }
        }
    }
}

// Clearing in TearDown also runs after a failed assertion, so colliders from one test do not reach
// the next.
class CollidingWith : public ::testing::Test {
protected:
    void TearDown() override { Engine::Scene::Active().Clear(); }

    // The returned pointer refers to a component on an object in the active scene. Tests do not
    // delete it, and should not use it once the scene is cleared.
    static Engine::PolygonCollider2D* Collider(const std::string& name, std::vector<Vector2> points,
                                               Engine::Vector3 position, float degrees = 0.0f) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalEulerZ(degrees);
        auto* collider = object->AddComponent<Engine::PolygonCollider2D>();
        collider->SetPoints(std::move(points));
        return collider;
    }
};

TEST_F(CollidingWith, CountsTheOutlinePointsThatTheOtherColliderHolds) {
    using Types = PolygonCollider2DUtils::CollisionTypes;
    const std::vector<Vector2> square = {
        {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // Centred on x = 10, the bag spans 8 to 12 in x and -2 to 2 in y. Keeping it away from the
    // origin means that a forgotten position would show up in the answers.
    Engine::PolygonCollider2D* bag =
        Collider("Bag", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {10.0f, 0.0f, 0.0f});
    const std::vector<Vector2> plank = {{-2.6f, -0.2f}, {2.6f, -0.2f}, {2.6f, 0.2f}, {-2.6f, 0.2f}};
    // Points is a reference, so the outlines must outlive the table; both are locals declared
    // ahead of it.
    struct Case {
        const char* Name;
        const std::vector<Vector2>& Points;
        Engine::Vector3 Position;
        float Degrees;
        Types Expected;
    };
    // At (12, 0) the square has corners at x = 11.5 and 12.5, two in and two out: Part. At (12.4,
    // 2.4) just the corner (11.9, 1.9) is in. The plank reaches 2.6 from its centre, past the
    // walls at 2, but at 45 degrees its corners reach (2.6 + 0.2) times 0.707, about 1.98, and all
    // four fit.
    const Case cases[] = {
        {"well inside", square, {10.0f, 0.0f, 0.0f}, 0.0f, Types::Full},
        {"turned inside", square, {11.0f, 1.0f, 0.0f}, 45.0f, Types::Full},
        {"across the right wall", square, {12.0f, 0.0f, 0.0f}, 0.0f, Types::Part},
        {"one corner in", square, {12.4f, 2.4f, 0.0f}, 0.0f, Types::Part},
        {"beside the bag", square, {13.0f, 0.0f, 0.0f}, 0.0f, Types::None},
        // Only points count: a plank right across the bag has every corner outside it.
        {"across the bag with every corner outside", plank, {10.0f, 0.0f, 0.0f}, 0.0f, Types::None},
        {"the same plank turned a quarter, still longer than the bag",
         plank,
         {10.0f, 0.0f, 0.0f},
         90.0f,
         Types::None},
        {"the plank turned along the diagonal fits",
         plank,
         {10.0f, 0.0f, 0.0f},
         45.0f,
         Types::Full},
    };
    for (const Case& c : cases) {
        Engine::PolygonCollider2D* item = Collider(c.Name, c.Points, c.Position, c.Degrees);
        EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(item, bag), c.Expected) << c.Name;
    }

    // The item's points are placed by position and rotation only; the other collider answers
    // with its own offset.
    Engine::PolygonCollider2D* offsetItem = Collider("Offset item", square, {10.0f, 0.0f, 0.0f});
    // If this offset were applied, the item would span 14.5 to 15.5, far outside the bag, so Full
    // shows that it is ignored.
    offsetItem->Offset = {5.0f, 0.0f};
    EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(offsetItem, bag), Types::Full);
    // The bag now answers as if it spanned 11 to 15, which leaves the item at 9.5 to 10.5 outside.
    bag->Offset = {3.0f, 0.0f};
    EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(offsetItem, bag), Types::None);
}

TEST_F(CollidingWith, NothingLiesInsideThroughAMissingColliderOrAnEmptyOutline) {
    using Types = PolygonCollider2DUtils::CollisionTypes;
    Engine::PolygonCollider2D* bag = Collider("Bag", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {});
    Engine::PolygonCollider2D* empty = Collider("Empty", {}, {});
    // With no points, "every point is inside" would hold trivially, so an empty outline has to be
    // told apart from a full fit. The vertex rule in FullyInside above answers the other way.
    EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(empty, bag), Types::None);
    EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(nullptr, bag), Types::None);
    EXPECT_EQ(PolygonCollider2DUtils::IsCollidingWith(bag, nullptr), Types::None);
}

}  // namespace
