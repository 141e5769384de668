// Refit of a window-coordinate camera on resize.

#include "view/camera/KWWindowReSizeCallBack.h"

#include <osg/Camera>
#include <osgViewer/Viewer>

#include "view/toolkit/WindowTraits.h"

namespace Grafel
{

bool KWWindowReSizeCallBack::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                    osg::Object* object, osg::NodeVisitor*)
{
    const osg::GraphicsContext::Traits* traits = nullptr;
    osgViewer::Viewer* viewer = GetResizingViewer(ea, aa, traits);
    // Anything but a resize sent by a viewer ends here, before the traits are read.
    if (!viewer || !traits)
        return false;
    if (osg::Camera* camera = dynamic_cast<osg::Camera*>(object))
    {
        // Projection and viewport must take the same size: at 800 by 600, the point (400, 300)
        // then lands in the middle of the window.
        camera->setProjectionMatrixAsOrtho2D(0.0, traits->width, 0.0, traits->height);
        camera->setViewport(0, 0, traits->width, traits->height);
        viewer->requestRedraw();
    }
    return false;
}

} // namespace Grafel
