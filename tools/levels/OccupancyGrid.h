// A raster of what is already taken in one bag (everything outside its inside, its dividers,
// the items packed so far), so that the packer can turn away most candidate places with a few
// table look-ups before it runs the exact outline tests. It only ever turns away places the
// exact tests would refuse too: a place is refused when one of the item's sample points falls
// in a taken cell, and every sample point lies deeper inside the item than a cell's half
// diagonal, so the cell's centre, which is taken, lies inside the item as well.
#pragma once

#include <cstdint>
#include <vector>

#include "gameplay/board/PolygonShape2D.h"
#include "platform/engine/Math.h"

namespace Tools::Levels {

class OccupancyGrid {
public:
    // Cell edge, in world units: fine enough that the sample points reach close to an
    // item's outline, coarse enough that marking a packed item stays cheap.
    static constexpr float CellSize = 0.02f;
    // How far apart an item's sample points are.
    static constexpr float SampleSpacing = 0.06f;

    OccupancyGrid() = default;
    // Covers `box`; every cell whose centre is not strictly inside `inside` starts taken.
    OccupancyGrid(const Engine::Rect& box, const Gameplay::PolygonShape2D& inside);

    // Marks every cell whose centre lies inside `shape` (a divider, a packed item); Release
    // gives back what a Take of the same shape marked.
    void Take(const Gameplay::PolygonShape2D& shape);
    void Release(const Gameplay::PolygonShape2D& shape);
    // False when an item whose sample points are `samples` (relative to its pivot) cannot lie
    // with its pivot at `position` because one of them falls in a taken cell or off the grid.
    bool MayFit(const std::vector<Engine::Vector2>& samples, Engine::Vector2 position) const;

    // The share of `points` (relative to a pivot at `position`) that fall in taken cells.
    float TakenShare(const std::vector<Engine::Vector2>& points, Engine::Vector2 position) const;

    // Points inside `outline` (already rotated, about the pivot) at least the safe depth away
    // from its edges, spread so that the first few already cover the whole outline.
    static std::vector<Engine::Vector2> SamplesOf(const std::vector<Engine::Vector2>& outline);

    // Points just outside `outline` (already rotated, about the pivot), `gap` plus a cell
    // beyond each edge, every few hundredths of a unit along it.
    static std::vector<Engine::Vector2> HaloOf(const std::vector<Engine::Vector2>& outline,
                                               float gap);

private:
    bool Taken(int column, int row) const;
    void Count(const Gameplay::PolygonShape2D& shape, int by);

    Engine::Vector2 _origin;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint8_t> _taken;  // how many shapes cover each cell's centre
};

}  // namespace Tools::Levels
