#include "tools/outline/OutlineTracer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/engine/Log.h"
#include "tools/outline/PolygonChecks.h"

namespace Tools::Outline {
namespace {

// Outline coordinates are stored to this many world units; the inside check is made on the
// rounded points, so rounding can never push an outline past the silhouette.
constexpr double CoordinateStep = 1e-4;
// Simplification starts at a deviation of 0.4 native pixels, below what a screen shows, and
// loosens until the outline has few enough points.
constexpr double FirstTolerance = 0.004;  // world units
constexpr double ToleranceGrowth = 1.1;
constexpr double LastTolerance = 0.25;
constexpr double InsetStep = 0.5;  // raster pixels
constexpr double InsetBeyondTolerance = 2.0;
// Parts of a drawing narrower than twice this (world units) are no part of its outline.
constexpr double OpeningRadius = 0.015;

struct Grid {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Cells;

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && Cells[y * Width + x] != 0;
    }
};

// The largest 4-connected region of `source` with every enclosed gap filled (background that
// cannot reach the border, background being 8-connected as the dual of the region). Ties go to
// the region found first in raster order. `filledGaps` counts the pixels added by filling.
Grid LargestRegion(const Grid& source, size_t& filledGaps) {
    const int w = source.Width;
    const int h = source.Height;
    std::vector<int> label(source.Cells.size(), -1);
    std::vector<int> queue;
    int best = -1;
    size_t bestSize = 0;
    int next = 0;
    for (int start = 0; start < w * h; ++start) {
        if (source.Cells[start] == 0 || label[start] >= 0) {
            continue;
        }
        queue.assign(1, start);
        label[start] = next;
        for (size_t head = 0; head < queue.size(); ++head) {
            int i = queue[head];
            int x = i % w;
            int y = i / w;
            const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : neighbours) {
                int j = n[1] * w + n[0];
                if (source.At(n[0], n[1]) && label[j] < 0) {
                    label[j] = next;
                    queue.push_back(j);
                }
            }
        }
        if (queue.size() > bestSize) {
            bestSize = queue.size();
            best = next;
        }
        ++next;
    }

    // Flood the background from a one-pixel frame around the image.
    const int pw = w + 2;
    const int ph = h + 2;
    std::vector<uint8_t> outside(static_cast<size_t>(pw) * ph, 0);
    auto inRegion = [&](int px, int py) {
        int x = px - 1;
        int y = py - 1;
        return x >= 0 && y >= 0 && x < w && y < h && label[y * w + x] == best;
    };
    queue.assign(1, 0);
    outside[0] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        int px = queue[head] % pw;
        int py = queue[head] / pw;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = px + dx;
                int ny = py + dy;
                if (nx < 0 || ny < 0 || nx >= pw || ny >= ph) {
                    continue;
                }
                int j = ny * pw + nx;
                if (outside[j] == 0 && !inRegion(nx, ny)) {
                    outside[j] = 1;
                    queue.push_back(j);
                }
            }
        }
    }

    Grid region{w, h, std::vector<uint8_t>(source.Cells.size(), 0)};
    filledGaps = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (outside[(y + 1) * pw + x + 1] == 0) {
                region.Cells[y * w + x] = 1;
                if (label[y * w + x] != best) {
                    ++filledGaps;
                }
            }
        }
    }
    return region;
}

// One pass of the exact squared Euclidean distance transform (lower envelope of parabolas).
void DistancePass(const std::vector<double>& f, std::vector<double>& d) {
    const int n = static_cast<int>(f.size());
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -HUGE_VAL;
    z[1] = HUGE_VAL;
    for (int q = 1; q < n; ++q) {
        auto intersection = [&](int p) {
            return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
        };
        double s = intersection(v[k]);
        while (s <= z[k]) {  // z[0] is minus infinity, so this stops at k == 0
            --k;
            s = intersection(v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = HUGE_VAL;
    }
    k = 0;
    d.resize(n);
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) {
            ++k;
        }
        d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

// Squared distance from every pixel centre to the nearest centre of a pixel whose cell is 0.
// With `frameIsZero` the area beyond the image counts as such a pixel too.
std::vector<double> SquaredDistanceToZero(const Grid& grid, bool frameIsZero) {
    const int pw = grid.Width + 2;
    const int ph = grid.Height + 2;
    constexpr double Far = 1e20;
    std::vector<double> field(static_cast<size_t>(pw) * ph, frameIsZero ? 0.0 : Far);
    for (int y = 0; y < grid.Height; ++y) {
        for (int x = 0; x < grid.Width; ++x) {
            field[(y + 1) * pw + x + 1] = grid.At(x, y) ? Far : 0.0;
        }
    }
    std::vector<double> line;
    std::vector<double> out;
    for (int x = 0; x < pw; ++x) {
        line.resize(ph);
        for (int y = 0; y < ph; ++y) {
            line[y] = field[y * pw + x];
        }
        DistancePass(line, out);
        for (int y = 0; y < ph; ++y) {
            field[y * pw + x] = out[y];
        }
    }
    for (int y = 0; y < ph; ++y) {
        line.assign(field.begin() + y * pw, field.begin() + (y + 1) * pw);
        DistancePass(line, out);
        std::copy(out.begin(), out.end(), field.begin() + y * pw);
    }
    std::vector<double> result(static_cast<size_t>(grid.Width) * grid.Height);
    for (int y = 0; y < grid.Height; ++y) {
        for (int x = 0; x < grid.Width; ++x) {
            result[y * grid.Width + x] = field[(y + 1) * pw + x + 1];
        }
    }
    return result;
}

// Removes every part of the region narrower than twice `radius` (hairlines, thin spikes,
// stray rasterizer strokes) and keeps the rest as it is: the region shrunk by `radius`, then
// grown back by the same amount. The result never reaches outside the region.
Grid Open(const Grid& region, double radius) {
    std::vector<double> toBackground = SquaredDistanceToZero(region, true);
    Grid notCore{region.Width, region.Height, std::vector<uint8_t>(region.Cells.size(), 1)};
    for (size_t i = 0; i < toBackground.size(); ++i) {
        if (toBackground[i] > radius * radius) {
            notCore.Cells[i] = 0;
        }
    }
    std::vector<double> toCore = SquaredDistanceToZero(notCore, false);
    Grid opened{region.Width, region.Height, std::vector<uint8_t>(region.Cells.size(), 0)};
    for (size_t i = 0; i < toCore.size(); ++i) {
        opened.Cells[i] = toCore[i] <= radius * radius ? 1 : 0;
    }
    return opened;
}

// The region's boundary along pixel edges, as corner points in raster coordinates (y down),
// with the region on the right of the direction of travel. Turning right first keeps to the
// current pixel where two pixels touch only diagonally, which matches a 4-connected region.
std::vector<Point> TraceBoundary(const Grid& grid) {
    int start = -1;
    for (int i = 0; i < grid.Width * grid.Height && start < 0; ++i) {
        if (grid.Cells[i] != 0) {
            start = i;
        }
    }
    if (start < 0) {
        return {};
    }
    static constexpr int Dx[4] = {1, 0, -1, 0};
    static constexpr int Dy[4] = {0, 1, 0, -1};
    // The pixels on the right and on the left of the edge leaving a corner in each direction.
    static constexpr int RightX[4] = {0, -1, -1, 0};
    static constexpr int RightY[4] = {0, 0, -1, -1};
    static constexpr int LeftX[4] = {0, 0, -1, -1};
    static constexpr int LeftY[4] = {-1, 0, 0, -1};
    auto isBoundary = [&](int vx, int vy, int d) {
        return grid.At(vx + RightX[d], vy + RightY[d]) && !grid.At(vx + LeftX[d], vy + LeftY[d]);
    };

    const int sx = start % grid.Width;
    const int sy = start / grid.Width;
    std::vector<Point> corners{{double(sx), double(sy)}};
    int vx = sx;
    int vy = sy;
    int d = 0;
    while (true) {
        vx += Dx[d];
        vy += Dy[d];
        if (vx == sx && vy == sy) {
            break;  // the start corner touches only one region pixel, so it is passed once
        }
        for (int turn : {1, 0, 3}) {
            int candidate = (d + turn) % 4;
            if (isBoundary(vx, vy, candidate)) {
                if (candidate != d) {
                    corners.push_back({double(vx), double(vy)});
                }
                d = candidate;
                break;
            }
        }
    }
    return corners;
}

// The midpoint of every pixel edge along a traced boundary. Simplifying these instead of the
// corners follows a diagonal pixel staircase as one straight line, not as a row of steps.
std::vector<Point> EdgeMidpoints(const std::vector<Point>& corners) {
    std::vector<Point> midpoints;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const int steps = static_cast<int>(std::lround(std::abs(b.x - a.x) + std::abs(b.y - a.y)));
        const double dx = (b.x - a.x) / steps;
        const double dy = (b.y - a.y) / steps;
        for (int k = 0; k < steps; ++k) {
            midpoints.push_back({a.x + (k + 0.5) * dx, a.y + (k + 0.5) * dy});
        }
    }
    return midpoints;
}

double SquaredDistanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = a.x + t * dx - p.x;
    double ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Douglas-Peucker on a closed loop, split first at the vertex farthest from the first one.
std::vector<Point> SimplifyClosed(const std::vector<Point>& loop, double tolerance) {
    const size_t n = loop.size();
    if (n <= 3) {
        return loop;
    }
    size_t far = 0;
    double farDistance = -1;
    for (size_t i = 1; i < n; ++i) {
        double dx = loop[i].x - loop[0].x;
        double dy = loop[i].y - loop[0].y;
        if (dx * dx + dy * dy > farDistance) {
            farDistance = dx * dx + dy * dy;
            far = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, n}};  // n stands for vertex 0
    const double tolerance2 = tolerance * tolerance;
    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        size_t worst = 0;
        double worstDistance = -1;
        for (size_t k = first + 1; k < last; ++k) {
            double d2 = SquaredDistanceToSegment(loop[k], loop[first], loop[last % n]);
            if (d2 > worstDistance) {
                worstDistance = d2;
                worst = k;
            }
        }
        if (worstDistance > tolerance2) {
            keep[worst] = true;
            spans.push_back({first, worst});
            spans.push_back({worst, last});
        }
    }
    std::vector<Point> simplified;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) {
            simplified.push_back(loop[i]);
        }
    }
    return simplified;
}

class Tracer {
public:
    explicit Tracer(const AlphaMask& mask) : _mask(mask) {
        Grid opaque{mask.Width, mask.Height, mask.Opaque};
        size_t filledGaps = 0;
        Grid opened = Open(LargestRegion(opaque, filledGaps), OpeningRadius * mask.PixelsPerUnit);
        size_t reclosed = 0;
        _region = LargestRegion(opened, reclosed);
        _silhouette = TraceBoundary(_region);
        size_t regionPixels = std::count(_region.Cells.begin(), _region.Cells.end(), 1);
        _gapShare = regionPixels > 0 ? double(filledGaps) / double(regionPixels) : 0.0;
        if (!_silhouette.empty()) {
            _distance = SquaredDistanceToZero(_region, true);
        }
    }

    TracedOutline Trace(size_t maxPoints) {
        TracedOutline result;
        result.EnclosedGapShare = _gapShare;
        if (_silhouette.size() < 3 || maxPoints < 3) {
            return result;
        }
        const double ppu = _mask.PixelsPerUnit;
        for (double tolerance = FirstTolerance * ppu; tolerance <= LastTolerance * ppu;
             tolerance *= ToleranceGrowth) {
            for (int level = 0; level * InsetStep <= tolerance + InsetBeyondTolerance; ++level) {
                const std::vector<Point>& boundary = ErodedBoundary(level);
                if (boundary.size() < 3) {
                    break;  // shrunk away entirely
                }
                std::vector<Point> simplified = SimplifyClosed(boundary, tolerance);
                if (simplified.size() > maxPoints) {
                    continue;
                }
                std::vector<Engine::Vector2> local = ToLocal(simplified);
                std::vector<Point> check = ToRaster(local);
                if (IsSimple(check) && IsStrictlyInside(check, _silhouette)) {
                    result.Points = std::move(local);
                    result.Inset = level * InsetStep / ppu;
                    result.Tolerance = tolerance / ppu;
                    return result;
                }
            }
        }
        return result;
    }

private:
    const std::vector<Point>& ErodedBoundary(int level) {
        auto found = _eroded.find(level);
        if (found != _eroded.end()) {
            return found->second;
        }
        double inset = level * InsetStep;
        Grid kept{_region.Width, _region.Height, std::vector<uint8_t>(_region.Cells.size(), 0)};
        for (size_t i = 0; i < kept.Cells.size(); ++i) {
            kept.Cells[i] = _distance[i] > inset * inset ? 1 : 0;
        }
        size_t unused = 0;
        return _eroded[level] = EdgeMidpoints(TraceBoundary(LargestRegion(kept, unused)));
    }

    // Raster points to rounded local units around the sprite's pivot, y up,
    // counter-clockwise.
    std::vector<Engine::Vector2> ToLocal(const std::vector<Point>& raster) const {
        std::vector<Point> local;
        for (const Point& p : raster) {
            double x = (p.x - _mask.Width * _mask.PivotX) / _mask.PixelsPerUnit;
            double y = (_mask.Height * (1.0 - _mask.PivotY) - p.y) / _mask.PixelsPerUnit;
            local.push_back({std::round(x / CoordinateStep) * CoordinateStep,
                             std::round(y / CoordinateStep) * CoordinateStep});
        }
        if (SignedArea(local) < 0) {
            std::reverse(local.begin() + 1, local.end());
        }
        std::vector<Engine::Vector2> points;
        for (const Point& p : local) {
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        }
        return points;
    }

    std::vector<Point> ToRaster(const std::vector<Engine::Vector2>& local) const {
        std::vector<Point> raster;
        for (const Engine::Vector2& p : local) {
            raster.push_back(
                {_mask.Width * _mask.PivotX + double(p.x) * _mask.PixelsPerUnit,
                 _mask.Height * (1.0 - _mask.PivotY) - double(p.y) * _mask.PixelsPerUnit});
        }
        return raster;
    }

    const AlphaMask& _mask;
    Grid _region;
    std::vector<Point> _silhouette;
    std::vector<double> _distance;
    double _gapShare = 0.0;
    std::map<int, std::vector<Point>> _eroded;
};

}  // namespace

TracedOutline TraceOutline(const AlphaMask& mask, size_t maxPoints) {
    if (mask.Empty() || mask.Opaque.size() != size_t(mask.Width) * size_t(mask.Height)) {
        Engine::Log::Error("Outline: nothing to trace");
        return {};
    }
    if (std::none_of(mask.Opaque.begin(), mask.Opaque.end(), [](uint8_t v) { return v != 0; })) {
        Engine::Log::Error("Outline: the sprite has no opaque pixels");
        return {};
    }
    TracedOutline result = Tracer(mask).Trace(maxPoints);
    if (result.Points.empty()) {
        Engine::Log::Error("Outline: no outline of at most " + std::to_string(maxPoints) +
                           " points fits inside the sprite");
    }
    return result;
}

}  // namespace Tools::Outline
