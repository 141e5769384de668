// Refit of the corner-text overlay on resize.

#include "scene/KWWindowReSizeTextCallBack.h"

#include <osgText/Text>
#include <osgViewer/Viewer>

#include "scene/HUDText.h"
#include "view/toolkit/WindowTraits.h"

bool KWWindowReSizeTextCallBack::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                        osg::Object* object, osg::NodeVisitor*)
{
    const osg::GraphicsContext::Traits* traits = nullptr;
    osgViewer::Viewer* viewer = Grafel::GetResizingViewer(ea, aa, traits);
    // Any event that yields no viewer or no traits ends here, with the HUD unchanged.
    if (!viewer || !traits)
        return false;
    const int w = traits->width;
    const int h = traits->height;
    if (auto* hud = dynamic_cast<HUDText*>(object))
    {
        // One unit equals one pixel, the scale in which HUDText::setText places its texts.
        hud->setProjectionMatrixAsOrtho2D(0.0, w, 0.0, h);
        hud->setViewport(0, 0, w, h);
        osg::Geode* texts = hud->getTextNode();
        if (texts && texts->getNumDrawables() > 0)
            if (auto* upperLeft = dynamic_cast<osgText::Text*>(texts->getDrawable(0)))
                upperLeft->setPosition(osg::Vec3(3.0f, h - 3.0f, 0.0f));
        // The inset of 3 must match EDGE_INSET in HUDText.cpp, or the texts would shift between a
        // resize and the next setText.
        if (texts && texts->getNumDrawables() > 1)
            if (auto* upperRight = dynamic_cast<osgText::Text*>(texts->getDrawable(1)))
                upperRight->setPosition(osg::Vec3(w - 3.0f, h - 3.0f, 0.0f));
    }
    viewer->requestRedraw();
    // Returning false leaves the resize event to the other handlers.
    return false;
}
