#pragma once
// Helpers shared by the lattice layer builders and updates: the node rule, the face-tile ranges
// and the drawing settings every layer uses. Internal to the scene subsystem; plain values and
// free functions, nothing here owns a node.

#include <osg/Geometry>
#include <osg/Group>
#include <osg/Vec4f>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "Point2D.h"

class TsPeriodicLattice;

namespace LatticeLayout
{

/// Rows, columns and corners of a lattice as read at one moment.
struct Grid
{
    unsigned rows = 0;
    unsigned columns = 0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;

    std::uint64_t NodeCount() const { return std::uint64_t(rows) * columns; }
};

Grid ReadGrid(const TsPeriodicLattice& data);

/// The x of every column by the node rule. A single column sits at min.x rather than at the NaN
/// that 0 / 0 would give.
std::vector<float> ColumnXs(const Grid& grid);
/// The y of every row, likewise (a single row sits at min.y).
std::vector<float> RowYs(const Grid& grid);

/// Node ranges of one face tile, both ends included.
struct TileRange
{
    unsigned r0 = 0, r1 = 0, c0 = 0, c1 = 0;

    unsigned RowCount() const { return r1 - r0 + 1; }
    unsigned ColumnCount() const { return c1 - c0 + 1; }
};

/// Tiles needed along an axis of `nodes` nodes: ceil(nodes / tile size).
unsigned TileCount(unsigned nodes);
/// Tile (a, b): a tile ends on the first row and column of the next one, so neighbours share edge
/// nodes and the surface has no gaps.
TileRange GetTileRange(const Grid& grid, unsigned tileRow, unsigned tileColumn);

/// Reserves exactly `count` elements of a vector about to be filled. A large block comes fresh
/// from the system, and its first touch is most of the cost of filling it; large pages make that
/// touch cheaper.
template <class Vector>
void ReserveForFill(Vector& vector, std::size_t count)
{
    const std::size_t LARGE_BYTES = std::size_t(8) << 20;
    vector.reserve(count);
    const std::size_t bytes = vector.capacity() * sizeof(typename Vector::value_type);
    if (bytes >= LARGE_BYTES)
        Platform::AdviseLargeFill(vector.data(), bytes);
}

/// Geometries whose arrays the updates change in place: buffer objects, no display list, dynamic.
void MakeDynamic(osg::Geometry* geometry);
/// Colours are drawn unlit everywhere in the lattice.
void DisableLighting(osg::Node* node);
/// A one-element colour array bound overall.
void SetOverallColor(osg::Geometry* geometry, const osg::Vec4f& color);
/// An osg::LineWidth as attribute and mode in the geometry's own state set.
void SetLineWidth(osg::Geometry* geometry, float width);

/// One line strip over all points of a polyline at height z, in a geometry of its own.
osg::Geometry* CreateLineStrip(const std::vector<Point2D>& polyline, float z, const osg::Vec4f& color,
                               float lineWidth);
/// One geode per polyline, each holding its line strip; the group is new and unreferenced.
osg::Group* CreatePolylineGroup(const std::vector<std::vector<Point2D>>& polylines, float z,
                                const osg::Vec4f& color);

/// printf-style "%.*f" that always writes '.' as the decimal point, whatever the global locale.
std::string FormatFixed(double value, int decimals);
/// As FormatFixed, but in scientific notation when |value| > 1e8.
std::string FormatWellNumber(double value, int decimals);
/// The two-line well text: " " Z "(" DZ ")\n " name.
std::string FormatWellText(const std::string& z, const std::string& dz, const char* name);

} // namespace LatticeLayout
