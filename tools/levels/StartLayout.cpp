/*
 * Spreads item boxes over the parts of the screen that obstacles leave free. Arrange widens the
 * obstacles, has FreeCells cut the rest into rectangles, and hands each box to a cell, which
 * collects them in rows. Only when every box has a cell are positions worked out, by sharing each
 * cell's spare room equally, so a failed call leaves the caller's pivots untouched. The fit tests
 * and the final spacing must count gaps alike, or items could end up closer than the gap.
 */
#include "tools/levels/StartLayout.h"

#include <algorithm>
#include <numeric>

#include "tools/levels/ScreenArea.h"

namespace Tools::Levels {
namespace {

// A free rectangle of the screen, filled with rows of items.
struct Cell {
    Engine::Rect Area;
    struct Row {
        std::vector<size_t> Items;
        float Width = 0.0f;
        float Height = 0.0f;
    };
    std::vector<Row> Rows;
    float Used = 0.0f;  // area of the item boxes taken

    float RowsHeight() const {
        return std::accumulate(Rows.begin(), Rows.end(), 0.0f,
                               [](float sum, const Row& r) { return sum + r.Height; });
    }
    // Rows and items are spread with equal space around each, so `n` items need `n` gaps.
    bool FitsInLastRow(float width, float height) const {
        // The candidate is counted as already in the row: 2 items of total width 3 plus one of
        // width 1 need 4 plus three gaps. A taller candidate raises the row, so the height is
        // tested again with the row's new height.
        if (Rows.empty()) {
            return false;
        }
        const Row& last = Rows.back();
        const float rowsHeight = RowsHeight() - last.Height + std::max(last.Height, height);
        return last.Width + width + static_cast<float>(last.Items.size() + 1) * StartLayout::Gap <=
                   Area.width &&
               rowsHeight + static_cast<float>(Rows.size()) * StartLayout::Gap <= Area.height;
    }
    bool FitsInNewRow(float width, float height) const {
        return width + StartLayout::Gap <= Area.width &&
               RowsHeight() + height + static_cast<float>(Rows.size() + 1) * StartLayout::Gap <=
                   Area.height;
    }
};

// The area less the obstacles, cut into rectangles: horizontal bands between the obstacles'
// top and bottom edges, each split around the obstacles it crosses; bands on top of each
// other with the same sides are joined.
std::vector<Cell> FreeCells(const std::vector<Engine::Rect>& obstacles, const Engine::Rect& area) {
    std::vector<float> edges = {area.y, area.yMax()};
    for (const Engine::Rect& o : obstacles) {
        for (float y : {o.y, o.yMax()}) {
            if (y > area.y && y < area.yMax()) {
                edges.push_back(y);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    // Equal edges would give a band of no height. An obstacle from 4 to 6 in an area from 0 to 10
    // yields the bands 0 to 4, 4 to 6 and 6 to 10.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Cell> cells;
    std::vector<size_t> previousBand;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const float y0 = edges[e], y1 = edges[e + 1];
        std::vector<std::pair<float, float>> blocked;
        for (const Engine::Rect& o : obstacles) {
            if (o.y < y1 && o.yMax() > y0) {
                blocked.emplace_back(o.x, o.xMax());
            }
        }
        std::sort(blocked.begin(), blocked.end());
        std::vector<std::pair<float, float>> free;
        float x = area.x;
        for (const auto& [from, to] : blocked) {
            if (from > x) {
                free.emplace_back(x, std::min(from, area.xMax()));
            }
            // The sweep keeps the farthest right end so far, because an obstacle can end inside an
            // earlier one: after 1 to 5, one from 2 to 3 must leave x at 5.
            x = std::max(x, to);
        }
        if (x < area.xMax()) {
            free.emplace_back(x, area.xMax());
        }
        std::vector<size_t> band;
        for (const auto& [from, to] : free) {
            // Obstacles past the right side can produce reversed spans. With an area ending at 10
            // and obstacles at 11 to 12 and 13 to 14, the second gives 12 to 10, which is dropped
            // here.
            if (to <= from) {
                continue;
            }
            // Only the band directly below is searched, so a cell never grows across a blocked
            // stretch. Cells are remembered by index because adding one may move the others in
            // memory.
            auto joined = std::find_if(previousBand.begin(), previousBand.end(), [&](size_t c) {
                return cells[c].Area.x == from && cells[c].Area.xMax() == to;
            });
            if (joined != previousBand.end()) {
                cells[*joined].Area.height = y1 - cells[*joined].Area.y;
                band.push_back(*joined);
            } else {
                cells.push_back({Engine::Rect{from, y0, to - from, y1 - y0}, {}, 0.0f});
                band.push_back(cells.size() - 1);
            }
        }
        previousBand = std::move(band);
    }
    return cells;
}

}  // namespace

bool StartLayout::Arrange(const std::vector<Engine::Rect>& boxes,
                          const std::vector<Engine::Rect>& obstacles, const Engine::Rect& area,
                          std::vector<Engine::Vector2>& pivots) {
    std::vector<Engine::Rect> blocked;
    for (const Engine::Rect& o : obstacles) {
        // Growing the obstacles here keeps items a gap away from them without the cells having to
        // know which of their sides border an obstacle.
        blocked.push_back(Inflate(o, Gap));
    }
    std::vector<Cell> cells = FreeCells(blocked, area);

    // Tallest first, so that rows hold items of similar height; each goes to the emptiest
    // cell that takes it, which spreads items over every free part of the screen.
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps boxes of equal height in their given order, so the same input gives the
    // same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return boxes[a].height > boxes[b].height; });
    for (size_t item : order) {
        const float w = boxes[item].width, h = boxes[item].height;
        Cell* best = nullptr;
        float bestFill = 0.0f;
        for (Cell& cell : cells) {
            if (!cell.FitsInLastRow(w, h) && !cell.FitsInNewRow(w, h)) {
                continue;
            }
            // The fill includes the candidate, so size counts as well as what is already there: 4
            // used of 10 plus a box of 1 gives 0.5 and loses to 6 used of 20, which gives 0.35. On
            // a tie the earlier cell stays.
            const float fill = (cell.Used + w * h) / (cell.Area.width * cell.Area.height);
            if (!best || fill < bestFill) {
                best = &cell;
                bestFill = fill;
            }
        }
        if (!best) {
            return false;
        }
        // The chosen cell passed at least one of the two tests, so if the last row cannot take the
        // box a new one can. Earlier rows are not tried again.
        if (!best->FitsInLastRow(w, h)) {
            best->Rows.emplace_back();
        }
        Cell::Row& row = best->Rows.back();
        row.Items.push_back(item);
        row.Width += w;
        row.Height = std::max(row.Height, h);
        best->Used += w * h;
    }

    pivots.assign(boxes.size(), {});
    for (const Cell& cell : cells) {
        if (cell.Rows.empty()) {
            continue;
        }
        // Half of the space goes above the first row and half below the last. Rows of 3 and 2 in a
        // height of 10 get 2.5 each: 1.25 at the top, 2.5 between them and 1.25 at the bottom. The
        // fit tests ensure this is no less than the gap.
        const float rowSpace =
            (cell.Area.height - cell.RowsHeight()) / static_cast<float>(cell.Rows.size());
        float top = cell.Area.yMax() - rowSpace * 0.5f;
        for (const Cell::Row& row : cell.Rows) {
            const float centreY = top - row.Height * 0.5f;
            const float itemSpace =
                (cell.Area.width - row.Width) / static_cast<float>(row.Items.size());
            float left = cell.Area.x + itemSpace * 0.5f;
            for (size_t item : row.Items) {
                const Engine::Rect& box = boxes[item];
                const Engine::Vector2 centre{left + box.width * 0.5f, centreY};
                // A box is given relative to its item's pivot, which need not be its middle. If
                // the box's centre lies 1 to the right of the pivot and should land at 5, the
                // pivot goes to 4.
                pivots[item] = centre - box.Center();
                left += box.width + itemSpace;
            }
            top -= row.Height + rowSpace;
        }
    }
    return true;
}

}  // namespace Tools::Levels
