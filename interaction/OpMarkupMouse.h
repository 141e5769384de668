#pragma once
// Grafel::OpMarkupMouse: keeps the last mouse position in the host's window coordinates and draws
// the arrow cursor that the host places with the view's ShowMouse.
//
// One per view, created by the view's set-up and held by the viewer's handler list for the
// view's whole life; the view keeps a plain pointer for ShowMouse and GetMousePos. The cursor
// subgraph (the switch "MarkupMouse" under "2DModelLayer") belongs to that layer; the operator
// only watches it and leaves it there when it goes. The arrow disappears at the next mouse move.

#include <osg/MatrixTransform>
#include <osg/Switch>
#include <osg/Vec2i>
#include <osg/observer_ptr>

#include "interaction/OBaseOperator.h"

namespace Grafel
{

class OpMarkupMouse : public OBaseOperator
{
public:
    /// Builds the cursor under "2DModelLayer" (found, or created under the scene root).
    explicit OpMarkupMouse(osgViewer::Viewer* viewer);
    /// No viewer and no cursor; the position is still kept.
    OpMarkupMouse();

    using OBaseOperator::handle;
    /// Stores the position of every move and drag and hides the arrow on a move; always false.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    virtual const char* GetName() override { return "OpMarkupMouse"; }
    /// Hides the arrow; 0.
    virtual int OnMouseMove(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// Shows the arrow with its tip at the host window point (origin at the top left).
    void ShowMouse(int x, int y);
    /// The stored position: x in window pixels, y counted down from the top edge.
    osg::Vec2i* GetMousePosRef() { return &_mousePos; }

    osg::Switch* GetCursorSwitch() const { return _cursorSwitch.get(); }
    osg::MatrixTransform* GetCursorTransform() const { return _cursorTransform.get(); }

protected:
    virtual ~OpMarkupMouse();

    /// The switch holding the transform holding the arrow's outline and fill.
    osg::Switch* BuildCursor();

    osg::observer_ptr<osg::Switch> _cursorSwitch;
    osg::observer_ptr<osg::MatrixTransform> _cursorTransform;
    osg::Vec2i _mousePos{0, 0};
};

} // namespace Grafel
