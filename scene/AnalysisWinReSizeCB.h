#pragma once
// AnalysisWinReSizeCB: lays a HUDAnalysis legend out again when the window is resized.
//
// Reacts only to resize events sent by a viewer and never consumes them.
//
// Owned (ref_ptr) by the HUDAnalysis whose event callback it is.

#include <osgGA/GUIEventHandler>

class AnalysisWinReSizeCB : public osgGA::GUIEventHandler
{
public:
    AnalysisWinReSizeCB() = default;

    using osgGA::GUIEventHandler::handle;
    /// Lays `object` out for the new window size when it is a HUDAnalysis; always false.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                        osg::NodeVisitor* nv) override;

protected:
    virtual ~AnalysisWinReSizeCB() = default;
};
