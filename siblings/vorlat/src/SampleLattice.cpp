/*
 * Builds a repeatable sample from closed formulas, with no random numbers, so equal options give
 * equal data. One height function in unit coordinates supplies both the node values and the well
 * values, which keeps the two consistent. The value range found while filling the nodes sets the
 * isopleth levels, so the nodes are computed before anything is stored. Faults, boundary, the
 * other line and wells are then placed over the same rectangle.
 */
#include "SampleLattice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The sample is laid out in unit coordinates (u, v) over the lattice rectangle and scaled to the
// requested width and height at the end, so every size shows the same picture.

namespace
{
const double kPi = 3.14159265358979323846;

// A Gaussian bump centred at (u, v). A negative height makes it a hollow, as in the third entry
// below.
struct Hill
{
    double u, v, sigma, height;
};

const Hill kHills[] = {{0.30, 0.60, 0.12, 400.0}, {0.72, 0.30, 0.10, 250.0}, {0.68, 0.78, 0.08, -180.0}};

// A tilted plane plus the bumps. Each bump adds its full height at its centre and about 61 % of it
// one sigma away.
double Surface(double u, double v)
{
    double z = 1000.0 + 150.0 * u + 80.0 * v;
    for (const Hill& hill : kHills)
    {
        const double du = u - hill.u, dv = v - hill.v;
        z += hill.height * std::exp(-(du * du + dv * dv) / (2.0 * hill.sigma * hill.sigma));
    }
    return z;
}

// Result lies in 0 … 1, with 1 excluded. Adding a fixed step per index and keeping the fraction
// scatters positions without a random generator: 0.5 + 0.618034 gives 0.118034.
double Fraction(double x)
{
    return x - std::floor(x);
}

// Maps unit coordinates to lattice coordinates: at 1000 by 400, (0.5, 0.25) becomes (500, 100).
// Unequal sides turn circles into ellipses.
class Placer
{
public:
    Placer(double width, double height) : _width(width), _height(height) {}
    Point2D At(double u, double v) const { return Point2D(u * _width, v * _height); }

private:
    double _width, _height;
};

// Needs at least one point, because the first is repeated to close the line; 48 points give 49
// entries.
TsPolyline Ring(const Placer& place, double cu, double cv, double radius, unsigned points)
{
    TsPolyline ring;
    for (unsigned k = 0; k < points; ++k)
    {
        const double a = 2.0 * kPi * k / points;
        ring.push_back(place.At(cu + radius * std::cos(a), cv + radius * std::sin(a)));
    }
    ring.push_back(ring.front());
    return ring;
}

/// An open, slightly bent fault; `offset` shifts it sideways (for its footwall).
TsPolyline OpenFault(const Placer& place, unsigned index, double offset)
{
    double u0, v0, u1, v1;
    if (index == 1)
    {
        u0 = 0.55, v0 = 0.05, u1 = 0.90, v1 = 0.55;
    }
    else if (index == 2)
    {
        u0 = 0.10, v0 = 0.15, u1 = 0.45, v1 = 0.30;
    }
    else
    {
        // Further faults: short strokes at spread-out positions.
        u0 = 0.1 + 0.8 * Fraction(0.37 + index * 0.618034);
        v0 = 0.1 + 0.8 * Fraction(0.11 + index * 0.754878);
        const double angle = index * 0.7;
        // A start near 0.9 plus 0.15 could leave the rectangle, so the end is clamped and the
        // stroke may come out shorter.
        u1 = std::clamp(u0 + 0.15 * std::cos(angle), 0.02, 0.98);
        v1 = std::clamp(v0 + 0.15 * std::sin(angle), 0.02, 0.98);
    }
    const double du = u1 - u0, dv = v1 - v0;
    const double length = std::sqrt(du * du + dv * dv);
    // Unit normal of the stroke, or zero for a stroke without length, which avoids dividing by
    // zero.
    const double nu = length > 0.0 ? -dv / length : 0.0, nv = length > 0.0 ? du / length : 0.0;
    TsPolyline line;
    const unsigned points = 16;
    for (unsigned k = 0; k < points; ++k)
    {
        const double t = double(k) / (points - 1);
        // The bend vanishes at both ends and peaks at 0.03 halfway, while the offset shifts every
        // point equally.
        const double bend = 0.03 * std::sin(kPi * t) + offset;
        line.push_back(place.At(u0 + t * du + bend * nu, v0 + t * dv + bend * nv));
    }
    return line;
}
} // namespace

void MakeSampleLattice(VLPeriodicLattice& lattice, const SampleLatticeOptions& options)
{
    TsPeriodicLattice& data = lattice.Data();
    const unsigned rows = options.rows, columns = options.columns;
    const Placer place(options.width, options.height);

    std::vector<double> values(std::size_t(rows) * columns);
    double lo = 0.0, hi = 0.0;
    for (unsigned i = 0; i < rows; ++i)
    {
        // A single row sits at v = 0, as rows - 1 would be a zero divisor.
        const double v = rows > 1 ? double(i) / (rows - 1) : 0.0;
        for (unsigned j = 0; j < columns; ++j)
        {
            const double u = columns > 1 ? double(j) / (columns - 1) : 0.0;
            const double z = Surface(u, v);
            values[std::size_t(i) * columns + j] = z;
            // The first node seeds the range; starting from 0 would stretch it, as the heights lie
            // far above 0.
            lo = (i == 0 && j == 0) ? z : std::min(lo, z);
            hi = (i == 0 && j == 0) ? z : std::max(hi, z);
        }
    }

    // Levels strictly inside the value range, evenly spaced; set before the grid so that the
    // isopleths are contoured once.
    double interval = (hi - lo) / (options.isoplethLayers + 1.0);
    if (!(interval > 0.0))
        interval = 1.0;
    data.Clear();
    data.SetIsoplethLevels(lo + interval, interval, options.isoplethLayers, options.markEvery);
    data.SetGrid(rows, columns, Point2D(0.0, 0.0), Point2D(options.width, options.height), values);

    // The three lists run in parallel: entry f of each describes the same fault.
    TsPolylines faults, footwalls;
    std::vector<bool> closed;
    for (unsigned f = 0; f < options.faults; ++f)
    {
        if (f == 0)
        {
            faults.push_back(Ring(place, kHills[0].u, kHills[0].v, 0.2, 48));
            footwalls.push_back(Ring(place, kHills[0].u, kHills[0].v, 0.19, 48));
        }
        else
        {
            faults.push_back(OpenFault(place, f, 0.0));
            footwalls.push_back(OpenFault(place, f, 0.012));
        }
        // Only fault 0, the ring around the first hill, is closed.
        closed.push_back(f == 0);
    }
    data.SetFaults(faults, closed);
    data.SetFaultFootwalls(footwalls);

    TsPolyline boundary = {place.At(0.02, 0.02), place.At(0.98, 0.02), place.At(0.98, 0.98), place.At(0.02, 0.98)};
    boundary.push_back(boundary.front());
    data.SetBoundary(TsPolylines{boundary});

    TsPolyline other;
    for (unsigned k = 0; k < 32; ++k)
    {
        const double u = 0.05 + 0.9 * k / 31.0;
        other.push_back(place.At(u, 0.45 + 0.05 * std::sin(2.0 * kPi * u)));
    }
    data.SetOtherLines(TsPolylines{other});

    std::vector<ControlPoint2d> wells;
    for (unsigned w = 0; w < options.wells; ++w)
    {
        const double u = 0.1 + 0.8 * Fraction(0.5 + w * 0.618034);
        const double v = 0.1 + 0.8 * Fraction(0.25 + w * 0.754878);
        // Cycles through -1 … 1 in quarter steps: w = 1 gives 7 - 4 = 3, so 0.75. The cast to int
        // comes before the subtraction, which would wrap in unsigned arithmetic.
        const float delta = 0.25f * float(int(w * 7 % 9) - 4);
        wells.emplace_back(place.At(u, v), float(Surface(u, v)), delta, "W" + std::to_string(w + 1));
    }
    data.SetControlPoints(wells);
    data.SetDecimalNumber(2);

    lattice.SetWellColor(Point3D(0.0, 0.5, 0.0));
    lattice.SetWellTxtSize(12.0f);
    data.MarkAllDirty();
}
