#include "gameplay/board/PolygonShape2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/physics/ExactPredicates.h"
#include "platform/physics/OutlineMath.h"

namespace Gameplay {
namespace {

using Engine::Vector2;
using Engine::ExactPredicates::FastOrientation;
using Engine::ExactPredicates::IsFinite;
using Engine::ExactPredicates::Orientation;

constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// The sign of the turn a -> b -> c, the double-precision answer when it is certain.
inline int Turn(Vector2 a, Vector2 b, Vector2 c) {
    const int fast = FastOrientation(a, b, c);
    return fast != 2 ? fast : Orientation(a, b, c);
}

// Whether closed segments p1-p2 and q1-q2 of finite points meet at a single point. Parallel
// segments (collinear ones included) and zero-length ones never do: each of their four turns
// is decided exactly, so a crossing is never lost to rounding.
bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const int q1Side = Turn(p1, p2, q1);
    const int q2Side = Turn(p1, p2, q2);
    if (q1Side * q2Side > 0 || (q1Side == 0 && q2Side == 0)) {
        return false;
    }
    const int p1Side = Turn(q1, q2, p1);
    const int p2Side = Turn(q1, q2, p2);
    return p1Side * p2Side <= 0 && (p1Side != 0 || p2Side != 0);
}

// Placement re-tests every item against every bag while an item is dragged, so the tests skip
// work whose answer is already certain, and every shortcut follows from the exact rules:
// - Two segments meet only at a point of both closed segments, so segments whose boxes are
//   disjoint never meet, and an edge whose box misses the other outline's box meets none of
//   its edges.
// - In the point test an edge takes part only when MinY < ty <= MaxY of the edge, so a height
//   outside (MinY, MaxY] of the whole outline meets no edge. The crossing of an edge lies
//   between its end points, so a point at or left of every vertex sees no crossing left of
//   it, and a point right of every vertex sees all of them; a closed outline always has an
//   even number of edges that take part. Either way it is outside.
// An outline with a coordinate that is not a finite number contains nothing and meets nothing.
struct OutlineBounds {
    float MinX, MinY, MaxX, MaxY;
    bool Finite;
};

// Four floats in one register (SSE on desktops, NEON on phones), through the compiler's vector
// types.
typedef float Float4 __attribute__((vector_size(16)));

OutlineBounds BoundsOf(const std::vector<Vector2>& points) {
    static_assert(sizeof(Vector2) == 2 * sizeof(float), "points are packed x, y pairs");
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The coordinates as one run x0 y0 x1 y1 ..., two points at a time; x - x is 0 for a
    // finite x and NaN otherwise, which keeps the finiteness test free of branches too.
    const float* values = reinterpret_cast<const float*>(points.data());
    const size_t count = 2 * points.size();
    Float4 low = {inf, inf, inf, inf}, high = {-inf, -inf, -inf, -inf}, nan = {};
    // Two independent running bounds, so that each comparison need not wait for the last.
    Float4 low2 = low, high2 = high, nan2 = nan;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Float4 v, w;
        std::memcpy(&v, values + i, sizeof v);
        std::memcpy(&w, values + i + 4, sizeof w);
        low = v < low ? v : low;
        high = v > high ? v : high;
        nan += v - v;
        low2 = w < low2 ? w : low2;
        high2 = w > high2 ? w : high2;
        nan2 += w - w;
    }
    low = low2 < low ? low2 : low;
    high = high2 > high ? high2 : high;
    nan += nan2;
    for (; i + 4 <= count; i += 4) {
        Float4 v;
        std::memcpy(&v, values + i, sizeof v);
        low = v < low ? v : low;
        high = v > high ? v : high;
        nan += v - v;
    }
    if (i < count) {  // the last point of an odd count
        const Float4 v = {values[i], values[i + 1], values[i], values[i + 1]};
        low = v < low ? v : low;
        high = v > high ? v : high;
        nan += v - v;
    }
    return {std::min(low[0], low[2]), std::min(low[1], low[3]), std::max(high[0], high[2]),
            std::max(high[1], high[3]), nan[0] + nan[1] + nan[2] + nan[3] == 0.0f};
}

bool BoxesDisjoint(const OutlineBounds& a, const OutlineBounds& b) {
    return a.MinX > b.MaxX || b.MinX > a.MaxX || a.MinY > b.MaxY || b.MinY > a.MaxY;
}

bool SegmentMissesBox(Vector2 p, Vector2 q, const OutlineBounds& box) {
    return std::min(p.x, q.x) > box.MaxX || std::max(p.x, q.x) < box.MinX ||
           std::min(p.y, q.y) > box.MaxY || std::max(p.y, q.y) < box.MinY;
}

bool SegmentBoxesDisjoint(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return std::min(a1.x, a2.x) > std::max(b1.x, b2.x) ||
           std::min(b1.x, b2.x) > std::max(a1.x, a2.x) ||
           std::min(a1.y, a2.y) > std::max(b1.y, b2.y) ||
           std::min(b1.y, b2.y) > std::max(a1.y, a2.y);
}

size_t NextIndex(size_t index, size_t count) {
    return index + 1 == count ? 0 : index + 1;
}

// Working arrays for one call. Outlines have tens of points, so the usual case stays on the
// stack and a drag does not allocate on every re-test.
template <typename T, size_t InlineCount>
class Scratch {
public:
    explicit Scratch(size_t count) {
        if (count > InlineCount) {
            _heap.resize(count);
            _data = _heap.data();
        } else {
            _data = _inline.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T* Data() { return _data; }
    T& operator[](size_t index) { return _data[index]; }

private:
    std::array<T, InlineCount> _inline;
    std::vector<T> _heap;
    T* _data;
};

// An outline's edges as the point test reads them: each edge from its lower end to its upper
// end, one array per coordinate so that the height test over all edges vectorizes.
class EdgeTable {
public:
    explicit EdgeTable(const std::vector<Vector2>& points)
        : _bounds(BoundsOf(points)), _count(points.size()), _storage(4 * points.size()) {
        _lowX = _storage.Data();
        _lowY = _lowX + _count;
        _highX = _lowY + _count;
        _highY = _highX + _count;
        for (size_t i = 0, j = _count - 1; i < _count; j = i++) {
            const bool rising = points[i].y <= points[j].y;
            const Vector2 low = rising ? points[i] : points[j];
            const Vector2 high = rising ? points[j] : points[i];
            _lowX[i] = low.x;
            _lowY[i] = low.y;
            _highX[i] = high.x;
            _highY[i] = high.y;
        }
    }
    EdgeTable(const EdgeTable&) = delete;
    EdgeTable& operator=(const EdgeTable&) = delete;

    const OutlineBounds& Bounds() const { return _bounds; }

    // Even-odd rule with a ray towards -x: an edge whose half-open height range holds the
    // point's height counts when it passes strictly left of the point, that is when the point
    // lies strictly right of the edge directed upwards.
    bool Contains(Vector2 point) const {
        const float tx = point.x;
        const float ty = point.y;
        if (!_bounds.Finite || !IsFinite(point) ||
            !(ty > _bounds.MinY && ty <= _bounds.MaxY && tx > _bounds.MinX && tx <= _bounds.MaxX)) {
            return false;
        }
        unsigned crossings = 0;
        for (size_t i = 0; i < _count; ++i) {
            if (_lowY[i] < ty && ty <= _highY[i]) {
                const Vector2 low{_lowX[i], _lowY[i]};
                const Vector2 high{_highX[i], _highY[i]};
                crossings += static_cast<unsigned>(Turn(low, high, point) < 0);
            }
        }
        return (crossings & 1u) != 0;
    }

private:
    OutlineBounds _bounds;
    size_t _count;
    Scratch<float, 4 * 64> _storage;
    float* _lowX;
    float* _lowY;
    float* _highX;
    float* _highY;
};

bool AnyVertexInside(const std::vector<Vector2>& points, const EdgeTable& container) {
    return std::any_of(points.begin(), points.end(),
                       [&](Vector2 point) { return container.Contains(point); });
}

bool OutlinesIntersect(const std::vector<Vector2>& a, const OutlineBounds& boundsA,
                       const std::vector<Vector2>& b, const OutlineBounds& boundsB) {
    const size_t countA = a.size();
    const size_t countB = b.size();
    if (countA <= 2 || countB <= 2 || !boundsA.Finite || !boundsB.Finite ||
        BoxesDisjoint(boundsA, boundsB)) {
        return false;
    }
    // Only the edges of b that reach a's box can meet an edge of a.
    Scratch<size_t, 64> reaching(countB);
    size_t reachingCount = 0;
    for (size_t k = 0; k < countB; ++k) {
        if (!SegmentMissesBox(b[k], b[NextIndex(k, countB)], boundsA)) {
            reaching[reachingCount++] = k;
        }
    }
    for (size_t i = 0; i < countA && reachingCount > 0; ++i) {
        const Vector2 p1 = a[i];
        const Vector2 p2 = a[NextIndex(i, countA)];
        if (SegmentMissesBox(p1, p2, boundsB)) {
            continue;
        }
        for (size_t r = 0; r < reachingCount; ++r) {
            const Vector2 q1 = b[reaching[r]];
            const Vector2 q2 = b[NextIndex(reaching[r], countB)];
            if (!SegmentBoxesDisjoint(p1, p2, q1, q2) && SegmentsMeet(p1, p2, q1, q2)) {
                return true;
            }
        }
    }
    return false;
}

Engine::OutlineMath::Box BoxOf(const OutlineBounds& bounds) {
    return {{bounds.MinX, bounds.MinY}, {bounds.MaxX, bounds.MaxY}, bounds.Finite};
}

// The point test for one point, without building a table of the edges.
bool ContainsPoint(const std::vector<Vector2>& points, const OutlineBounds& bounds, Vector2 t) {
    if (!bounds.Finite || !IsFinite(t) ||
        !(t.y > bounds.MinY && t.y <= bounds.MaxY && t.x > bounds.MinX && t.x <= bounds.MaxX)) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 pi = points[i], pj = points[j];
        if ((pi.y < t.y && pj.y >= t.y) || (pj.y < t.y && pi.y >= t.y)) {
            const bool rising = pi.y < pj.y;
            inside ^= Turn(rising ? pi : pj, rising ? pj : pi, t) < 0;
        }
    }
    return inside;
}

// Whether every vertex of `inner` lies inside `outer` and no edges meet, from how the two
// boundaries meet: when they have no point in common at all, the boundary of `inner` (a
// closed curve) lies wholly on one side of the boundary of `outer`, so one vertex answers for
// all. Only edges that merely lie along each other need every vertex tested.
bool FullyInside(const std::vector<Vector2>& inner, const OutlineBounds& innerBounds,
                 const std::vector<Vector2>& outer, const OutlineBounds& outerBounds) {
    // A vertex outside the outer box, its half-open sides included, is outside the outline.
    if (!innerBounds.Finite || !outerBounds.Finite ||
        !(innerBounds.MinX > outerBounds.MinX && innerBounds.MaxX <= outerBounds.MaxX &&
          innerBounds.MinY > outerBounds.MinY && innerBounds.MaxY <= outerBounds.MaxY)) {
        return false;
    }
    const Engine::OutlineMath::EdgeContact contact =
        Engine::OutlineMath::ContactOf(inner, BoxOf(innerBounds), outer, BoxOf(outerBounds), false);
    if (contact.Meet) {
        return false;
    }
    if (!contact.Touch) {
        return ContainsPoint(outer, outerBounds, inner.front());
    }
    const EdgeTable outerEdges(outer);
    return std::all_of(inner.begin(), inner.end(),
                       [&](Vector2 point) { return outerEdges.Contains(point); });
}

}  // namespace

PolygonShape2D::PolygonShape2D(std::vector<Vector2> points) : Points(std::move(points)) {}

void PolygonShape2D::ApplyTransform(const Engine::Transform& transform) {
    ApplyTransformation(transform.Position(), transform.Rotation());
}

void PolygonShape2D::ApplyTransformation(Engine::Vector3 position, Engine::Quaternion rotation) {
    for (Vector2& point : Points) {
        const Engine::Vector3 rotated = rotation * Engine::Vector3(point.x, point.y, 0.0f);
        point = {rotated.x + position.x, rotated.y + position.y};
    }
}

bool PolygonShape2D::IsPointInside(Vector2 testPoint) const {
    return EdgeTable(Points).Contains(testPoint);
}

bool PolygonShape2D::IntersectsWith(const PolygonShape2D& shape) const {
    return OutlinesIntersect(Points, BoundsOf(Points), shape.Points, BoundsOf(shape.Points));
}

bool PolygonShape2D::IsShapeFullyInside(const PolygonShape2D& shape) const {
    if (Points.size() >= 3 && shape.Points.size() >= 3) {
        return FullyInside(Points, BoundsOf(Points), shape.Points, BoundsOf(shape.Points));
    }
    // Small shapes meet nothing, so only their vertices count.
    const EdgeTable container(shape.Points);
    return std::all_of(Points.begin(), Points.end(),
                       [&](Vector2 point) { return container.Contains(point); });
}

bool PolygonShape2D::IsShapeInside(const PolygonShape2D& shape) const {
    return AnyVertexInside(Points, EdgeTable(shape.Points));
}

bool PolygonShape2D::OverlapsWith(const PolygonShape2D& shape) const {
    const OutlineBounds own = BoundsOf(Points), other = BoundsOf(shape.Points);
    if (Points.size() >= 3 && shape.Points.size() >= 3 && own.Finite && other.Finite) {
        // Boxes apart: no vertex of either lies in the other's box, no edges meet.
        if (BoxesDisjoint(own, other)) {
            return false;
        }
        const Engine::OutlineMath::EdgeContact contact =
            Engine::OutlineMath::ContactOf(Points, BoxOf(own), shape.Points, BoxOf(other), false);
        if (contact.Meet) {
            return true;
        }
        if (!contact.Touch) {
            // Boundaries apart: one holds the other whole or they are apart.
            return ContainsPoint(shape.Points, other, Points.front()) ||
                   ContainsPoint(Points, own, shape.Points.front());
        }
    }
    const EdgeTable otherEdges(shape.Points);
    if (AnyVertexInside(Points, otherEdges)) {
        return true;
    }
    const EdgeTable ownEdges(Points);
    return AnyVertexInside(shape.Points, ownEdges) ||
           OutlinesIntersect(Points, own, shape.Points, other);
}

bool PolygonShape2D::GetIntersectionPoint(Vector2 l1p1, Vector2 l1p2, Vector2 l2p1, Vector2 l2p2) {
    return IsFinite(l1p1) && IsFinite(l1p2) && IsFinite(l2p1) && IsFinite(l2p2) &&
           SegmentsMeet(l1p1, l1p2, l2p1, l2p2);
}

bool PolygonShape2D::IsEqual(float a, float b) {
    return std::fabs(a - b) < Epsilon;
}

}  // namespace Gameplay
