// The well layer: per control point a cross that keeps its size on screen and a two-line text.

#include "scene/OSGPeriodicLattice.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>

#include "scene/LatticeLayout.h"
#include "platform/Platform.h"
#include "TsPeriodicLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
// Used twice: as the z of the text anchor and cross position, and as the local z of the cross's
// own vertices.
const float WELL_Z = 0.1f;
// In the cross's local units, which the auto-scaling transform above it turns into pixels: from -5
// to 5 each line is about 10 pixels long at any zoom.
const float CROSS_HALF_SIZE = 5.0f;

osg::Geode* CreateWellCross(const osg::Vec4f& color)
{
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(4);
    (*vertices)[0].set(CROSS_HALF_SIZE, 0.0f, WELL_Z);
    (*vertices)[1].set(-CROSS_HALF_SIZE, 0.0f, WELL_Z);
    (*vertices)[2].set(0.0f, CROSS_HALF_SIZE, WELL_Z);
    (*vertices)[3].set(0.0f, -CROSS_HALF_SIZE, WELL_Z);

    osg::ref_ptr<osg::Geometry> cross = new osg::Geometry;
    cross->setVertexArray(vertices.get());
    LatticeLayout::SetOverallColor(cross.get(), color);
    LatticeLayout::SetLineWidth(cross.get(), 1.0f);
    LatticeLayout::DisableLighting(cross.get());
    // GL_LINES takes the vertices in pairs, so 0-1 is the horizontal stroke and 2-3 the vertical
    // one; reordering the array would break the cross.
    cross->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 4));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(cross.get());
    // release() hands out the node without deleting it, with no reference held; the caller must
    // add it to a parent or keep it in a ref_ptr.
    return geode.release();
}

osg::Geode* CreateWellText(const osg::Vec3f& anchor, const std::string& content, const osg::Vec4f& color,
                           float size)
{
    osg::ref_ptr<osgText::Text> text = new osgText::Text;
    text->setPosition(anchor);
    text->setText(StringToWString(content).c_str());
    // The text keeps its screen size by itself, so it is placed at the anchor directly and not
    // below the cross's auto-scaling transform.
    text->setCharacterSizeMode(osgText::TextBase::SCREEN_COORDS);
    text->setCharacterSize(size);
    text->setDrawMode(osgText::TextBase::TEXT);
    text->setAlignment(osgText::TextBase::LEFT_BOTTOM);
    text->setAxisAlignment(osgText::TextBase::SCREEN);
    text->setFontResolution(100, 120);
    text->setColor(color);
    LatticeLayout::DisableLighting(text.get());

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(text.get());
    return geode.release();
}
} // namespace

// Child i of the result belongs to well i of the data; within it child 0 is the cross's transform
// and child 1 the text.
osg::Group* COSGPeriodicLattice::CreateWellPoints()
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const TsPeriodicLattice* data = GetData();
    // An empty group, not null, keeps the well layer's slot in the layer switch; the layers after
    // it would otherwise move down one index.
    if (!data)
        return group.release();

    const Point3D& wellColor = _lattice->GetWellColor();
    const osg::Vec4f color(float(wellColor.x()), float(wellColor.y()), float(wellColor.z()), 1.0f);
    const float textSize = _lattice->GetWellTxtSize();
    const int decimals = data->getDecimalNumber();

    for (const ControlPoint2d& well : data->GetControlPointData())
    {
        const Point2D& pos = well.GetPos();
        const osg::Vec3f anchor(float(pos.x()), float(pos.y()), WELL_Z);
        const std::string content = LatticeLayout::FormatWellText(
            LatticeLayout::FormatWellNumber(well.GetZVal(), decimals),
            LatticeLayout::FormatWellNumber(well.GetDeltaZ(), decimals), well.GetName());

        osg::ref_ptr<osg::AutoTransform> place = new osg::AutoTransform;
        // Only the scale follows the view; the cross stays parallel to the lattice plane and does
        // not turn towards the viewer.
        place->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
        place->setAutoScaleToScreen(true);
        place->setPosition(osg::Vec3d(anchor));
        place->addChild(CreateWellCross(color));

        osg::ref_ptr<osg::Group> wellGroup = new osg::Group;
        wellGroup->addChild(place.get());
        wellGroup->addChild(CreateWellText(anchor, content, color, textSize));
        group->addChild(wellGroup.get());
    }
    // Every well has just been drawn from its current values, so the marks are cleared only after
    // the loop.
    data->ClearWellPointsDirty();
    return group.release();
}

std::wstring StringToWString(std::string text)
{
    return Platform::MultiByteToWide(text);
}
