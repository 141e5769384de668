// The composite draggers' node tree.

#include "draggers/DraggerNodes.h"

#include <osg/ClipNode>
#include <osg/ClipPlane>
#include <osgManipulator/AntiSquish>

#include "draggers/DraggerGeometry.h"

namespace osgDragger
{

namespace
{

const double HANDLE_PIXELS = 80.0;

osg::MatrixTransform* CreateScaler()
{
    osg::ref_ptr<osg::MatrixTransform> scaler = new osg::MatrixTransform;
    scaler->setMatrix(osg::Matrixd::scale(HANDLE_PIXELS, HANDLE_PIXELS, HANDLE_PIXELS));
    return scaler.release();
}

} // namespace

ScreenSizedFrame AddScreenSizedFrame(osgManipulator::CompositeDragger& dragger)
{
    ScreenSizedFrame frame;
    osg::ref_ptr<osg::MatrixTransform> scaler = CreateScaler();
    osg::ref_ptr<osg::AutoTransform> at = new osg::AutoTransform;
    at->setAutoScaleToScreen(true);
    at->addChild(scaler.get());
    osg::ref_ptr<osgManipulator::AntiSquish> as = new osgManipulator::AntiSquish;
    as->addChild(at.get());
    dragger.addChild(as.get());
    frame.at = at.get();
    frame.scaler = scaler.get();
    return frame;
}

osg::AutoTransform* AddClippedScreenFacing(const ScreenSizedFrame& frame)
{
    osg::ref_ptr<osg::AutoTransform> screenFacing = new osg::AutoTransform;
    screenFacing->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
    screenFacing->setNormal(osg::Vec3f(0.0f, -1.0f, 0.0f));
    frame.scaler->addChild(screenFacing.get());

    // The plane lives in the screen-facing frame, whose z points at the viewer: it keeps z >= -0.01
    // there, the near half of the rings and of the centre ball.
    osg::ref_ptr<osg::ClipNode> clipNode = new osg::ClipNode;
    osg::ref_ptr<osg::ClipPlane> plane = new osg::ClipPlane(0, 0.0, 0.0, 1.0, static_cast<float>(0.01));
    clipNode->addClipPlane(plane.get());
    screenFacing->addChild(clipNode.get());
    // Sharing the clip node's state set switches the plane on for everything below the scaler.
    frame.scaler->setStateSet(clipNode->getOrCreateStateSet());

    osg::ref_ptr<osg::MatrixTransform> scalerAxis = CreateScaler();
    scalerAxis->addChild(CreateAxesGeode(0.4f));
    frame.at->addChild(scalerAxis.get());
    return screenFacing.get();
}

void TurnHandle(osg::MatrixTransform& handle, const osg::Vec3f& direction)
{
    osg::Quat turn;
    turn.makeRotate(osg::Vec3f(0.0f, 0.0f, 1.0f), direction);
    handle.setMatrix(osg::Matrixd(turn));
}

} // namespace osgDragger
