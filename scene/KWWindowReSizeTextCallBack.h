#pragma once
// KWWindowReSizeTextCallBack: keeps a HUDText fitted to the window.
//
// On each resize event sent by a viewer it gives the HUD camera a 2-D projection and viewport of
// the window's new size and moves the two upper texts to the new top edge; the lower-left text
// keeps its place. It never consumes the event.
//
// Owned (ref_ptr) by the HUDText whose event callback it is.

#include <osgGA/GUIEventHandler>

class KWWindowReSizeTextCallBack : public osgGA::GUIEventHandler
{
public:
    KWWindowReSizeTextCallBack() = default;

    using osgGA::GUIEventHandler::handle;
    /// Refits `object` when it is a HUDText and the event is a resize sent by a viewer; always false.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                        osg::NodeVisitor* nv) override;

protected:
    virtual ~KWWindowReSizeTextCallBack() = default;
};
