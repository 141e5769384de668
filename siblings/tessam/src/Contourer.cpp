/*
 * Turns node values into polylines in two stages. CollectSegments visits the cells once and files
 * a segment under each level that crosses a cell; JoinSegments then runs per level and chains the
 * segments that share a grid edge. Segments hold edge numbers only, and EdgePoint works out
 * coordinates when a chain is written. The slot table must be all -1 before a join, and each join
 * restores that state. _horizontalEdges has to be set before either stage, since numbering and
 * decoding both depend on it.
 */
#include "Contourer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Edge numbering: horizontal edges (row i, column j)–(i, j + 1) come first as i·(C − 1) + j, then
// vertical edges (i, j)–(i + 1, j) as H + i·C + j. A crossing point depends on its edge alone, so
// the two cells beside an edge produce bit-identical points and their segments join exactly.

void Contourer::Contour(const LatticeGrid& grid, const std::vector<double>& levels, std::vector<TsPolylines>& result)
{
    // Sized before the early returns, so the caller gets one empty entry per level even when the
    // grid has no cells.
    result.assign(levels.size(), TsPolylines());
    if (grid.rows < 2 || grid.columns < 2 || levels.empty())
        return;

    // Positions of the finite levels, sorted by value. A NaN would break the ordering the sort
    // relies on, so non-finite levels stay out and keep an empty result. Levels {30, NaN, 10} give
    // order {2, 0} and sortedLevels {10, 30}.
    std::vector<unsigned> order;
    order.reserve(levels.size());
    for (unsigned k = 0; k < levels.size(); ++k)
        if (std::isfinite(levels[k]))
            order.push_back(k);
    if (order.empty())
        return;
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return levels[a] < levels[b]; });
    std::vector<double> sortedLevels(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        sortedLevels[k] = levels[order[k]];

    // A grid of 3 rows and 4 columns has 3·3 = 9 horizontal and 2·4 = 8 vertical edges, so
    // vertical numbers start at 9 and the table holds 34 slots.
    _horizontalEdges = grid.rows * (grid.columns - 1);
    const std::size_t edgeCount = std::size_t(_horizontalEdges) + std::size_t(grid.rows - 1) * grid.columns;
    // A table of the right size is already all -1, because JoinSegments frees the slots it used.
    if (_edgeSlots.size() != 2 * edgeCount)
        _edgeSlots.assign(2 * edgeCount, -1);

    _segments.resize(levels.size());
    for (auto& segments : _segments)
        segments.clear();
    CollectSegments(grid, sortedLevels, order);
    for (std::size_t k = 0; k < levels.size(); ++k)
        JoinSegments(grid, levels[k], _segments[k], result[k]);
}

// Needs at least one level, finite and ascending, because the ends of the list serve as a quick
// reject. Segments are filed under the caller's position of the level, found through order.
void Contourer::CollectSegments(const LatticeGrid& grid, const std::vector<double>& sortedLevels,
                                const std::vector<unsigned>& order)
{
    const unsigned rows = grid.rows;
    const unsigned columns = grid.columns;
    const double lowest = sortedLevels.front();
    const double highest = sortedLevels.back();
    const double* values = grid.values.data();

    for (unsigned i = 0; i + 1 < rows; ++i)
    {
        const double* row0 = values + std::size_t(i) * columns;
        const double* row1 = row0 + columns;
        for (unsigned j = 0; j + 1 < columns; ++j)
        {
            // Corners counter-clockwise from the bottom left.
            const double v0 = row0[j], v1 = row0[j + 1], v2 = row1[j + 1], v3 = row1[j];
            if (std::isnan(v0) || std::isnan(v1) || std::isnan(v2) || std::isnan(v3))
                continue;
            const double lo = std::min(std::min(v0, v1), std::min(v2, v3));
            const double hi = std::max(std::max(v0, v1), std::max(v2, v3));
            // A level crosses the cell when lo < level <= hi.
            if (hi < lowest || lo >= highest)
                continue;
            // Two upper bounds turn the half-open rule into an index range. With levels 10, 20, 30
            // and corners from 10 to 20, lo skips 10 and hi takes in 20, so only level 20 remains.
            // A flat cell gives an empty range.
            const auto first = std::upper_bound(sortedLevels.begin(), sortedLevels.end(), lo);
            const auto last = std::upper_bound(first, sortedLevels.end(), hi);
            if (first == last)
                continue;

            // Neighbours arrive at the same number for a shared edge: the top of cell (i, j) is
            // the bottom of cell (i + 1, j), and its right is the left of cell (i, j + 1).
            const uint32_t bottom = i * (columns - 1) + j;
            const uint32_t top = bottom + (columns - 1);
            const uint32_t left = _horizontalEdges + i * columns + j;
            const uint32_t right = left + 1;

            for (auto it = first; it != last; ++it)
            {
                const double level = *it;
                // One bit per corner at or above the level. Corners 5, 1, 1, 1 at level 3 give
                // code 1, so the line cuts off the bottom left corner through the left and bottom
                // edges. Codes 0 and 15 do not occur, because lo < level <= hi.
                const unsigned code = (v0 >= level ? 1u : 0u) | (v1 >= level ? 2u : 0u) | (v2 >= level ? 4u : 0u) |
                                      (v3 >= level ? 8u : 0u);
                std::vector<Segment>& out = _segments[order[it - sortedLevels.begin()]];
                switch (code)
                {
                case 1: case 14: out.push_back({left, bottom}); break;
                case 2: case 13: out.push_back({bottom, right}); break;
                case 3: case 12: out.push_back({left, right}); break;
                case 4: case 11: out.push_back({right, top}); break;
                case 6: case 9: out.push_back({bottom, top}); break;
                case 7: case 8: out.push_back({left, top}); break;
                case 5:
                case 10:
                {
                    // Saddle: the cell centre's average decides which diagonal pair stays connected,
                    // so neighbouring cells never disagree about the topology.
                    const bool centreAbove = (v0 + v1 + v2 + v3) * 0.25 >= level;
                    // In code 5 the bottom left and top right corners are above. Corners 4, 0, 4,
                    // 0 at level 3 have a centre of 2, below the level, so each high corner is cut
                    // off alone; a high centre would join them and cut off the other two. Code 10
                    // is the mirror case.
                    const bool isolateBottomLeft = (code == 5) != centreAbove;
                    if (isolateBottomLeft)
                    {
                        out.push_back({left, bottom});
                        out.push_back({right, top});
                    }
                    else
                    {
                        out.push_back({bottom, right});
                        out.push_back({top, left});
                    }
                    break;
                }
                default: break;
                }
            }
        }
    }
}

// The edge must come from a segment of this level: its end values then lie on different sides of
// the level, so b − a is not zero. End values 10 and 20 at level 12.5 give t = 0.25.
Point2D Contourer::EdgePoint(const LatticeGrid& grid, uint32_t edge, double level) const
{
    const unsigned columns = grid.columns;
    if (edge < _horizontalEdges)
    {
        const unsigned i = edge / (columns - 1);
        const unsigned j = edge % (columns - 1);
        const double a = grid.Value(i, j), b = grid.Value(i, j + 1);
        const double t = (level - a) / (b - a);
        const double x0 = grid.NodeX(j), x1 = grid.NodeX(j + 1);
        return Point2D(x0 + t * (x1 - x0), grid.NodeY(i));
    }
    const uint32_t k = edge - _horizontalEdges;
    const unsigned i = k / columns;
    const unsigned j = k % columns;
    const double a = grid.Value(i, j), b = grid.Value(i + 1, j);
    const double t = (level - a) / (b - a);
    const double y0 = grid.NodeY(i), y1 = grid.NodeY(i + 1);
    return Point2D(grid.NodeX(j), y0 + t * (y1 - y0));
}

void Contourer::JoinSegments(const LatticeGrid& grid, double level, const std::vector<Segment>& segments,
                             TsPolylines& polylines)
{
    const int32_t count = int32_t(segments.size());
    if (count == 0)
        return;
    int32_t* slots = _edgeSlots.data();
    for (int32_t s = 0; s < count; ++s)
    {
        for (uint32_t edge : {segments[s].edgeA, segments[s].edgeB})
        {
            // Two slots are enough: an edge borders at most two cells, and a cell uses an edge in
            // at most one segment per level, even at a saddle.
            int32_t* slot = slots + 2 * std::size_t(edge);
            slot[slot[0] < 0 ? 0 : 1] = s;
        }
    }
    // Gives the other segment on the edge, or -1 where the line ends.
    auto neighbour = [slots](uint32_t edge, int32_t from) {
        const int32_t* slot = slots + 2 * std::size_t(edge);
        return slot[0] == from ? slot[1] : slot[0];
    };
    // Walks from segment `start` out through `edge`, appending the edges passed; true when the walk
    // comes back to `start`.
    auto walk = [&](int32_t start, uint32_t edge, std::vector<uint32_t>& edges) {
        int32_t current = start;
        for (;;)
        {
            const int32_t next = neighbour(edge, current);
            if (next < 0)
                return false;
            // The start is already marked visited, so this test has to come before the visited
            // check, or a ring would be reported as open.
            if (next == start)
                return true;
            if (_visited[next])
                return false;
            _visited[next] = 1;
            edge = segments[next].edgeA == edge ? segments[next].edgeB : segments[next].edgeA;
            edges.push_back(edge);
            current = next;
        }
    };

    _visited.assign(segments.size(), 0);
    for (int32_t s = 0; s < count; ++s)
    {
        if (_visited[s])
            continue;
        _visited[s] = 1;
        _forward.clear();
        _backward.clear();
        _forward.push_back(segments[s].edgeA);
        _forward.push_back(segments[s].edgeB);
        // In a ring the walk pushes edgeA again as its last edge, so _forward begins and ends on
        // the same edge and no backward walk is needed.
        const bool closed = walk(s, segments[s].edgeB, _forward);
        if (!closed)
            walk(s, segments[s].edgeA, _backward);

        TsPolyline line;
        line.reserve(_forward.size() + _backward.size());
        // Nodes lying exactly on the level give zero-length pieces; dropping repeated points keeps
        // every polyline free of them.
        auto append = [&](uint32_t edge) {
            const Point2D p = EdgePoint(grid, edge, level);
            if (line.empty() || line.back() != p)
                line.push_back(p);
        };
        for (auto it = _backward.rbegin(); it != _backward.rend(); ++it)
            append(*it);
        for (uint32_t edge : _forward)
            append(edge);
        // A chain whose points all coincide has shrunk to one point by now and is dropped.
        if (line.size() < 2)
            continue;
        if (closed)
            line.back() = line.front();
        polylines.push_back(std::move(line));
    }

    // Resetting just the edges used here keeps the cost tied to the line length, not the grid
    // size. A slot left set would link the next level to segments of this one.
    for (const Segment& segment : segments)
    {
        slots[2 * std::size_t(segment.edgeA)] = slots[2 * std::size_t(segment.edgeA) + 1] = -1;
        slots[2 * std::size_t(segment.edgeB)] = slots[2 * std::size_t(segment.edgeB) + 1] = -1;
    }
}
