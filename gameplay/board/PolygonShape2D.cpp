#include "gameplay/board/PolygonShape2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/Transform.h"

namespace Gameplay {
namespace {

using Engine::Vector2;

constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// Placement re-tests every item against every bag while an item is dragged, so the tests skip
// work whose answer is already certain. Why no shortcut can change an answer (this relies on
// IEEE rounding with gradual underflow, which the build keeps: no fast-math, no flush-to-zero):
// - GetIntersectionPoint accepts a crossing only when `min < v || IsEqual(min, v)` and
//   `v < max || IsEqual(max, v)` hold on both axes of both segments. IsEqual with the smallest
//   positive float holds only for equal values, so an accepted crossing lies in the boxes of
//   both segments, bounds included. Segments with disjoint boxes therefore never meet, and an
//   edge whose box misses the other outline's box meets none of its edges.
// - In the point test an edge takes part only when min(yi, yj) < ty <= max(yi, yj), so a
//   height outside (MinY, MaxY] of the whole outline meets no edge.
// - For an edge that takes part, t = (ty - yi) / (yj - yi) rounds into [0, 1], so with
//   d = fl(xj - xi) the crossing fl(xi + fl(t * d)) lies between xi and fl(xi + d), rounding
//   being monotonic. That is not always between xi and xj: fl(xi + d) can miss xj at a sharp
//   tip, which is why the crossing range is kept apart from the vertex range. A point at or
//   left of every crossing sees none of them; a point right of every crossing sees all of
//   them, and a closed outline always has an even number of edges that take part. Either way
//   it is outside.
// These arguments need differences and sums of coordinates to stay finite, so an outline with
// a coordinate beyond PrunableMagnitude (or NaN) gets NaN bounds. Every shortcut is taken only
// when a comparison with the bounds holds, and comparisons with NaN never do.
constexpr float PrunableMagnitude = 1e37f;

struct OutlineBounds {
    float MinX, MinY, MaxX, MaxY;
    // Where the point test's crossing abscissae can fall on this outline.
    float CrossingMinX, CrossingMaxX;
};

OutlineBounds BoundsOf(const std::vector<Vector2>& points) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    OutlineBounds bounds{inf, inf, -inf, -inf, inf, -inf};
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector2 point = points[i];
        if (!(std::fabs(point.x) <= PrunableMagnitude && std::fabs(point.y) <= PrunableMagnitude)) {
            constexpr float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        // The point test's edge i runs from vertex i to the one before it.
        const Vector2 previous = points[i == 0 ? count - 1 : i - 1];
        const float farEnd = point.x + (previous.x - point.x);
        bounds.MinX = std::min(bounds.MinX, point.x);
        bounds.MinY = std::min(bounds.MinY, point.y);
        bounds.MaxX = std::max(bounds.MaxX, point.x);
        bounds.MaxY = std::max(bounds.MaxY, point.y);
        bounds.CrossingMinX = std::min({bounds.CrossingMinX, point.x, farEnd});
        bounds.CrossingMaxX = std::max({bounds.CrossingMaxX, point.x, farEnd});
    }
    return bounds;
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

// The bound tests of GetIntersectionPoint on one axis of one segment.
bool WithinSpan(float value, float end1, float end2) {
    const float low = std::min(end1, end2);
    const float high = std::max(end1, end2);
    return (low < value || PolygonShape2D::IsEqual(low, value)) &&
           (value < high || PolygonShape2D::IsEqual(high, value));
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

// An outline's edges as the point test reads them, one array per quantity so that the loop
// over the edges vectorizes. Edge i runs from vertex i to the vertex before it.
class EdgeTable {
public:
    explicit EdgeTable(const std::vector<Vector2>& points)
        : _bounds(BoundsOf(points)), _count(points.size()), _storage(5 * points.size()) {
        _xi = _storage.Data();
        _yi = _xi + _count;
        _yj = _yi + _count;
        _dx = _yj + _count;
        _dy = _dx + _count;
        for (size_t i = 0, j = _count - 1; i < _count; j = i++) {
            _xi[i] = points[i].x;
            _yi[i] = points[i].y;
            _yj[i] = points[j].y;
            _dx[i] = points[j].x - points[i].x;
            _dy[i] = points[j].y - points[i].y;
        }
    }
    EdgeTable(const EdgeTable&) = delete;
    EdgeTable& operator=(const EdgeTable&) = delete;

    const OutlineBounds& Bounds() const { return _bounds; }

    bool Contains(Vector2 point) const {
        const float tx = point.x;
        const float ty = point.y;
        if (ty <= _bounds.MinY || ty > _bounds.MaxY || tx <= _bounds.CrossingMinX ||
            tx > _bounds.CrossingMaxX) {
            return false;
        }
        unsigned crossings = 0;
        for (size_t i = 0; i < _count; ++i) {
            const float yi = _yi[i];
            const float yj = _yj[i];
            const bool takesPart = ((yi < ty) & (yj >= ty)) | ((yj < ty) & (yi >= ty));
            // Computed for every edge to keep the loop free of branches; for an edge that does
            // not take part (a horizontal one divides by zero) the value is never used.
            const float xc = _xi[i] + (ty - yi) / _dy[i] * _dx[i];
            crossings += static_cast<unsigned>(takesPart & (xc < tx));
        }
        return (crossings & 1u) != 0;
    }

private:
    OutlineBounds _bounds;
    size_t _count;
    Scratch<float, 5 * 64> _storage;
    float* _xi;
    float* _yi;
    float* _yj;
    float* _dx;
    float* _dy;
};

bool AnyVertexInside(const std::vector<Vector2>& points, const EdgeTable& container) {
    return std::any_of(points.begin(), points.end(),
                       [&](Vector2 point) { return container.Contains(point); });
}

bool OutlinesIntersect(const std::vector<Vector2>& a, const OutlineBounds& boundsA,
                       const std::vector<Vector2>& b, const OutlineBounds& boundsB) {
    const size_t countA = a.size();
    const size_t countB = b.size();
    if (countA <= 2 || countB <= 2 || BoxesDisjoint(boundsA, boundsB)) {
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
            if (!SegmentBoxesDisjoint(p1, p2, q1, q2) &&
                PolygonShape2D::GetIntersectionPoint(p1, p2, q1, q2)) {
                return true;
            }
        }
    }
    return false;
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
    // Both halves are pure, so the cheaper vertex test runs first; the answer is the same.
    const EdgeTable container(shape.Points);
    for (Vector2 point : Points) {
        if (!container.Contains(point)) {
            return false;
        }
    }
    return !OutlinesIntersect(Points, BoundsOf(Points), shape.Points, container.Bounds());
}

bool PolygonShape2D::IsShapeInside(const PolygonShape2D& shape) const {
    return AnyVertexInside(Points, EdgeTable(shape.Points));
}

bool PolygonShape2D::OverlapsWith(const PolygonShape2D& shape) const {
    const EdgeTable other(shape.Points);
    if (AnyVertexInside(Points, other)) {
        return true;
    }
    const EdgeTable own(Points);
    return AnyVertexInside(shape.Points, own) ||
           OutlinesIntersect(Points, own.Bounds(), shape.Points, other.Bounds());
}

bool PolygonShape2D::GetIntersectionPoint(Vector2 l1p1, Vector2 l1p2, Vector2 l2p1, Vector2 l2p2) {
    const float a1 = l1p2.y - l1p1.y;
    const float b1 = l1p1.x - l1p2.x;
    const float c1 = a1 * l1p1.x + b1 * l1p1.y;
    const float a2 = l2p2.y - l2p1.y;
    const float b2 = l2p1.x - l2p2.x;
    const float c2 = a2 * l2p1.x + b2 * l2p1.y;
    const float det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < Epsilon) {
        return false;
    }
    // The crossing of the two infinite lines, which must lie on both segments.
    const float x = (b2 * c1 - b1 * c2) / det;
    const float y = (a1 * c2 - a2 * c1) / det;
    return WithinSpan(x, l1p1.x, l1p2.x) && WithinSpan(y, l1p1.y, l1p2.y) &&
           WithinSpan(x, l2p1.x, l2p2.x) && WithinSpan(y, l2p1.y, l2p2.y);
}

bool PolygonShape2D::IsEqual(float a, float b) {
    return std::fabs(a - b) < Epsilon;
}

}  // namespace Gameplay
