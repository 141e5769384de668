#pragma once
// Helpers for the sibling-library tests: grids sampled from a function and the value of a lattice
// at a point that lies on a grid line.

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "TsPeriodicLattice.h"

namespace latticetest
{
using SurfaceFunction = std::function<double(double x, double y)>;

/// rows·columns values of `f` at the node positions, row by row.
inline std::vector<double> SampleGrid(unsigned rows, unsigned columns, const Point2D& lo, const Point2D& hi,
                                      const SurfaceFunction& f)
{
    std::vector<double> values;
    for (unsigned i = 0; i < rows; ++i)
    {
        const double t = rows > 1 ? double(i) / (rows - 1) : 0.0;
        for (unsigned j = 0; j < columns; ++j)
        {
            const double s = columns > 1 ? double(j) / (columns - 1) : 0.0;
            values.push_back(f(s * hi.x() + (1 - s) * lo.x(), t * hi.y() + (1 - t) * lo.y()));
        }
    }
    return values;
}

/// Where a point sits on the grid: on a horizontal edge (fixed row), a vertical edge (fixed
/// column), or neither.
struct GridLinePosition
{
    bool onGridLine = false;
    double value = std::numeric_limits<double>::quiet_NaN();
};

/// The linearly interpolated grid value at a point on a grid line, from the two nodes of the edge
/// it lies on. Contour points always lie on grid lines, where bilinear interpolation reduces to this.
inline GridLinePosition ValueOnGridLine(const TsPeriodicLattice& lattice, const Point2D& p)
{
    GridLinePosition result;
    const unsigned rows = lattice.GetRawCount(), columns = lattice.GetColCount();
    if (rows < 2 || columns < 2)
        return result;
    const Point2D lo = lattice.GetMinPoint(), hi = lattice.GetMaxPoint();
    const double u = (p.x() - lo.x()) / (hi.x() - lo.x()) * (columns - 1);
    const double w = (p.y() - lo.y()) / (hi.y() - lo.y()) * (rows - 1);
    const double tolerance = 1e-9;
    if (u < -tolerance || w < -tolerance || u > columns - 1 + tolerance || w > rows - 1 + tolerance)
        return result;
    // At a node only that node counts, so a NaN neighbour does not spoil the value.
    auto lerp = [tolerance](double a, double b, double f) {
        return f < tolerance ? a : (f > 1 - tolerance ? b : (1 - f) * a + f * b);
    };
    auto clampCell = [](double f, unsigned n) {
        const long k = long(std::floor(f));
        return unsigned(k < 0 ? 0 : (k > long(n) - 2 ? long(n) - 2 : k));
    };
    if (std::fabs(w - std::round(w)) < tolerance)
    {
        const unsigned row = unsigned(std::lround(w));
        const unsigned j = clampCell(u, columns);
        const double f = u - j;
        result.onGridLine = true;
        result.value = lerp(lattice.GetNodeValue(row, j), lattice.GetNodeValue(row, j + 1), f);
        if (!std::isnan(result.value) || std::fabs(u - std::round(u)) >= tolerance)
            return result;
    }
    if (std::fabs(u - std::round(u)) < tolerance)
    {
        const unsigned column = unsigned(std::lround(u));
        const unsigned i = clampCell(w, rows);
        const double f = w - i;
        result.onGridLine = true;
        result.value = lerp(lattice.GetNodeValue(i, column), lattice.GetNodeValue(i + 1, column), f);
    }
    return result;
}

inline std::vector<unsigned> DirtyLayers(const TsPeriodicLattice& lattice)
{
    std::vector<unsigned> layers;
    lattice.GetDirtyLays(layers);
    return layers;
}

inline TsPolylines LayerLines(const TsPeriodicLattice& lattice, unsigned layer)
{
    TsPolylines lines;
    lattice.GetDirtyPlineEdges(layer, lines);
    return lines;
}
} // namespace latticetest
