// The host operators' dispatch from OpenSceneGraph's event kinds to the named handlers.

#include "KWMouseOperator.h"

#include <osg/CopyOp>

namespace Grafel
{

using osgGA::GUIEventAdapter;

CKWMouseOperator::CKWMouseOperator() = default;

// The virtual bases osg::Object and osg::Callback are built by the most derived class, so they are
// named here; left out, they would be default-constructed and lose what the other object carries.
// The shallow copy shares referenced objects instead of duplicating them.
CKWMouseOperator::CKWMouseOperator(const CKWMouseOperator& other)
    : osg::Object(other, osg::CopyOp::SHALLOW_COPY), osg::Callback(other, osg::CopyOp::SHALLOW_COPY),
      osgGA::GUIEventHandler(other, osg::CopyOp::SHALLOW_COPY)
{
}

CKWMouseOperator::~CKWMouseOperator() = default;

// Returns a string literal, which the caller must not free.
const char* CKWMouseOperator::GetName()
{
    return "<Operator>";
}

// Runs at most one handler per event. A true result tells OpenSceneGraph that the event is
// consumed.
bool CKWMouseOperator::handle(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    // An event that an earlier handler has consumed reaches none of the named handlers.
    if (ea.getHandled())
        return false;

    const int button = ea.getButton();
    switch (ea.getEventType())
    {
    // Button events are only watched, never consumed, so the camera manipulator still sees them.
    case GUIEventAdapter::PUSH:
        // The handler's own return value is dropped for button events, so returning 1 from
        // OnLButtonDown changes nothing. Any other button falls through without a call.
        if (button == GUIEventAdapter::LEFT_MOUSE_BUTTON)
            OnLButtonDown(ea, aa);
        else if (button == GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
            OnMButtonDown(ea, aa);
        else if (button == GUIEventAdapter::RIGHT_MOUSE_BUTTON)
            OnRButtonDown(ea, aa);
        return false;
    case GUIEventAdapter::RELEASE:
        if (button == GUIEventAdapter::LEFT_MOUSE_BUTTON)
            OnLButtonUp(ea, aa);
        else if (button == GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
            OnMButtonUp(ea, aa);
        else if (button == GUIEventAdapter::RIGHT_MOUSE_BUTTON)
            OnRButtonUp(ea, aa);
        return false;
    // A double click is an event kind of its own: this event calls the DblClk handler and not the
    // matching Down handler.
    case GUIEventAdapter::DOUBLECLICK:
        if (button == GUIEventAdapter::LEFT_MOUSE_BUTTON)
            OnLButtonDblClk(ea, aa);
        else if (button == GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
            OnMButtonDblClk(ea, aa);
        else if (button == GUIEventAdapter::RIGHT_MOUSE_BUTTON)
            OnRButtonDblClk(ea, aa);
        return false;
    // From here on the handler decides: any nonzero result, negative ones included, consumes the
    // event, and 0 passes it on.
    case GUIEventAdapter::DRAG:
        return OnMouseDrag(ea, aa) != 0;
    case GUIEventAdapter::MOVE:
        return OnMouseMove(ea, aa) != 0;
    case GUIEventAdapter::KEYDOWN:
        return OnKeyDown(ea, aa) != 0;
    case GUIEventAdapter::KEYUP:
        return OnKeyUp(ea, aa) != 0;
    case GUIEventAdapter::SCROLL:
        return OnMouseWheel(ea, aa) != 0;
    // Other kinds, such as the FRAME and RESIZE events, are passed on untouched.
    default:
        return false;
    }
}

// These defaults do nothing. For the button handlers the 0 is ignored by handle.
int CKWMouseOperator::OnLButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnLButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnLButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnMButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnMButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnMButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnRButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnRButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnRButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
// For drag, move, wheel and key events the 0 matters: it leaves the event to the handlers that
// follow.
int CKWMouseOperator::OnMouseDrag(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnMouseWheel(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnKeyDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int CKWMouseOperator::OnKeyUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }

} // namespace Grafel
