#pragma once
// Grafel::CKWMouseOperator: the base of the host's own mouse and keyboard operators.
//
// The host derives from it, overrides the handlers it needs and passes an instance to
// CKWGrafel::ActivateEventOperator. From then on the viewer hands every window event to handle,
// which calls one named handler per button and event kind. Reference counted like every
// OpenSceneGraph object: the viewer's handler list holds a reference while the operator is
// current, and a host that wants it to outlive its removal keeps an osg::ref_ptr of its own.
//
// Button events never stop the handlers after this one (the camera manipulator among them) from
// seeing the press, release or double click; drag, move, key and wheel events are consumed when
// the override returns non-zero. The handlers run on the thread that runs the event handlers: the
// rendering thread, or the host's thread inside CKWGrafel::Render and runEventHandle. They may
// call the view's commands, including those that end this operator or activate another; such a
// change applies from the next event. Window positions in the events count y up from the
// bottom, as OpenSceneGraph does: ea.getX() is X's column and ea.getY() is H - 1 - X's row, H the
// window's height, so the bottom row is 0. The view's commands that take host pixels flip y as
// H - y: give them (ea.getX(), H - ea.getY()) for the event's point, as CKWGrafel::GetMousePos
// reports it. The action adapter `aa` is the view's viewer (Grafel::KWV3D_Viewer, see its header).

#include <osgGA/GUIEventHandler>

#include "GrafelExport.h"

namespace Grafel
{

class GRAFEL_EXPORT CKWMouseOperator : public osgGA::GUIEventHandler
{
public:
    /// An operator with no state; derive from it and override the handlers you need.
    CKWMouseOperator();
    /// Copies the OpenSceneGraph base shallowly; the class has no state of its own.
    CKWMouseOperator(const CKWMouseOperator& other);

    using osgGA::GUIEventHandler::handle;

    // The order of these virtual functions is part of the exported interface: host code calls
    // them through the virtual table it was compiled against.

    /// The operator's name for the host; "<Operator>" unless overridden.
    virtual const char* GetName();
    /// Left button pressed; the result is not used.
    virtual int OnLButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Left button released; the result is not used.
    virtual int OnLButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Mouse moved with no button held; non-zero consumes the event.
    virtual int OnMouseMove(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Left double click; the result is not used.
    virtual int OnLButtonDblClk(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Middle button pressed; the result is not used.
    virtual int OnMButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Middle button released; the result is not used.
    virtual int OnMButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Middle double click; the result is not used.
    virtual int OnMButtonDblClk(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Right button pressed; the result is not used.
    virtual int OnRButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Right button released; the result is not used.
    virtual int OnRButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Right double click; the result is not used.
    virtual int OnRButtonDblClk(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Mouse moved with any buttons held; non-zero consumes the event.
    virtual int OnMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Wheel turned in any direction; non-zero consumes the event.
    virtual int OnMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Key pressed; non-zero consumes the event.
    virtual int OnKeyDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Key released; non-zero consumes the event.
    virtual int OnKeyUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);

protected:
    /// Reference counted: released with the last osg::ref_ptr, never deleted directly.
    virtual ~CKWMouseOperator();

    /// Calls the handler for the event's kind and button; false for an event already handled.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
};

} // namespace Grafel
