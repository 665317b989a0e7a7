#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/ExactPredicates.h"
#include "platform/physics/OutlineMath.h"
#include "tests/platform/physics/ExactReference.h"

using Engine::Vector2;
namespace ExactPredicates = Engine::ExactPredicates;

namespace {

// Triples that are nearly or exactly collinear, where a plain floating-point evaluation of the
// determinant gets the sign wrong: the third point is a point of the line a-b rounded to
// float, nudged by a few units in the last place, at magnitudes from tiny to huge and with
// coordinates of wildly different sizes in one triple.
class NearlyCollinear {
public:
    explicit NearlyCollinear(unsigned seed) : _rng(seed) {}

    void Next(Vector2& a, Vector2& b, Vector2& c) {
        const float scale = std::ldexp(1.0f, Int(-60, 60));
        a = {Real() * scale, Real() * scale};
        b = {Real() * scale, Real() * scale};
        if (Int(0, 3) == 0) {
            // A line through the origin and a point a hair off it: the differences with a
            // and b round to a and b, and the plain determinant comes out zero.
            b = {-a.x, -a.y};
            const float hair = scale * std::ldexp(1.0f, -Int(30, 80));
            c = {Real() * hair, Real() * hair};
            return;
        }
        if (Int(0, 4) == 0) {
            b.x = a.x;  // an exactly vertical line
        } else if (Int(0, 4) == 0) {
            b.y = a.y;  // an exactly horizontal one
        }
        if (Int(0, 6) == 0) {
            a.x *= std::ldexp(1.0f, Int(-40, 40));  // very different magnitudes
        }
        const double t = std::uniform_real_distribution<double>(-2.0, 3.0)(_rng);
        c = {static_cast<float>(a.x + t * (static_cast<double>(b.x) - a.x)),
             static_cast<float>(a.y + t * (static_cast<double>(b.y) - a.y))};
        for (int nudge = Int(0, 3); nudge > 0; --nudge) {
            float& coordinate = Int(0, 1) == 0 ? c.x : c.y;
            coordinate = std::nextafter(coordinate, Int(0, 1) == 0 ? -1e38f : 1e38f);
        }
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    float Real() { return std::uniform_real_distribution<float>(-4.0f, 4.0f)(_rng); }
    std::mt19937 _rng;
};

int PlainDoubleSign(Vector2 a, Vector2 b, Vector2 c) {
    const double det = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                       (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    return (det > 0.0) - (det < 0.0);
}

}  // namespace

TEST(ExactPredicates, OrientationSignIsExactOnNearlyCollinearPoints) {
    NearlyCollinear triples(7);
    int plainDoubleWrong = 0, undecidedFast = 0;
    for (int round = 0; round < 100000; ++round) {
        Vector2 a, b, c;
        triples.Next(a, b, c);
        const int exact = Testing::Exact::Orientation(a, b, c);
        ASSERT_EQ(ExactPredicates::Orientation(a, b, c), exact)
            << "round " << round << ": (" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y
            << ") (" << c.x << ", " << c.y << ")";
        // The orientation is the same whichever point the determinant is taken around.
        ASSERT_EQ(ExactPredicates::Orientation(b, c, a), exact) << "round " << round;
        ASSERT_EQ(ExactPredicates::Orientation(b, a, c), -exact) << "round " << round;
        const int fast = ExactPredicates::FastOrientation(a, b, c);
        ASSERT_TRUE(fast == 2 || fast == exact) << "the fast path claimed a wrong sign";
        undecidedFast += fast == 2;
        plainDoubleWrong += PlainDoubleSign(a, b, c) != exact;
    }
    // The inputs do reach the cases that need the exact fallback.
    EXPECT_GT(plainDoubleWrong, 0);
    EXPECT_GT(undecidedFast, 0);
}

TEST(ExactPredicates, ExtremeButFiniteCoordinatesKeepTheirSign) {
    const float huge = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        Vector2 a, b, c;
    };
    const Case cases[] = {
        {{-huge, -huge}, {huge, huge}, {huge, huge}},
        {{-huge, -huge}, {huge, huge}, {0.0f, tiny}},
        {{-huge, -huge}, {huge, huge}, {tiny, 0.0f}},
        {{0.0f, 0.0f}, {tiny, tiny}, {2 * tiny, 2 * tiny}},
        {{0.0f, 0.0f}, {tiny, tiny}, {2 * tiny, tiny}},
        {{1.0f, 1.0f}, {tiny, tiny}, {huge, huge}},
        {{-huge, tiny}, {huge, -tiny}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExactPredicates::Orientation(c.a, c.b, c.c),
                  Testing::Exact::Orientation(c.a, c.b, c.c))
            << c.c.x << ", " << c.c.y;
    }
}

// The physics layer's own tests (collider overlap, point in collider) rest on the same exact
// sides: random closed segments around exactly vertical and horizontal ones, and points on
// slanted edges, judged by exact arithmetic.
TEST(ExactPredicates, PhysicsSegmentAndPointTestsAgreeWithExactArithmetic) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    auto segmentTouches = [](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        const int o1 = Testing::Exact::Orientation(a, b, c),
                  o2 = Testing::Exact::Orientation(a, b, d);
        const int o3 = Testing::Exact::Orientation(c, d, a),
                  o4 = Testing::Exact::Orientation(c, d, b);
        auto within = [](Vector2 s, Vector2 e, Vector2 p) {
            return std::min(s.x, e.x) <= p.x && p.x <= std::max(s.x, e.x) &&
                   std::min(s.y, e.y) <= p.y && p.y <= std::max(s.y, e.y);
        };
        return (o1 * o2 <= 0 && o3 * o4 <= 0 && !(o1 == 0 && o2 == 0)) ||
               (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) ||
               (o3 == 0 && within(c, d, a)) || (o4 == 0 && within(c, d, b));
    };
    for (int round = 0; round < 50000; ++round) {
        Vector2 a{u(rng), u(rng)}, b{u(rng), u(rng)}, c{u(rng), u(rng)}, d{u(rng), u(rng)};
        if (round % 3 == 0) {
            d.x = c.x;
        } else if (round % 3 == 1) {
            d.y = c.y;
        }
        ASSERT_EQ(Engine::OutlineMath::SegmentsTouch(a, b, c, d), segmentTouches(a, b, c, d))
            << "round " << round;
    }
    // Points of a counter-clockwise triangle's slanted edge, rounded to float: the ray towards
    // +x meets that edge only, so a point is inside exactly when it lies strictly on the
    // inner (left) side of the edge, and a point exactly on it is outside.
    const std::vector<Vector2> triangle = {{0.0f, 0.0f}, {3.0f, 0.1f}, {0.3f, 2.9f}};
    for (int round = 0; round < 20000; ++round) {
        const float t = std::uniform_real_distribution<float>(0.01f, 0.99f)(rng);
        const Vector2 onEdge{3.0f + t * (0.3f - 3.0f), 0.1f + t * (2.9f - 0.1f)};
        const bool leftOfEdge = Testing::Exact::Orientation(triangle[1], triangle[2], onEdge) > 0;
        EXPECT_EQ(Engine::OutlineMath::Contains(triangle, onEdge), leftOfEdge) << "round " << round;
    }
}

namespace {

// Small random outlines on a coarse grid, so that shared vertices, collinear and touching
// edges, boxes that only touch and outlines inside one another all come up often.
std::vector<Vector2> GridOutline(std::mt19937& rng, float dx, float dy) {
    std::uniform_int_distribution<int> coordinate(-3, 3), count(3, 8);
    std::vector<Vector2> outline;
    for (int i = count(rng); i > 0; --i) {
        outline.push_back({static_cast<float>(coordinate(rng)) * 0.5f + dx,
                           static_cast<float>(coordinate(rng)) * 0.5f + dy});
    }
    return outline;
}

// Every edge pair, then one vertex each way: the overlap rule without any pruning.
bool PlainOverlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t k = 0; k < b.size(); ++k) {
            if (Engine::OutlineMath::SegmentsTouch(a[i], a[(i + 1) % a.size()], b[k],
                                                   b[(k + 1) % b.size()])) {
                return true;
            }
        }
    }
    return Engine::OutlineMath::Contains(b, a.front()) ||
           Engine::OutlineMath::Contains(a, b.front());
}

}  // namespace

// The overlap test pairs only edges that reach both boxes; on random outlines that must change
// no answer.
TEST(ExactPredicates, PrunedOverlapAnswersAsThePlainEdgeByEdgeRule) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> shift(-4, 4);
    int overlapping = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::vector<Vector2> a = GridOutline(rng, 0.0f, 0.0f);
        const std::vector<Vector2> b = GridOutline(rng, static_cast<float>(shift(rng)) * 0.5f,
                                                   static_cast<float>(shift(rng)) * 0.5f);
        const bool plain = PlainOverlap(a, b);
        ASSERT_EQ(Engine::OutlineMath::Overlap(a, b), plain) << "round " << round;
        ASSERT_EQ(Engine::OutlineMath::Overlap(b, a), plain) << "round " << round;
        overlapping += plain;
    }
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, 18000);
}
