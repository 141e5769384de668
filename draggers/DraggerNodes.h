#pragma once
// The node tree the composite draggers hang their handles in.
//
// Under the dragger: an AntiSquish (drops the placement's non-uniform scale), an AutoTransform that
// scales to the screen (one unit is one pixel) and a scaler of 80, so that a handle of length 1 is
// 80 pixels long at any distance. The rotation draggers add a screen-facing transform with a clip
// plane that hides the far halves of their rings, and an unclipped axes tripod.
//
// Free functions without state; the parents given take the references to the nodes made.

#include <osg/AutoTransform>
#include <osg/MatrixTransform>
#include <osg/Vec3f>
#include <osgManipulator/Dragger>

namespace osgDragger
{

/// The two transforms of the screen-sized frame below a dragger.
struct ScreenSizedFrame
{
    osg::AutoTransform* at = nullptr;
    osg::MatrixTransform* scaler = nullptr;
};

/// Builds anti-squish -> auto-scaled transform -> scaler of 80 as the dragger's child.
ScreenSizedFrame AddScreenSizedFrame(osgManipulator::CompositeDragger& dragger);

/// Adds the handle below the scaler and to the dragger's child draggers; returns the handle.
template <class Handle>
Handle* AddHandle(osgManipulator::CompositeDragger& dragger, osg::Group& scaler, Handle* handle)
{
    scaler.addChild(handle);
    dragger.addDragger(handle);
    return handle;
}

/// Rotation draggers: a screen-facing transform after the handles, holding a clip node whose
/// plane 0 cuts everything below the scaler to the half that faces the viewer, and, beside the
/// scaler, a scaled axes tripod of length 0.4 that is never clipped. Returns the screen-facing
/// transform.
osg::AutoTransform* AddClippedScreenFacing(const ScreenSizedFrame& frame);

/// Turns the handle so that its local z axis points along `direction`.
void TurnHandle(osg::MatrixTransform& handle, const osg::Vec3f& direction);

} // namespace osgDragger
