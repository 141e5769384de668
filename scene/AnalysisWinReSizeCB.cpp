// Layout of the analysis legend on resize.

#include "AnalysisWinReSizeCB.h"

#include <osgViewer/Viewer>

#include "HUDAnalysis.h"

bool AnalysisWinReSizeCB::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                                 osg::NodeVisitor*)
{
    auto* viewer = dynamic_cast<osgViewer::Viewer*>(&aa);
    if (!viewer || ea.getEventType() != osgGA::GUIEventAdapter::RESIZE)
        return false;
    const osg::GraphicsContext* context = viewer->getCamera()->getGraphicsContext();
    const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr;
    if (auto* legend = dynamic_cast<HUDAnalysis*>(object))
        if (traits)
            legend->layoutLegend(traits->width, traits->height);
    viewer->requestRedraw();
    return false;
}
