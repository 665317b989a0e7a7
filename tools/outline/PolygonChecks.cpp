#include "tools/outline/PolygonChecks.h"

#include <algorithm>
#include <cmath>

namespace Tools::Outline {
namespace {

// Cross products this small count as zero: traced coordinates are at most a few thousand
// pixels, so anything below this is rounding noise, and treating it as contact errs on the
// safe side (an outline that might touch is rejected).
constexpr double CollinearEpsilon = 1e-9;

int Orientation(Point a, Point b, Point c) {
    double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(cross) <= CollinearEpsilon) {
        return 0;
    }
    return cross > 0 ? 1 : -1;
}

bool WithinBox(Point a, Point b, Point p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool BoxesDisjoint(Point a, Point b, Point c, Point d) {
    return std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
           std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y);
}

}  // namespace

double SignedArea(const std::vector<Point>& polygon) {
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum * 0.5;
}

bool SegmentsTouch(Point a, Point b, Point c, Point d) {
    if (BoxesDisjoint(a, b, c, d)) {
        return false;
    }
    int o1 = Orientation(a, b, c);
    int o2 = Orientation(a, b, d);
    int o3 = Orientation(c, d, a);
    int o4 = Orientation(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0) {
        return true;
    }
    return (o1 == 0 && WithinBox(a, b, c)) || (o2 == 0 && WithinBox(a, b, d)) ||
           (o3 == 0 && WithinBox(c, d, a)) || (o4 == 0 && WithinBox(c, d, b));
}

bool ContainsPoint(const std::vector<Point>& polygon, Point p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool IsSimple(const std::vector<Point>& polygon) {
    const size_t n = polygon.size();
    if (n < 3 || std::abs(SignedArea(polygon)) <= CollinearEpsilon) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        Point a = polygon[i];
        Point b = polygon[(i + 1) % n];
        Point c = polygon[(i + 2) % n];
        if (a.x == b.x && a.y == b.y) {
            return false;
        }
        // Adjacent edges may only share their common vertex: collinear and pointing back
        // means the outline folds over itself.
        double dot = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
        if (Orientation(a, b, c) == 0 && dot > 0) {
            return false;
        }
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;  // the closing edge is adjacent to the first one
            }
            if (SegmentsTouch(a, b, polygon[j], polygon[(j + 1) % n])) {
                return false;
            }
        }
    }
    return true;
}

bool IsStrictlyInside(const std::vector<Point>& inner, const std::vector<Point>& outer) {
    if (inner.empty() || outer.size() < 3) {
        return false;
    }
    for (size_t i = 0; i < inner.size(); ++i) {
        Point a = inner[i];
        Point b = inner[(i + 1) % inner.size()];
        for (size_t j = 0; j < outer.size(); ++j) {
            if (SegmentsTouch(a, b, outer[j], outer[(j + 1) % outer.size()])) {
                return false;
            }
        }
    }
    return ContainsPoint(outer, inner.front());
}

}  // namespace Tools::Outline
