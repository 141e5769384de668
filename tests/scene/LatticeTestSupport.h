#pragma once
// Shared set-up for the lattice display tests: a host lattice with exact, hand-made data and
// short ways to reach the nodes the display builds.

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Switch>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/OSGPeriodicLattice.h"
#include "VLPeriodicLattice.h"

namespace LatticeTest
{

/// Colour data of `nodes` nodes where node k has red k / 1000, green 0.5, blue 0.25, alpha 1:
/// every node's colour tells its index.
inline std::vector<float> IndexColors(std::size_t nodes)
{
    std::vector<float> colors(nodes * 4);
    for (std::size_t k = 0; k < nodes; ++k)
    {
        colors[4 * k + 0] = float(k) / 1000.0f;
        colors[4 * k + 1] = 0.5f;
        colors[4 * k + 2] = 0.25f;
        colors[4 * k + 3] = 1.0f;
    }
    return colors;
}

/// A host lattice of rows × columns nodes over [minX, maxX] × [minY, maxY], values rising along
/// x, no isopleth layers unless a test adds them; both colour data are IndexColors.
inline std::unique_ptr<VLPeriodicLattice> MakeLattice(unsigned rows, unsigned columns, double minX = 0.0,
                                                      double minY = 0.0, double maxX = 100.0, double maxY = 50.0)
{
    std::unique_ptr<VLPeriodicLattice> lattice(new VLPeriodicLattice(7));
    TsPeriodicLattice& data = lattice->Data();
    std::vector<double> values(std::size_t(rows) * columns);
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = double(k % (columns ? columns : 1));
    data.SetGrid(rows, columns, Point2D(minX, minY), Point2D(maxX, maxY), values);
    data.SetIsoplethLevels(0.0, 1.0, 0, 0);
    data.SetColorData(IndexColors(values.size()));
    data.SetColorData2(IndexColors(values.size()));
    data.ClearDirty();
    return lattice;
}

/// A scene object built from the host lattice.
inline osg::ref_ptr<COSGPeriodicLattice> BuildDisplay(VLPeriodicLattice& lattice)
{
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&lattice);
    display->UpdateFromObject(&lattice);
    display->Build();
    return display;
}

/// Child `index` of the parent as a group; null without a parent or such a child.
inline osg::Group* ChildGroup(osg::Group* parent, unsigned index)
{
    if (!parent || index >= parent->getNumChildren())
        return nullptr;
    return parent->getChild(index)->asGroup();
}

inline osg::Group* LayerGroup(COSGPeriodicLattice& display, unsigned layer)
{
    return ChildGroup(display.GetLayerSwitch(), layer);
}

inline osg::Geometry* FirstGeometry(osg::Node* node)
{
    osg::Geode* geode = node ? node->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() == 0)
        return nullptr;
    return geode->getDrawable(0)->asGeometry();
}

/// The geometry of face tile `tile`.
inline osg::Geometry* FaceTile(COSGPeriodicLattice& display, unsigned tile)
{
    osg::Group* face = LayerGroup(display, COSGPeriodicLattice::FACE_LAYER);
    if (!face || tile >= face->getNumChildren())
        return nullptr;
    return FirstGeometry(face->getChild(tile));
}

inline osg::Vec3Array* Vertices(osg::Geometry* geometry)
{
    return geometry ? dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
}

inline osg::Vec4Array* Colors(osg::Geometry* geometry)
{
    return geometry ? dynamic_cast<osg::Vec4Array*>(geometry->getColorArray()) : nullptr;
}

inline osg::Geometry* VertexGeometry(COSGPeriodicLattice& display)
{
    osg::Group* points = LayerGroup(display, COSGPeriodicLattice::VERTEX_LAYER);
    return points && points->getNumChildren() > 0 ? FirstGeometry(points->getChild(0)) : nullptr;
}

/// Isopleth layer group `index` (child `index` of the isopleth switch).
inline osg::Group* IsoplethGroup(COSGPeriodicLattice& display, unsigned index)
{
    return ChildGroup(LayerGroup(display, COSGPeriodicLattice::ISOPLETH_LAYER), index);
}

inline osg::Geode* LabelGeode(COSGPeriodicLattice& display, unsigned index)
{
    osg::Group* group = IsoplethGroup(display, index);
    return group && group->getNumChildren() > 1 ? group->getChild(1)->asGeode() : nullptr;
}

inline osgText::Text* Label(COSGPeriodicLattice& display, unsigned index, unsigned label)
{
    osg::Geode* labels = LabelGeode(display, index);
    if (!labels || label >= labels->getNumDrawables())
        return nullptr;
    return dynamic_cast<osgText::Text*>(labels->getDrawable(label));
}

/// The text of a text drawable as UTF-8.
inline std::string TextOf(const osgText::Text* text)
{
    return text ? text->getText().createUTF8EncodedString() : std::string();
}

/// Well group `index` of the well layer.
inline osg::Group* WellGroup(COSGPeriodicLattice& display, unsigned index)
{
    return ChildGroup(LayerGroup(display, COSGPeriodicLattice::WELL_LAYER), index);
}

inline osgText::Text* WellText(COSGPeriodicLattice& display, unsigned index)
{
    osg::Group* well = WellGroup(display, index);
    if (!well || well->getNumChildren() < 2 || !well->getChild(1)->asGeode())
        return nullptr;
    osg::Geode* geode = well->getChild(1)->asGeode();
    return geode->getNumDrawables() ? dynamic_cast<osgText::Text*>(geode->getDrawable(0)) : nullptr;
}

inline void ExpectVec(const osg::Vec3f& actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

inline void ExpectColor(const osg::Vec4f& actual, const osg::Vec4f& expected)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(actual[c], expected[c]) << "component " << c;
}

} // namespace LatticeTest
