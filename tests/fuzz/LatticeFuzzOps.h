#pragma once
// The host-side changes of a lattice that the fuzzers read from their input: new grids, node
// rectangles, levels, colour data of any length, dirty rectangles, layers, lines, wells and display
// switches. Shared by the lattice fuzzer, which builds one scene object from them, and the façade
// fuzzer, whose host changes its lattices between commands.

#include <cstdint>
#include <string>
#include <vector>

#include "LatticeFuzzInput.h"
#include "VLPeriodicLattice.h"

namespace LatticeFuzz
{

inline TsPolylines ReadPolylines(Reader& in)
{
    TsPolylines polylines(in.Count(4));
    for (TsPolyline& line : polylines)
    {
        line.resize(in.Count(12));
        for (Point2D& point : line)
        {
            const double x = in.Value();
            point = Point2D(x, in.Value());
        }
        // Closed (first point repeated) often enough to reach the closed-line paths.
        if (!line.empty() && (in.Byte() & 1))
            line.push_back(line.front());
    }
    return polylines;
}

inline std::vector<double> ReadValues(Reader& in, std::size_t nodes)
{
    // A count that does not match the rectangle must be refused by the lattice, not trusted.
    const unsigned skew = in.Count(2);
    std::vector<double> values(skew == 0 ? (nodes ? nodes - 1 : 0) : nodes + skew - 1);
    for (double& value : values)
        value = in.Value();
    return values;
}

inline void ApplySwitches(Reader& in, VLPeriodicLattice& lattice)
{
    const std::uint8_t show = in.Byte();
    lattice.SetShowIsopleth(show & 1);
    lattice.SetShowFault(show & 2);
    lattice.SetShowControlPoint(show & 4);
    lattice.SetShowBound(show & 8);
    lattice.SetShowOtherLines(show & 16);
    lattice.SetShowVertex(show & 32);
    lattice.SetShowFilledFault(show & 64);
    lattice.SetDisplayModel(static_cast<DisplayModel>(in.Count(3)));
    const std::uint8_t bits = in.Byte();
    lattice.SetVisibility(bits & 1);
    lattice.SetWireframe(bits & 2);
    lattice.SetTransparent(bits & 4);
    lattice.SetIsTempObject(false);
    lattice.SetTransparentDegree(static_cast<float>(in.Value()));
    lattice.SetColor(static_cast<unsigned long>(in.Byte()) * 0x010203u);
    lattice.SetWellTxtSize(static_cast<float>(in.Value()));
    const double red = in.Value();
    lattice.SetWellColor(Point3D(red, 0.5, 0.25));
}

/// Applies one host-side change of the lattice's data or switches; false when `op` names none
/// (the operations on the scene object, which each fuzzer handles itself).
inline bool ApplyLatticeChange(std::uint8_t op, Reader& in, VLPeriodicLattice& lattice)
{
    TsPeriodicLattice& data = lattice.Data();
    switch (op)
    {
    case OP_GRID:
    {
        const unsigned rows = in.Count(MAX_SIDE);
        const unsigned columns = in.Count(MAX_SIDE);
        const double minX = in.Value(), minY = in.Value(), maxX = in.Value(), maxY = in.Value();
        data.SetGrid(rows, columns, Point2D(minX, minY), Point2D(maxX, maxY),
                     ReadValues(in, std::size_t(rows) * columns));
        return true;
    }
    case OP_NODE_VALUES:
    {
        const unsigned firstColumn = in.Count(MAX_SIDE + 2), firstRow = in.Count(MAX_SIDE + 2);
        const unsigned columns = in.Count(MAX_SIDE + 2), rows = in.Count(MAX_SIDE + 2);
        data.SetNodeValues(firstColumn, firstRow, columns, rows, ReadValues(in, std::size_t(rows) * columns));
        return true;
    }
    case OP_LEVELS:
    {
        const double first = in.Value(), interval = in.Value();
        const unsigned count = in.Count(24);
        data.SetIsoplethLevels(first, interval, count, in.Count(6));
        return true;
    }
    case OP_COLORS: data.SetColorData(in.Fill()); return true;
    case OP_COLORS2: data.SetColorData2(in.Fill()); return true;
    case OP_DIRTY_COLORS:
    {
        // Far-off corners (a byte of 255 stands for the largest index) as well as near ones.
        auto corner = [&in]() {
            const unsigned b = in.Byte();
            return b == 255 ? 0xFFFFFFFFu : b;
        };
        const unsigned minColumn = corner(), maxColumn = corner(), minRow = corner(), maxRow = corner();
        data.SetDirtyColorData(minColumn, maxColumn, minRow, maxRow, in.Fill());
        return true;
    }
    case OP_LAYER:
    {
        const unsigned layer = in.Count(40);
        const double value = in.Value();
        const bool marked = in.Byte() & 1;
        data.SetLayer(layer, value, marked, ReadPolylines(in));
        return true;
    }
    case OP_FAULTS:
    {
        const TsPolylines polylines = ReadPolylines(in);
        std::vector<bool> closed(in.Count(6));
        for (std::size_t i = 0; i < closed.size(); ++i)
            closed[i] = in.Byte() & 1;
        data.SetFaults(polylines, closed);
        return true;
    }
    case OP_FOOTWALLS: data.SetFaultFootwalls(ReadPolylines(in)); return true;
    case OP_BOUNDARY: data.SetBoundary(ReadPolylines(in)); return true;
    case OP_OTHER_LINES: data.SetOtherLines(ReadPolylines(in)); return true;
    case OP_WELLS:
    {
        std::vector<ControlPoint2d> wells(in.Count(12));
        for (ControlPoint2d& well : wells)
        {
            const double x = in.Value(), y = in.Value();
            const float z = static_cast<float>(in.Value()), delta = static_cast<float>(in.Value());
            std::string name(in.Count(6), '\0');
            for (char& c : name)
                c = static_cast<char>(in.Byte());
            well = ControlPoint2d(Point2D(x, y), z, delta, name);
        }
        data.SetControlPoints(wells);
        return true;
    }
    case OP_EDIT_WELL:
    {
        const unsigned index = in.Count(14);
        const float z = static_cast<float>(in.Value());
        if (ControlPoint2d* well = data.GetControlPoint(index))
            well->SetZVal(z);
        return true;
    }
    case OP_DECIMALS: data.SetDecimalNumber(static_cast<std::int8_t>(in.Byte())); return true;
    case OP_COLOR_RANGE:
    {
        const double low = in.Value();
        data.SetColorRange(low, in.Value());
        return true;
    }
    case OP_SWITCHES: ApplySwitches(in, lattice); return true;
    case OP_CLEAR: data.Clear(); return true;
    case OP_DIRTY_MARKS:
        if (in.Byte() & 1)
            data.ClearDirty();
        else
            data.MarkAllDirty();
        return true;
    default: return false;
    }
}

} // namespace LatticeFuzz
