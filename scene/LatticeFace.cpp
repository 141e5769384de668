// The face layer (the surface as coloured tiles) and the vertex layer (the nodes as points).

#include "OSGPeriodicLattice.h"

#include <osg/Geode>
#include <osg/Geometry>

#include "LatticeLayout.h"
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

osg::Geode* CreateFaceTile(const Grid& grid, const TileRange& range, const std::vector<float>& xs,
                           const std::vector<float>& ys, const std::vector<float>& colors)
{
    const unsigned nRows = range.RowCount();
    const unsigned nCols = range.ColumnCount();
    const std::size_t nodes = std::size_t(nRows) * nCols;

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> tileColors = new osg::Vec4Array;
    vertices->reserve(nodes);
    tileColors->reserve(nodes);
    std::vector<osg::Vec3f>& vertexVector = vertices->asVector();
    std::vector<osg::Vec4f>& colorVector = tileColors->asVector();
    for (unsigned k = range.r0; k <= range.r1; ++k)
    {
        const float y = ys[k];
        for (unsigned l = range.c0; l <= range.c1; ++l)
            vertexVector.emplace_back(xs[l], y, FACE_Z);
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

    for (unsigned m = 0; m + 1 < nRows; ++m)
    {
        osg::ref_ptr<osg::DrawElementsUInt> strip = new osg::DrawElementsUInt(GL_QUAD_STRIP, 2 * nCols);
        GLuint* index = &strip->front();
        const GLuint below = m * nCols;
        const GLuint above = below + nCols;
        for (unsigned n = 0; n < nCols; ++n)
        {
            index[2 * n] = below + n;
            index[2 * n + 1] = above + n;
        }
        geometry->addPrimitiveSet(strip.get());
    }

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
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

    data->GetColorData2(colors);
    // Points without a colour of their own would read past the data; draw none rather than guess.
    if (colors.size() < nodes * 4)
        return group.release();

    const std::vector<float> xs = LatticeLayout::ColumnXs(grid);
    const std::vector<float> ys = LatticeLayout::RowYs(grid);
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->reserve(nodes);
    std::vector<osg::Vec3f>& vertexVector = vertices->asVector();
    for (unsigned i = 0; i < grid.rows; ++i)
    {
        const float y = ys[i];
        for (unsigned j = 0; j < grid.columns; ++j)
            vertexVector.emplace_back(xs[j], y, VERTEX_Z);
    }
    const osg::Vec4f* nodeColors = NodeColors(colors, 0);
    osg::ref_ptr<osg::Vec4Array> pointColors = new osg::Vec4Array(nodeColors, nodeColors + nodes);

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
