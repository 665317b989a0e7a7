/*
 * Tests closed outlines, whose last point joins the first, for holding a point, touching a circle
 * and meeting each other. Bounding boxes discard distant cases cheaply; the rest is decided by
 * exact turn signs, except the distance to a circle, which is plain float arithmetic. Overlap
 * first asks ContactOf whether the boundaries meet, then Contains whether one outline holds the
 * other. Outlines of fewer than three points fail these tests.
 */
#include "platform/physics/OutlineMath.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/physics/ExactPredicates.h"

namespace Engine::OutlineMath {
namespace {

using ExactPredicates::IsFinite;
using ExactPredicates::Orientation;

// For a point known to be collinear with segment a-b: whether it lies within the segment.
bool WithinSegment(Vector2 a, Vector2 b, Vector2 p) {
    // Ends count as within. Both axes are needed: on the segment (0,0)-(0,4) the point (0,5)
    // passes in x and fails only in y.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The sign of a turn, from the inline double-precision test when it is certain.
int Turn(Vector2 a, Vector2 b, Vector2 c) {
    const int fast = ExactPredicates::FastOrientation(a, b, c);
    return fast != 2 ? fast : Orientation(a, b, c);
}

// Compares bounding boxes only, so false means "may reach": (0,3)-(3,0) passes clear of the box
// (0,0)-(1,1) and is still kept. Strict comparisons keep segments that just touch the border.
bool SegmentMissesBox(Vector2 p, Vector2 q, const Box& box) {
    return std::min(p.x, q.x) > box.Max.x || std::max(p.x, q.x) < box.Min.x ||
           std::min(p.y, q.y) > box.Max.y || std::max(p.y, q.y) < box.Min.y;
}

bool SegmentBoxesDisjoint(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return std::min(a1.x, a2.x) > std::max(b1.x, b2.x) ||
           std::min(b1.x, b2.x) > std::max(a1.x, a2.x) ||
           std::min(a1.y, a2.y) > std::max(b1.y, b2.y) ||
           std::min(b1.y, b2.y) > std::max(a1.y, a2.y);
}

// Indices of an outline's edges (edge i runs from point i to the next) that reach a box.
// Outlines have tens of points, so the list usually stays on the stack.
class EdgesReaching {
public:
    EdgesReaching(const std::vector<Vector2>& outline, const Box& box) {
        const size_t count = outline.size();
        // Sized for every edge, since all may reach the box. It must happen before Data(), which
        // picks the buffer by whether _heap is empty.
        if (count > _inline.size()) {
            _heap.resize(count);
        }
        uint32_t* out = Data();
        for (size_t i = 0; i < count; ++i) {
            if (!SegmentMissesBox(outline[i], outline[i + 1 == count ? 0 : i + 1], box)) {
                out[_count++] = static_cast<uint32_t>(i);
            }
        }
    }
    size_t Count() const { return _count; }
    uint32_t operator[](size_t k) const { return Data()[k]; }

private:
    uint32_t* Data() { return _heap.empty() ? _inline.data() : _heap.data(); }
    const uint32_t* Data() const { return _heap.empty() ? _inline.data() : _heap.data(); }

    std::array<uint32_t, 128> _inline;
    std::vector<uint32_t> _heap;
    size_t _count = 0;
};

}  // namespace

Box BoxOf(const std::vector<Vector2>& outline) {
    if (outline.empty()) {
        return {};
    }
    Box box{outline.front(), outline.front()};
    for (Vector2 p : outline) {
        // One non-finite point makes Finite false for the whole box. Min and Max mean little then,
        // because comparisons with NaN are false.
        box.Finite = box.Finite && IsFinite(p);
        box.Min = {std::min(box.Min.x, p.x), std::min(box.Min.y, p.y)};
        box.Max = {std::max(box.Max.x, p.x), std::max(box.Max.y, p.y)};
    }
    return box;
}

// Counts the edges crossed by a ray going right from the point; an odd count is inside. For the
// square (0,0)-(4,4) and the point (2,2) only the right side counts. Points on the boundary can go
// either way: (0,2) is inside, (4,2) is not.
bool Contains(const std::vector<Vector2>& outline, Vector2 point) {
    if (outline.size() < 3 || !IsFinite(point)) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 pi = outline[i];
        const Vector2 pj = outline[j];
        if (!IsFinite(pi)) {
            return false;
        }
        // A vertex level with the point counts as not above it, so a ray through a vertex where
        // the outline goes on upwards crosses one edge there, not two. Horizontal edges drop out.
        if ((pi.y > point.y) != (pj.y > point.y)) {
            // The edge passes strictly right of the point when the point lies strictly left
            // of the edge directed upwards.
            const Vector2 low = pi.y < pj.y ? pi : pj;
            const Vector2 high = pi.y < pj.y ? pj : pi;
            if (Orientation(low, high, point) > 0) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c) || !IsFinite(d)) {
        return false;
    }
    int o1 = Orientation(a, b, c);
    int o2 = Orientation(a, b, d);
    int o3 = Orientation(c, d, a);
    int o4 = Orientation(c, d, b);
    if (o1 != o2 && o3 != o4) {
        return true;
    }
    // What is left to find is collinear overlap: (0,0)-(4,0) and (2,0)-(6,0) give four zero signs,
    // and (2,0) lies within the first.
    return (o1 == 0 && WithinSegment(a, b, c)) || (o2 == 0 && WithinSegment(a, b, d)) ||
           (o3 == 0 && WithinSegment(c, d, a)) || (o4 == 0 && WithinSegment(c, d, b));
}

float SquaredDistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float lengthSquared = Vector2::Dot(ab, ab);
    // Projects the point on the line and clamps to the ends. For (0,0)-(4,0), the point (7,4)
    // gives 28 / 16 = 1.75, clamped to 1, so the nearest is (4,0) and the result 25. A segment of
    // zero length uses `a`.
    float t =
        lengthSquared > 0.0f ? Mathf::Clamp01(Vector2::Dot(point - a, ab) / lengthSquared) : 0.0f;
    Vector2 nearest = a + ab * t;
    Vector2 gap = point - nearest;
    return Vector2::Dot(gap, gap);
}

bool TouchesCircle(const std::vector<Vector2>& outline, Vector2 center, float radius) {
    if (outline.size() < 3) {
        return false;
    }
    radius = std::max(radius, 0.0f);
    Box box = BoxOf(outline);
    Box circle{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
    if (!box.Touches(circle)) {
        return false;
    }
    if (Contains(outline, center)) {
        return true;
    }
    float radiusSquared = radius * radius;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        // Reached only when the centre is not inside, so nearness to an edge decides; a distance
        // equal to the radius touches.
        if (SquaredDistanceToSegment(center, outline[j], outline[i]) <= radiusSquared) {
            return true;
        }
    }
    return false;
}

// Each box must enclose its outline: edges outside the common part are dropped, so a box that is
// too small loses contacts.
EdgeContact ContactOf(const std::vector<Vector2>& a, const Box& boxA, const std::vector<Vector2>& b,
                      const Box& boxB, bool untilTouch) {
    EdgeContact contact;
    if (a.size() < 3 || b.size() < 3 || !boxA.Finite || !boxB.Finite || !boxA.Touches(boxB)) {
        return contact;
    }
    // Edges can only meet inside both boxes.
    const Box common{{std::max(boxA.Min.x, boxB.Min.x), std::max(boxA.Min.y, boxB.Min.y)},
                     {std::min(boxA.Max.x, boxB.Max.x), std::min(boxA.Max.y, boxB.Max.y)}};
    const EdgesReaching edgesA(a, common), edgesB(b, common);
    for (size_t i = 0; i < edgesA.Count(); ++i) {
        const Vector2 p1 = a[edgesA[i]], p2 = a[edgesA[i] + 1 == a.size() ? 0 : edgesA[i] + 1];
        for (size_t k = 0; k < edgesB.Count(); ++k) {
            const Vector2 q1 = b[edgesB[k]], q2 = b[edgesB[k] + 1 == b.size() ? 0 : edgesB[k] + 1];
            if (SegmentBoxesDisjoint(p1, p2, q1, q2)) {
                continue;
            }
            const int o1 = Turn(p1, p2, q1), o2 = Turn(p1, p2, q2);
            const int o3 = Turn(q1, q2, p1), o4 = Turn(q1, q2, p2);
            // True when the edges share a point without being collinear, an end resting on the
            // other edge included: (0,0)-(4,0) and (2,0)-(2,3) give signs 0, 1 and 1, -1.
            // Collinear pairs have zero products too, so they are excluded here and tested below.
            const bool meet =
                o1 * o2 <= 0 && o3 * o4 <= 0 && !(o1 == 0 && o2 == 0) && !(o3 == 0 && o4 == 0);
            if (meet) {
                return {true, true};
            }
            if ((o1 == 0 && WithinSegment(p1, p2, q1)) || (o2 == 0 && WithinSegment(p1, p2, q2)) ||
                (o3 == 0 && WithinSegment(q1, q2, p1)) || (o4 == 0 && WithinSegment(q1, q2, p2))) {
                // Collinear edges set Touch alone. Unless the caller wants just that, the search
                // goes on, as a later pair may still meet.
                contact.Touch = true;
                if (untilTouch) {
                    return contact;
                }
            }
        }
    }
    return contact;
}

bool Overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    return Overlap(a, BoxOf(a), b, BoxOf(b));
}

bool Overlap(const std::vector<Vector2>& a, const Box& boxA, const std::vector<Vector2>& b,
             const Box& boxB) {
    // Repeats ContactOf's checks because its "no contact" does not tell rejected input from
    // separate boundaries, and only the latter may go on to Contains.
    if (a.size() < 3 || b.size() < 3 || !boxA.Finite || !boxB.Finite || !boxA.Touches(boxB)) {
        return false;
    }
    if (ContactOf(a, boxA, b, boxB, true).Touch) {
        return true;
    }
    // No boundaries meet, so the outlines are apart or one holds the other whole: one vertex
    // of each settles it.
    return Contains(b, a.front()) || Contains(a, b.front());
}

}  // namespace Engine::OutlineMath
