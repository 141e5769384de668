// The face layer (the surface as coloured tiles) and the vertex layer (the nodes as points).
//
// Both write hundreds of megabytes on large maps, so every array is reserved to its exact size
// and written once, in whole rows copied from a row kept in cache, rather than element by
// element or over a zero-filled array.

#include "scene/OSGPeriodicLattice.h"

#include <osg/BufferObject>
#include <osg/Geode>
#include <osg/Geometry>

#include "scene/LatticeLayout.h"
#include "TsPeriodicLattice.h"

using LatticeLayout::Grid;
using LatticeLayout::TileRange;

namespace
{
const float FACE_Z = -1.0f;
const float VERTEX_Z = 1.0f;

// Colour data are four floats per node in node order, the layout of osg::Vec4f, so whole rows go
// into the tile's array with one copy each.
const osg::Vec4f* NodeColors(const std::vector<float>& colors, std::uint64_t node)
{
    return reinterpret_cast<const osg::Vec4f*>(colors.data() + 4 * node);
}

/// Appends the node positions of rows r0 … r1 and columns c0 … c1 at height z, row by row.
void AppendNodeRows(std::vector<osg::Vec3f>& vertices, const std::vector<float>& xs, const std::vector<float>& ys,
                    const TileRange& range, float z)
{
    std::vector<osg::Vec3f> row;
    row.reserve(range.ColumnCount());
    for (unsigned l = range.c0; l <= range.c1; ++l)
        row.emplace_back(xs[l], 0.0f, z);
    for (unsigned k = range.r0; k <= range.r1; ++k)
    {
        for (osg::Vec3f& vertex : row)
            vertex.y() = ys[k];
        vertices.insert(vertices.end(), row.begin(), row.end());
    }
}

/// One quad strip per pair of neighbouring rows of an nRows × nCols tile, in row order. The strips
/// share one element buffer, as the geometry would make them share; handing it over saves the
/// geometry a search through the strips it already holds for every strip it is given.
void AddRowStrips(osg::Geometry& geometry, unsigned nRows, unsigned nCols)
{
    if (nRows < 2)
        return;
    osg::ref_ptr<osg::ElementBufferObject> elementBuffer = new osg::ElementBufferObject;
    geometry.getPrimitiveSetList().reserve(nRows - 1);
    std::vector<GLuint> indices(2 * std::size_t(nCols));
    for (unsigned n = 0; n < nCols; ++n)
    {
        indices[2 * n] = n;
        indices[2 * n + 1] = nCols + n;
    }
    for (unsigned m = 0; m + 1 < nRows; ++m)
    {
        osg::ref_ptr<osg::DrawElementsUInt> strip =
            new osg::DrawElementsUInt(GL_QUAD_STRIP, unsigned(indices.size()), indices.data());
        strip->setElementBufferObject(elementBuffer.get());
        geometry.addPrimitiveSet(strip.get());
        for (GLuint& index : indices)
            index += nCols;
    }
}

osg::Geode* CreateFaceTile(const Grid& grid, const TileRange& range, const std::vector<float>& xs,
                           const std::vector<float>& ys, const std::vector<float>& colors)
{
    const unsigned nRows = range.RowCount();
    const unsigned nCols = range.ColumnCount();
    const std::size_t nodes = std::size_t(nRows) * nCols;

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    LatticeLayout::ReserveForFill(vertices->asVector(), nodes);
    AppendNodeRows(vertices->asVector(), xs, ys, range, FACE_Z);

    osg::ref_ptr<osg::Vec4Array> tileColors = new osg::Vec4Array;
    std::vector<osg::Vec4f>& colorVector = tileColors->asVector();
    LatticeLayout::ReserveForFill(colorVector, nodes);
    for (unsigned k = range.r0; k <= range.r1; ++k)
    {
        const osg::Vec4f* rowColors = NodeColors(colors, std::uint64_t(k) * grid.columns + range.c0);
        colorVector.insert(colorVector.end(), rowColors, rowColors + nCols);
    }

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    LatticeLayout::MakeDynamic(geometry.get());
    LatticeLayout::DisableLighting(geometry.get());
    geometry->setVertexArray(vertices.get());
    geometry->setColorArray(tileColors.get(), osg::Array::BIND_PER_VERTEX);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array(1);
    (*normals)[0].set(0.0f, 0.0f, 1.0f);
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    AddRowStrips(*geometry, nRows, nCols);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
}

/// Empties `colors` for a read of the colour data of R·C nodes, with memory reserved for exactly
/// that many (the buffer may already hold an earlier read of the same size, which it reuses).
void PrepareNodeColors(std::vector<float>& colors, std::uint64_t nodes)
{
    colors.clear();
    LatticeLayout::ReserveForFill(colors, std::size_t(nodes * 4));
}
} // namespace

osg::Group* COSGPeriodicLattice::CreateFace()
{
    std::vector<float> colors;
    return CreateFace(colors);
}

osg::Group* COSGPeriodicLattice::CreateVertex()
{
    std::vector<float> colors;
    return CreateVertex(colors);
}

osg::Group* COSGPeriodicLattice::CreateFace(std::vector<float>& colors)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const TsPeriodicLattice* data = GetData();
    if (!data)
        return group.release();
    const Grid grid = LatticeLayout::ReadGrid(*data);
    if (grid.NodeCount() == 0)
        return group.release();

    PrepareNodeColors(colors, grid.NodeCount());
    data->GetColorData(colors);
    if (colors.size() != grid.NodeCount() * 4)
        return group.release();

    const std::vector<float> xs = LatticeLayout::ColumnXs(grid);
    const std::vector<float> ys = LatticeLayout::RowYs(grid);
    const unsigned tileRows = LatticeLayout::TileCount(grid.rows);
    const unsigned tileCols = LatticeLayout::TileCount(grid.columns);
    for (unsigned a = 0; a < tileRows; ++a)
        for (unsigned b = 0; b < tileCols; ++b)
            group->addChild(CreateFaceTile(grid, LatticeLayout::GetTileRange(grid, a, b), xs, ys, colors));
    return group.release();
}

osg::Group* COSGPeriodicLattice::CreateVertex(std::vector<float>& colors)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const TsPeriodicLattice* data = GetData();
    if (!data)
        return group.release();
    const Grid grid = LatticeLayout::ReadGrid(*data);
    const std::uint64_t nodes = grid.NodeCount();
    if (nodes == 0)
        return group.release();

    PrepareNodeColors(colors, nodes);
    data->GetColorData2(colors);
    // Points without a colour of their own would read past the data; draw none rather than guess.
    if (colors.size() < nodes * 4)
        return group.release();

    const std::vector<float> xs = LatticeLayout::ColumnXs(grid);
    const std::vector<float> ys = LatticeLayout::RowYs(grid);
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    LatticeLayout::ReserveForFill(vertices->asVector(), nodes);
    osg::ref_ptr<osg::Vec4Array> pointColors = new osg::Vec4Array;
    LatticeLayout::ReserveForFill(pointColors->asVector(), nodes);
    TileRange all;
    all.r1 = grid.rows - 1;
    all.c1 = grid.columns - 1;
    AppendNodeRows(vertices->asVector(), xs, ys, all, VERTEX_Z);
    const osg::Vec4f* nodeColors = NodeColors(colors, 0);
    pointColors->asVector().insert(pointColors->asVector().end(), nodeColors, nodeColors + nodes);

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    LatticeLayout::MakeDynamic(geometry.get());
    LatticeLayout::DisableLighting(geometry.get());
    geometry->setVertexArray(vertices.get());
    geometry->setColorArray(pointColors.get(), osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POINTS, 0, GLsizei(nodes)));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    group->addChild(geode.get());
    return group.release();
}
