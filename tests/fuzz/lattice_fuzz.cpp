// Builds and updates the scene object of a periodic lattice from arbitrary lattice data, without
// a window or a viewer: grids of any size up to 64 × 64 with NaN and infinite values, polylines
// with arbitrary closed flags, wells, host colour data of any length and dirty rectangles that
// need not lie in the grid, and update types in and out of range. The scene object must neither
// crash nor read or write out of bounds, whatever the host hands it.

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cstdint>
#include <string>
#include <vector>

#include "LatticeFuzzInput.h"
#include "OSGPeriodicLattice.h"
#include "VLPeriodicLattice.h"

using namespace LatticeFuzz;

namespace
{

TsPolylines ReadPolylines(Reader& in)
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

std::vector<double> ReadValues(Reader& in, std::size_t nodes)
{
    // A count that does not match the rectangle must be refused by the lattice, not trusted.
    const unsigned skew = in.Count(2);
    std::vector<double> values(skew == 0 ? (nodes ? nodes - 1 : 0) : nodes + skew - 1);
    for (double& value : values)
        value = in.Value();
    return values;
}

void ApplySwitches(Reader& in, VLPeriodicLattice& lattice)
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

void Intersect(Reader& in, osg::Node& node)
{
    const double x = in.Value();
    const double y = in.Value();
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osg::Vec3d(x, y, 1e6), osg::Vec3d(x, y, -1e6));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    node.accept(visitor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    Reader in(bytes, size);
    VLPeriodicLattice lattice(7);
    TsPeriodicLattice& data = lattice.Data();
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&lattice);
    display->UpdateFromObject(&lattice);
    display->Build();

    // Bounded so that no input runs long, whatever its length.
    for (int step = 0; step < 64 && !in.AtEnd(); ++step)
    {
        switch (in.Byte() % OP_COUNT)
        {
        case OP_GRID:
        {
            const unsigned rows = in.Count(MAX_SIDE);
            const unsigned columns = in.Count(MAX_SIDE);
            const double minX = in.Value(), minY = in.Value(), maxX = in.Value(), maxY = in.Value();
            data.SetGrid(rows, columns, Point2D(minX, minY), Point2D(maxX, maxY),
                         ReadValues(in, std::size_t(rows) * columns));
            break;
        }
        case OP_NODE_VALUES:
        {
            const unsigned firstColumn = in.Count(MAX_SIDE + 2), firstRow = in.Count(MAX_SIDE + 2);
            const unsigned columns = in.Count(MAX_SIDE + 2), rows = in.Count(MAX_SIDE + 2);
            data.SetNodeValues(firstColumn, firstRow, columns, rows, ReadValues(in, std::size_t(rows) * columns));
            break;
        }
        case OP_LEVELS:
        {
            const double first = in.Value(), interval = in.Value();
            const unsigned count = in.Count(24);
            data.SetIsoplethLevels(first, interval, count, in.Count(6));
            break;
        }
        case OP_COLORS: data.SetColorData(in.Fill()); break;
        case OP_COLORS2: data.SetColorData2(in.Fill()); break;
        case OP_DIRTY_COLORS:
        {
            // Far-off corners (a byte of 255 stands for the largest index) as well as near ones.
            auto corner = [&in]() {
                const unsigned b = in.Byte();
                return b == 255 ? 0xFFFFFFFFu : b;
            };
            const unsigned minColumn = corner(), maxColumn = corner(), minRow = corner(), maxRow = corner();
            data.SetDirtyColorData(minColumn, maxColumn, minRow, maxRow, in.Fill());
            break;
        }
        case OP_LAYER:
        {
            const unsigned layer = in.Count(40);
            const double value = in.Value();
            const bool marked = in.Byte() & 1;
            data.SetLayer(layer, value, marked, ReadPolylines(in));
            break;
        }
        case OP_FAULTS:
        {
            const TsPolylines polylines = ReadPolylines(in);
            std::vector<bool> closed(in.Count(6));
            for (std::size_t i = 0; i < closed.size(); ++i)
                closed[i] = in.Byte() & 1;
            data.SetFaults(polylines, closed);
            break;
        }
        case OP_FOOTWALLS: data.SetFaultFootwalls(ReadPolylines(in)); break;
        case OP_BOUNDARY: data.SetBoundary(ReadPolylines(in)); break;
        case OP_OTHER_LINES: data.SetOtherLines(ReadPolylines(in)); break;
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
            break;
        }
        case OP_EDIT_WELL:
        {
            const unsigned index = in.Count(14);
            const float z = static_cast<float>(in.Value());
            if (ControlPoint2d* well = data.GetControlPoint(index))
                well->SetZVal(z);
            break;
        }
        case OP_DECIMALS: data.SetDecimalNumber(static_cast<std::int8_t>(in.Byte())); break;
        case OP_COLOR_RANGE:
        {
            const double low = in.Value();
            data.SetColorRange(low, in.Value());
            break;
        }
        case OP_SWITCHES: ApplySwitches(in, lattice); break;
        case OP_UPDATE:
        {
            const auto type = static_cast<EOSGUpdateType>(UpdateTypeFromSelector(in.Byte()));
            display->UpdateFromObject(&lattice);
            display->Update(type);
            break;
        }
        case OP_BUILD: display->Build(); break;
        case OP_CLEAR: data.Clear(); break;
        case OP_DIRTY_MARKS:
            if (in.Byte() & 1)
                data.ClearDirty();
            else
                data.MarkAllDirty();
            break;
        case OP_INTERSECT: Intersect(in, *display); break;
        case OP_ORPHAN:
        {
            osg::ref_ptr<COSGPeriodicLattice> orphan = new COSGPeriodicLattice;
            orphan->Build();
            orphan->UpdateFromObject(nullptr);
            orphan->Update(static_cast<EOSGUpdateType>(UpdateTypeFromSelector(in.Byte())));
            break;
        }
        }
        // The bound is what the camera fits to; it must be computable after any step.
        display->dirtyBound();
        display->getBound();
    }
    return 0;
}
