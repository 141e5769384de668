#pragma once
// Grafel::KWWindowReSizeCallBack: keeps a window-coordinate camera fitted to the window.
//
// Installed as the event callback of the "2DModelLayer" camera; on each resize event it gives
// that camera a 2-D projection and a viewport of the window's new size, so that one unit is one
// pixel. It never consumes the event: other handlers see every resize too.
//
// Owned (ref_ptr) by the camera it is the event callback of.

#include <osgGA/GUIEventHandler>

namespace Grafel
{

class KWWindowReSizeCallBack : public osgGA::GUIEventHandler
{
public:
    KWWindowReSizeCallBack() = default;

    using osgGA::GUIEventHandler::handle;
    /// Refits `object` when it is a camera and the event is a resize sent by a viewer; always false.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                        osg::NodeVisitor* nv) override;

protected:
    virtual ~KWWindowReSizeCallBack() = default;
};

} // namespace Grafel
