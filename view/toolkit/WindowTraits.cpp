/*
 * Reads window sizes from the traits of a camera's graphics context, passing a missing viewer,
 * camera or context on as null or false, and builds traits for new windows.
 */
#include "view/toolkit/WindowTraits.h"

#include <osg/Camera>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>
#include <osgViewer/Viewer>

#include "KWV3D_Viewer.h"

namespace Grafel
{

const osg::GraphicsContext::Traits* GetContextTraits(const osg::Camera* camera)
{
    const osg::GraphicsContext* context = camera ? camera->getGraphicsContext() : nullptr;
    return context ? context->getTraits() : nullptr;
}

bool GetViewerWindowSize(const KWV3D_Viewer* viewer, int& width, int& height)
{
    const osg::GraphicsContext::Traits* traits = viewer ? GetContextTraits(viewer->getCamera()) : nullptr;
    if (!traits)
        return false;
    width = traits->width;
    height = traits->height;
    return true;
}

osgViewer::Viewer* GetResizingViewer(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                     const osg::GraphicsContext::Traits*& traits)
{
    // The action adapter of an osgViewer::Viewer is the viewer itself; a view inside a
    // CompositeViewer fails this cast and gives null.
    auto* viewer = dynamic_cast<osgViewer::Viewer*>(&aa);
    if (!viewer || ea.getEventType() != osgGA::GUIEventAdapter::RESIZE)
        return nullptr;
    // May be null even though the returned viewer is not, so callers have to test both.
    traits = GetContextTraits(viewer->getCamera());
    return viewer;
}

osg::ref_ptr<osg::GraphicsContext::Traits> MakeWindowTraits(int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    // Without it OpenSceneGraph opens ":0" whatever the host's display.
    traits->readDISPLAY();
    traits->x = 0;
    traits->y = 0;
    traits->width = width;
    traits->height = height;
    return traits;
}

} // namespace Grafel
