// Refit of a window-coordinate camera on resize.

#include "KWWindowReSizeCallBack.h"

#include <osg/Camera>
#include <osgViewer/Viewer>

namespace Grafel
{

bool KWWindowReSizeCallBack::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                    osg::Object* object, osg::NodeVisitor*)
{
    osgViewer::Viewer* viewer = dynamic_cast<osgViewer::Viewer*>(&aa);
    if (!viewer || ea.getEventType() != osgGA::GUIEventAdapter::RESIZE)
        return false;
    // The new size is read from the context, which the window system has already updated.
    const osg::GraphicsContext* context = viewer->getCamera()->getGraphicsContext();
    const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr;
    if (!traits)
        return false;
    if (osg::Camera* camera = dynamic_cast<osg::Camera*>(object))
    {
        camera->setProjectionMatrixAsOrtho2D(0.0, traits->width, 0.0, traits->height);
        camera->setViewport(0, 0, traits->width, traits->height);
        viewer->requestRedraw();
    }
    return false;
}

} // namespace Grafel
