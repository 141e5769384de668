#pragma once
// The node values of a lattice and the rule that places node (row, column) in the plane. Shared by
// the colouring and the contouring so that both, and the view, agree on every node position.
//
// Owned by value by the lattice's implementation; the contourer only reads it.

#include <cmath>
#include <cstddef>
#include <vector>

#include "Point2D.h"

struct LatticeGrid
{
    unsigned rows = 0;
    unsigned columns = 0;
    Point2D minPoint;
    Point2D maxPoint;
    /// rows·columns values, row-major; non-finite input is stored as NaN.
    std::vector<double> values;

    bool Empty() const { return rows == 0 || columns == 0; }
    std::size_t Index(unsigned row, unsigned column) const { return std::size_t(row) * columns + column; }
    double Value(unsigned row, unsigned column) const { return values[Index(row, column)]; }

    /// x of a column: s·max.x + (1 − s)·min.x with s = column / (C − 1); a single column sits at min.x.
    double NodeX(unsigned column) const
    {
        const double s = columns > 1 ? double(column) / double(columns - 1) : 0.0;
        return s * maxPoint.x() + (1.0 - s) * minPoint.x();
    }
    /// y of a row, by the same rule; row 0 lies at min.y.
    double NodeY(unsigned row) const
    {
        const double t = rows > 1 ? double(row) / double(rows - 1) : 0.0;
        return t * maxPoint.y() + (1.0 - t) * minPoint.y();
    }
};
