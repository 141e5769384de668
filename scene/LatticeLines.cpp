// The fault layer (fault lines, their optional fill, footwall lines), the boundary layer and the
// other-line layer.

#include "scene/OSGPeriodicLattice.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgUtil/Tessellator>

#include "scene/LatticeLayout.h"
#include "TsPeriodicLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
const float LINE_Z = 0.01f;
const float FILL_Z = 0.009f;
const float FOOTWALL_Z = 0.011f;
const osg::Vec4f FAULT_COLOR(1.0f, 0.0f, 0.0f, 1.0f);
// Above 1 on purpose: the fill reads as white whatever the clamping.
const osg::Vec4f FILL_COLOR(1.2f, 1.2f, 1.2f, 1.2f);
const osg::Vec4f FOOTWALL_COLOR(0.0f, 0.0f, 1.0f, 1.0f);
const osg::Vec4f BOUNDARY_COLOR(1.0f, 0.0f, 0.0f, 1.0f);
const osg::Vec4f OTHER_LINE_COLOR(0.0f, 0.0f, 0.2f, 1.0f);

// Builds the outline as one polygon at FILL_Z and lets the tessellator replace it with primitives
// that cover its inside. The caller passes only outlines flagged as closed.
osg::Geometry* CreateFaultFill(const std::vector<Point2D>& polyline)
{
    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->reserve(polyline.size());
    for (const Point2D& point : polyline)
        vertices->push_back(osg::Vec3f(float(point.x()), float(point.y()), FILL_Z));
    fill->setVertexArray(vertices.get());
    LatticeLayout::SetOverallColor(fill.get(), FILL_COLOR);
    LatticeLayout::DisableLighting(fill.get());
    fill->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(polyline.size())));

    // Fault outlines are often concave or cross themselves; GL_POLYGON would draw them wrong.
    osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
    tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_GEOMETRY);
    // With true the tessellator would return only the contour, not the filled area.
    tessellator->setBoundaryOnly(false);
    // Any area the outline winds around at least once net is filled, so a part enclosed twice in
    // the same direction stays solid. The odd rule would leave a hole there.
    tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_NONZERO);
    // Works on the vertex array and primitive sets already in the geometry, so both must be set
    // before this call.
    tessellator->retessellatePolygons(*fill);
    return fill.release();
}
} // namespace

// Faults come first, one geode each, then the footwalls: 3 faults and 2 footwalls give 5 children,
// with the footwalls at 3 and 4.
osg::Group* COSGPeriodicLattice::CreateFault()
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const TsPeriodicLattice* data = GetData();
    if (!data)
        return group.release();

    // Read once per build, so switching the fill on or off shows only after the layer is rebuilt,
    // as UpdateFault does.
    const bool filled = _lattice->IsShowFilledFault();
    std::vector<std::vector<Point2D>> faults;
    std::vector<bool> closed;
    data->GetFaultData(faults, closed);
    for (std::size_t i = 0; i < faults.size(); ++i)
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(LatticeLayout::CreateLineStrip(faults[i], LINE_Z, FAULT_COLOR, 2.0f));
        // A missing closed flag counts as open rather than reading past the flags.
        if (filled && i < closed.size() && closed[i])
            geode->addDrawable(CreateFaultFill(faults[i]));
        group->addChild(geode.get());
    }

    for (const std::vector<Point2D>& footwall : data->GetFaultFootwallData())
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(LatticeLayout::CreateLineStrip(footwall, FOOTWALL_Z, FOOTWALL_COLOR, 2.0f));
        group->addChild(geode.get());
    }
    return group.release();
}

// Without data the layer is an empty group rather than null, so the caller always gets a node.
osg::Group* COSGPeriodicLattice::CreateBoundary()
{
    const TsPeriodicLattice* data = GetData();
    if (!data)
        return new osg::Group;
    return LatticeLayout::CreatePolylineGroup(data->GetBoundaryData(), LINE_Z, BOUNDARY_COLOR);
}

// Same build as the boundary and at the same height, so only the colour tells the two layers
// apart.
osg::Group* COSGPeriodicLattice::CreateOtherLines()
{
    const TsPeriodicLattice* data = GetData();
    if (!data)
        return new osg::Group;
    return LatticeLayout::CreatePolylineGroup(data->GetOtherLineData(), LINE_Z, OTHER_LINE_COLOR);
}
