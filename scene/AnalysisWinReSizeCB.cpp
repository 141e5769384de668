// Layout of the analysis legend on resize.

#include "scene/AnalysisWinReSizeCB.h"

#include <osgViewer/Viewer>

#include "scene/HUDAnalysis.h"
#include "view/toolkit/WindowTraits.h"

// Hands a resized window's width and height to the legend that carries this callback, then
// requests a redraw even when there was nothing to lay out; without a resizing viewer it does
// nothing.
bool AnalysisWinReSizeCB::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                                 osg::NodeVisitor*)
{
    const osg::GraphicsContext::Traits* traits = nullptr;
    osgViewer::Viewer* viewer = Grafel::GetResizingViewer(ea, aa, traits);
    if (!viewer)
        return false;
    if (auto* legend = dynamic_cast<HUDAnalysis*>(object))
        if (traits)
            legend->layoutLegend(traits->width, traits->height);
    viewer->requestRedraw();
    return false;
}
