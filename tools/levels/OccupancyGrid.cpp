/*
 * Keeps a count for each cell of how many shapes cover its centre, with one already counted where
 * the centre lies outside the bag, and answers look-ups from those counts. SamplesOf and HaloOf
 * turn a rotated outline into points relative to the pivot; MayFit and TakenShare shift such
 * points to a candidate position and read the cells they land in. Take and Release both go through
 * Count, so a look-up reflects whatever has been taken and not yet released.
 */
#include "tools/levels/OccupancyGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tools::Levels {
namespace {

// A sample point this deep inside an item has the whole cell it falls in within reach: the
// farthest point of a cell from any point in it is one diagonal away, its centre half of one.
constexpr double SafeDepth = 0.75 * OccupancyGrid::CellSize;

double DistanceToSegment(Engine::Vector2 p, Engine::Vector2 a, Engine::Vector2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // The projection of p onto the line, as a fraction of the segment. Clamping it makes points
    // beyond either end measure to that end, and a segment of zero length measures to its single
    // point instead of dividing by zero.
    double t = length > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// Rounding up lets the last column and row reach past the box edge, so no strip of the box is left
// without cells: a width of 0.05 gives 3 columns.
OccupancyGrid::OccupancyGrid(const Engine::Rect& box, const Gameplay::PolygonShape2D& inside)
    : _origin{box.x, box.y},
      _columns(std::max(1, static_cast<int>(std::ceil(box.width / CellSize)))),
      _rows(std::max(1, static_cast<int>(std::ceil(box.height / CellSize)))),
      _taken(static_cast<size_t>(_columns) * static_cast<size_t>(_rows), 0) {
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            const Engine::Vector2 centre{_origin.x + (static_cast<float>(column) + 0.5f) * CellSize,
                                         _origin.y + (static_cast<float>(row) + 0.5f) * CellSize};
            _taken[static_cast<size_t>(row) * static_cast<size_t>(_columns) +
                   static_cast<size_t>(column)] = !inside.IsPointInside(centre);
        }
    }
}

void OccupancyGrid::Take(const Gameplay::PolygonShape2D& shape) {
    Count(shape, 1);
}

void OccupancyGrid::Release(const Gameplay::PolygonShape2D& shape) {
    Count(shape, -1);
}

void OccupancyGrid::Count(const Gameplay::PolygonShape2D& shape, int by) {
    if (shape.Points.empty()) {
        return;
    }
    float minX = shape.Points[0].x, maxX = minX, minY = shape.Points[0].y, maxY = minY;
    for (Engine::Vector2 p : shape.Points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Only cells under the shape's bounding box are visited, cut to the grid. A shape wholly to
    // one side gives a first index above the last, so the loops do nothing.
    const int c0 = std::max(0, static_cast<int>(std::floor((minX - _origin.x) / CellSize)));
    const int c1 =
        std::min(_columns - 1, static_cast<int>(std::floor((maxX - _origin.x) / CellSize)));
    const int r0 = std::max(0, static_cast<int>(std::floor((minY - _origin.y) / CellSize)));
    const int r1 = std::min(_rows - 1, static_cast<int>(std::floor((maxY - _origin.y) / CellSize)));
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const Engine::Vector2 centre{_origin.x + (static_cast<float>(column) + 0.5f) * CellSize,
                                         _origin.y + (static_cast<float>(row) + 0.5f) * CellSize};
            if (shape.IsPointInside(centre)) {
                std::uint8_t& cell =
                    _taken[static_cast<size_t>(row) * static_cast<size_t>(_columns) +
                           static_cast<size_t>(column)];
                // A count instead of a flag lets shapes overlap: releasing one leaves the cell
                // taken while another covers it, and the count set for the bag's outside stays.
                // Each Release must follow a Take of the same shape at the same place, because
                // lowering a zero would wrap to 255 and leave the cell taken.
                cell = static_cast<std::uint8_t>(cell + by);
            }
        }
    }
}

// Cells off the grid count as taken, and these tests must come before the table is read because
// they guard the index. A default-constructed grid has no columns, so every cell of it is taken.
bool OccupancyGrid::Taken(int column, int row) const {
    return column < 0 || row < 0 || column >= _columns || row >= _rows ||
           _taken[static_cast<size_t>(row) * static_cast<size_t>(_columns) +
                  static_cast<size_t>(column)] != 0;
}

// With no samples, as for an item too thin to hold a deep point, the answer is true and the grid
// rules nothing out.
bool OccupancyGrid::MayFit(const std::vector<Engine::Vector2>& samples,
                           Engine::Vector2 position) const {
    const float x0 = position.x - _origin.x, y0 = position.y - _origin.y;
    for (Engine::Vector2 s : samples) {
        // The floor matters left of and below the origin: an offset of -0.01 is -0.5 cells, which
        // a bare cast would turn into column 0, while floor gives -1, off the grid.
        if (Taken(static_cast<int>(std::floor((x0 + s.x) / CellSize)),
                  static_cast<int>(std::floor((y0 + s.y) / CellSize)))) {
            return false;
        }
    }
    return true;
}

float OccupancyGrid::TakenShare(const std::vector<Engine::Vector2>& points,
                                Engine::Vector2 position) const {
    if (points.empty()) {
        return 0.0f;
    }
    const float x0 = position.x - _origin.x, y0 = position.y - _origin.y;
    int taken = 0;
    for (Engine::Vector2 p : points) {
        // Points off the grid add to the share just as covered cells do, so lying against the
        // bag's wall counts like lying against an item: 3 of 4 points taken gives 0.75.
        taken += Taken(static_cast<int>(std::floor((x0 + p.x) / CellSize)),
                       static_cast<int>(std::floor((y0 + p.y) / CellSize)));
    }
    return static_cast<float>(taken) / static_cast<float>(points.size());
}

std::vector<Engine::Vector2> OccupancyGrid::HaloOf(const std::vector<Engine::Vector2>& outline,
                                                   float gap) {
    std::vector<Engine::Vector2> halo;
    if (outline.size() < 3) {
        return halo;
    }
    // Outward is to the right of an edge when the outline runs anticlockwise.
    double doubleArea = 0.0;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        doubleArea += static_cast<double>(outline[j].x) * outline[i].y -
                      static_cast<double>(outline[i].x) * outline[j].y;
    }
    const float side = doubleArea >= 0.0 ? 1.0f : -1.0f;
    // The extra one and a half cells (0.03) exceed a cell's half diagonal, so the centre of the
    // cell a point lands in is still beyond the edge it was made from by more than the gap.
    const float reach = gap + 1.5f * CellSize;
    const Gameplay::PolygonShape2D shape(outline);
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Engine::Vector2 a = outline[j], b = outline[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f) {
            continue;
        }
        const Engine::Vector2 normal{side * dy / length, -side * dx / length};
        // One point per 0.04 of edge, set in the middle of equal steps, and at least one for a
        // short edge. An edge of 0.1 gets two, at a quarter and three quarters of its length.
        const int steps = std::max(1, static_cast<int>(length / (2.0f * CellSize)));
        for (int k = 0; k < steps; ++k) {
            const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(steps);
            const Engine::Vector2 p{a.x + dx * t + normal.x * reach,
                                    a.y + dy * t + normal.y * reach};
            // In a notch narrower than the reach, a point pushed out from one edge can land inside
            // the item across from it; such points say nothing about neighbours and are dropped.
            if (!shape.IsPointInside(p)) {
                halo.push_back(p);
            }
        }
    }
    return halo;
}

std::vector<Engine::Vector2> OccupancyGrid::SamplesOf(const std::vector<Engine::Vector2>& outline) {
    std::vector<Engine::Vector2> samples;
    if (outline.size() < 3) {
        return samples;
    }
    const Gameplay::PolygonShape2D shape(outline);
    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (Engine::Vector2 p : outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (float y = minY + SampleSpacing * 0.5f; y < maxY; y += SampleSpacing) {
        for (float x = minX + SampleSpacing * 0.5f; x < maxX; x += SampleSpacing) {
            const Engine::Vector2 p{x, y};
            if (!shape.IsPointInside(p)) {
                continue;
            }
            bool deep = true;
            for (size_t i = 0, j = outline.size() - 1; i < outline.size() && deep; j = i++) {
                // The depth is 0.015 for cells of 0.02, just above the half diagonal of about
                // 0.0141. Every edge has to be checked, since the nearest may be across a narrow
                // part; the loop ends at the first one too close.
                deep = DistanceToSegment(p, outline[j], outline[i]) >= SafeDepth;
            }
            if (deep) {
                samples.push_back(p);
            }
        }
    }
    // A fixed stride through the list visits it in an order spread over the whole outline, so
    // a place that is taken anywhere is usually turned away within the first few look-ups.
    std::vector<Engine::Vector2> spread;
    spread.reserve(samples.size());
    const size_t count = samples.size();
    // Stepping by a stride that shares no factor with the count reaches each index exactly once:
    // 100 samples give a stride of 19 and the order 0, 19, 38, 57 and so on. As 7919 is prime, the
    // loop below has work only when the count is a multiple of it, where the remainder alone would
    // repeat indices. The maximum avoids a modulo by zero when there are no samples.
    size_t stride = 7919 % std::max<size_t>(count, 1);
    while (count > 1 && std::gcd(stride, count) != 1) {
        ++stride;
    }
    for (size_t k = 0; k < count; ++k) {
        spread.push_back(samples[(k * stride) % count]);
    }
    return spread;
}

}  // namespace Tools::Levels
