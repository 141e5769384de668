#pragma once
// The traits of the windows the view draws in: those of a camera's context, which the
// window-pixel commands measure and flip y by and the resize callbacks refit to, and fresh ones
// for a window of the view's own.
//
// Free functions without state; the viewer, camera and event are only borrowed for the call.

#include <osg/GraphicsContext>
#include <osg/ref_ptr>

namespace osg
{
class Camera;
}
namespace osgGA
{
class GUIActionAdapter;
class GUIEventAdapter;
} // namespace osgGA
namespace osgViewer
{
class Viewer;
}

namespace Grafel
{
class KWV3D_Viewer;

/// The traits of the camera's context; null without a camera or a context, when there is no
/// window.
const osg::GraphicsContext::Traits* GetContextTraits(const osg::Camera* camera);

/// Width and height from the main camera's context traits; false without a viewer or a context,
/// when there is no window to measure. The outputs are written only when the result is true.
bool GetViewerWindowSize(const KWV3D_Viewer* viewer, int& width, int& height);

/// The viewer that sent the event when the event is a resize, else null. `traits` gets its main
/// camera's context traits, which the window system has already given the new size (null
/// without a context); it is left alone when the result is null.
osgViewer::Viewer* GetResizingViewer(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                     const osg::GraphicsContext::Traits*& traits);

/// Traits for a window of width × height at (0, 0) on the host's display.
osg::ref_ptr<osg::GraphicsContext::Traits> MakeWindowTraits(int width, int height);

} // namespace Grafel
