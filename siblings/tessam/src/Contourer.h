#pragma once
// Marching squares over a lattice grid: turns node values into isopleth polylines for a set of
// levels in one pass over the cells, then joins each level's segments through the grid edges they
// share. Owned by the lattice's implementation, which keeps it for its scratch buffers; copying
// gives a fresh contourer with empty buffers.

#include <cstdint>
#include <vector>

#include "LatticeGrid.h"
#include "TsPeriodicLattice.h"

class Contourer
{
public:
    Contourer() = default;
    Contourer(const Contourer&) {}
    Contourer& operator=(const Contourer&) { return *this; }

    /// Fills result[k] with the polylines of levels[k], for every k. A node counts as above a level
    /// when its value is not less than it; cells with a NaN corner carry no line, so a line ends
    /// there as it ends at the grid edge. A polyline that closes repeats its first point exactly.
    void Contour(const LatticeGrid& grid, const std::vector<double>& levels, std::vector<TsPolylines>& result);

private:
    /// One isopleth piece across a cell, from one grid edge to another.
    struct Segment
    {
        uint32_t edgeA;
        uint32_t edgeB;
    };

    void CollectSegments(const LatticeGrid& grid, const std::vector<double>& sortedLevels,
                         const std::vector<unsigned>& order);
    void JoinSegments(const LatticeGrid& grid, double level, const std::vector<Segment>& segments,
                      TsPolylines& polylines);
    Point2D EdgePoint(const LatticeGrid& grid, uint32_t edge, double level) const;

    uint32_t _horizontalEdges = 0;
    /// Per level (in the caller's order) the segments found.
    std::vector<std::vector<Segment>> _segments;
    /// Two segment slots per grid edge, -1 when free; reset after each level by its own segments.
    std::vector<int32_t> _edgeSlots;
    std::vector<char> _visited;
    std::vector<uint32_t> _forward;
    std::vector<uint32_t> _backward;
};
