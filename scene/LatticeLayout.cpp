/*
 * Turns the counts and corners of a lattice into node coordinates and tile ranges, builds simple
 * line geometry and formats numbers for labels. ReadGrid takes a copy of the lattice's values, and
 * the coordinate and range functions work from that copy alone, so they agree with each other even
 * if the lattice changes in between. Tile indices given to GetTileRange must lie below the
 * TileCount of their axis. The line builders combine the small colour, width and lighting helpers,
 * and the number formatters share one stream setup.
 */
#include "scene/LatticeLayout.h"

#include <osg/LineWidth>
#include <osg/StateSet>

#include <cmath>
#include <locale>
#include <sstream>

#include "scene/OSGPeriodicLattice.h"
#include "TsPeriodicLattice.h"

namespace LatticeLayout
{

Grid ReadGrid(const TsPeriodicLattice& data)
{
    Grid grid;
    grid.rows = data.GetRawCount();
    grid.columns = data.GetColCount();
    const Point2D minPoint = data.GetMinPoint();
    const Point2D maxPoint = data.GetMaxPoint();
    grid.minX = minPoint.x();
    grid.minY = minPoint.y();
    grid.maxX = maxPoint.x();
    grid.maxY = maxPoint.y();
    return grid;
}

namespace
{
// Spaces count nodes evenly from low to high, both ends included. Five nodes from 0 to 100 give 0,
// 25, 50, 75 and 100.
std::vector<float> AxisCoordinates(unsigned count, double low, double high)
{
    std::vector<float> coordinates(count);
    if (count == 0)
        return coordinates;
    const unsigned last = count - 1;
    for (unsigned k = 0; k < count; ++k)
    {
        const double s = last == 0 ? 0.0 : double(k) / double(last);
        // Blending the two ends, rather than adding up steps, hits low exactly at s = 0 and high
        // exactly at s = 1, with no error building up.
        coordinates[k] = float(s * high + (1.0 - s) * low);
    }
    return coordinates;
}
} // namespace

std::vector<float> ColumnXs(const Grid& grid)
{
    return AxisCoordinates(grid.columns, grid.minX, grid.maxX);
}

std::vector<float> RowYs(const Grid& grid)
{
    return AxisCoordinates(grid.rows, grid.minY, grid.maxY);
}

unsigned TileCount(unsigned nodes)
{
    const unsigned size = COSGPeriodicLattice::TILE_SIZE;
    // Dividing first avoids the overflow that adding size - 1 to a huge count could cause. With a
    // tile size of 64, 128 nodes give 2 tiles and 129 give 3.
    return nodes / size + (nodes % size != 0 ? 1u : 0u);
}

// The grid must have at least one row and column, otherwise count - 1 wraps around. With a tile
// size of 64 and 100 rows, tile row 0 covers 0 to 64 and tile row 1 covers 64 to 99.
TileRange GetTileRange(const Grid& grid, unsigned tileRow, unsigned tileColumn)
{
    // 64-bit so that the end of the last tile cannot wrap for counts near 2^32.
    const std::uint64_t size = COSGPeriodicLattice::TILE_SIZE;
    TileRange range;
    range.r0 = unsigned(size * tileRow);
    const std::uint64_t rowEnd = size * (tileRow + 1ull);
    range.r1 = rowEnd < grid.rows ? unsigned(rowEnd) : grid.rows - 1;
    range.c0 = unsigned(size * tileColumn);
    const std::uint64_t columnEnd = size * (tileColumn + 1ull);
    range.c1 = columnEnd < grid.columns ? unsigned(columnEnd) : grid.columns - 1;
    return range;
}

void MakeDynamic(osg::Geometry* geometry)
{
    // A display list would keep replaying the vertices it was compiled with after an array has
    // changed.
    geometry->setUseDisplayList(false);
    geometry->setUseVertexBufferObjects(true);
    geometry->setDataVariance(osg::Object::DYNAMIC);
}

void DisableLighting(osg::Node* node)
{
    // Extends the node's existing state set, so a line width set earlier survives.
    node->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
}

void SetOverallColor(osg::Geometry* geometry, const osg::Vec4f& color)
{
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array(1);
    (*colors)[0] = color;
    geometry->setColorArray(colors.get(), osg::Array::BIND_OVERALL);
}

void SetLineWidth(osg::Geometry* geometry, float width)
{
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(width), osg::StateAttribute::ON);
}

// The colour and state belong to this strip alone, so restyling it leaves others untouched. An
// empty polyline gives a strip of zero vertices.
osg::Geometry* CreateLineStrip(const std::vector<Point2D>& polyline, float z, const osg::Vec4f& color,
                               float lineWidth)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->reserve(polyline.size());
    for (const Point2D& point : polyline)
        vertices->push_back(osg::Vec3f(float(point.x()), float(point.y()), z));
    geometry->setVertexArray(vertices.get());
    SetOverallColor(geometry.get(), color);
    SetLineWidth(geometry.get(), lineWidth);
    DisableLighting(geometry.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_STRIP, 0, GLsizei(polyline.size())));
    return geometry.release();
}

osg::Group* CreatePolylineGroup(const std::vector<std::vector<Point2D>>& polylines, float z,
                                const osg::Vec4f& color)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    for (const std::vector<Point2D>& polyline : polylines)
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(CreateLineStrip(polyline, z, color, 2.0f));
        group->addChild(geode.get());
    }
    return group.release();
}

namespace
{
// The host runs with whatever C locale it likes; labels must read "1250.0" under a German one
// too, so numbers never go through the global locale.
std::ostringstream MakeClassicStream(int decimals)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // A negative count is treated as 0 decimals.
    stream.precision(decimals < 0 ? 0 : decimals);
    return stream;
}
} // namespace

std::string FormatFixed(double value, int decimals)
{
    std::ostringstream stream = MakeClassicStream(decimals);
    stream << std::fixed << value;
    return stream.str();
}

std::string FormatWellNumber(double value, int decimals)
{
    std::ostringstream stream = MakeClassicStream(decimals);
    // The limit itself stays fixed: with 2 decimals, 1e8 gives "100000000.00" while 2.5e8 gives
    // "2.50e+08". NaN fails the comparison and also takes the fixed branch.
    if (std::fabs(value) > 1e8)
        stream << std::scientific << value;
    else
        stream << std::fixed << value;
    return stream.str();
}

// "12.5", "0.3" and "W1" give " 12.5(0.3)" on the first line and " W1" on the second. The name is
// read up to its terminator, so it must not be null.
std::string FormatWellText(const std::string& z, const std::string& dz, const char* name)
{
    std::string text;
    text.reserve(z.size() + dz.size() + 8);
    text += ' ';
    text += z;
    text += '(';
    text += dz;
    text += ")\n ";
    text += name;
    return text;
}

} // namespace LatticeLayout
