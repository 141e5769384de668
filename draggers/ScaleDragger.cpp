// The three-axis scale dragger.

#include "draggers/ScaleDragger.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/ShapeDrawable>

#include "draggers/DraggerNodes.h"

namespace osgDragger
{

// Builds a scale gizmo in two stages: the constructor makes the screen-sized frame and three bare
// handles, and setupDefaultGeometry() later gives them shape, direction and colour. The line and
// box are modelled once along x and shared by the three handles, whose own matrices turn them onto
// their axes.
ScaleDragger::ScaleDragger()
{
    const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
    using Scale1D = osgManipulator::Scale1DDragger;
    _xDragger = AddHandle(*this, *frame.scaler, new Scale1D(Scale1D::SCALE_WITH_ORIGIN_AS_PIVOT));
    _yDragger = AddHandle(*this, *frame.scaler, new Scale1D(Scale1D::SCALE_WITH_ORIGIN_AS_PIVOT));
    _zDragger = AddHandle(*this, *frame.scaler, new Scale1D(Scale1D::SCALE_WITH_ORIGIN_AS_PIVOT));
    // Looks redundant but hands the current parent on to the child draggers, so it has to follow
    // the AddHandle calls.
    setParentDragger(getParentDragger());
}

ScaleDragger::~ScaleDragger()
{
    _zDragger = nullptr;
    _yDragger = nullptr;
    _xDragger = nullptr;
}

void ScaleDragger::setupDefaultGeometry()
{
    osg::ref_ptr<osg::Geode> lineGeode = new osg::Geode;
    lineGeode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Geometry> line = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(1, 0, 0));
    line->setVertexArray(vertices.get());
    line->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
    lineGeode->addDrawable(line.get());
    osg::ref_ptr<osg::LineWidth> lineWidth = new osg::LineWidth;
    lineWidth->setWidth(1.4f);
    lineGeode->getOrCreateStateSet()->setAttributeAndModes(lineWidth.get(), osg::StateAttribute::ON);

    osg::ref_ptr<osg::Geode> boxGeode = new osg::Geode;
    // The scaler of 80 above the handles stretches normals too; without renormalising, the box
    // would be lit wrongly.
    boxGeode->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    // Centred on the line's end with an edge of 0.12, the box spans x from 0.94 to 1.06, about 9.6
    // pixels on screen.
    boxGeode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3f(1, 0, 0), 0.12f)));

    // The same two geodes become children of each handle, so a later change to one shows on all
    // three.
    for (osgManipulator::Scale1DDragger* handle : {_xDragger.get(), _yDragger.get(), _zDragger.get()})
    {
        handle->addChild(lineGeode.get());
        handle->addChild(boxGeode.get());
    }

    osg::Quat turn;
    // Takes x to z, so the box at (1, 0, 0) appears at (0, 0, 1). The x handle needs no turn.
    turn.makeRotate(osg::Vec3f(1, 0, 0), osg::Vec3f(0, 0, 1));
    _zDragger->setMatrix(osg::Matrixd(turn));
    turn.makeRotate(osg::Vec3f(1, 0, 0), osg::Vec3f(0, 1, 0));
    _yDragger->setMatrix(osg::Matrixd(turn));

    _xDragger->setColor(osg::Vec4f(178.0f / 255.0f, 34.0f / 255.0f, 34.0f / 255.0f, 0.4f));
    _yDragger->setColor(osg::Vec4f(124.0f / 255.0f, 252.0f / 255.0f, 0.0f, 0.4f));
    _zDragger->setColor(osg::Vec4f(0.0f, 191.0f / 255.0f, 1.0f, 0.4f));
}

} // namespace osgDragger
