#pragma once
// Grafel::OBaseOperator: the base of the library's own operators (polygon drawing, markup mouse,
// z-value pick, rectangle and zoom box).
//
// An event handler that knows the view's viewer and carries what the operators share: a drag
// flag, start and end points in window pixels, the host window and message number given on
// activation, the view's selection list and the message record for posting the mouse position.
// Its own handle dispatches nothing; each operator brings its own. Reference counted: the
// viewer's handler list holds an installed operator, the view's internal object may hold one more
// reference. The viewer, the selection list and the host window are borrowed, never owned.

#include <osg/Vec3f>
#include <osgGA/GUIEventHandler>
#include <osgViewer/Viewer>

#include "interaction/OperatorMessage.h"

class SelectionManager;

namespace Grafel
{

class OBaseOperator : public osgGA::GUIEventHandler
{
public:
    explicit OBaseOperator(osgViewer::Viewer* viewer);
    OBaseOperator();

    using osgGA::GUIEventHandler::handle;
    /// Dispatches nothing and returns false; every operator overrides it.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// The operator's name; "<Operator>" here.
    virtual const char* GetName();
    /// The handlers do nothing and return 0 here; which events reach them is each operator's own.
    virtual int OnLButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnLButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnLButtonDblClk(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnMButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnMButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnRButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnRButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnKeyDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnKeyUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    virtual int OnMouseMove(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Whether a drag is in progress.
    virtual bool IsDragging() { return _dragging; }
    /// Stores the window-message number; nothing in the library reads it.
    virtual void SetMessageId(int id) { _messageId = id; }
    /// Always -1.
    virtual int GetOperatorCode() { return -1; }

    /// Sets the drag flag.
    void SetDragging(bool dragging) { _dragging = dragging; }
    /// Window point (x, y, 0) where the drag began.
    osg::Vec3f GetStartPoint() const { return _startPoint; }
    void SetStartPoint(const osg::Vec3f& point) { _startPoint = point; }
    /// Window point (x, y, 0) where the drag is now or ended.
    osg::Vec3f GetEndPoint() const { return _endPoint; }
    void SetEndPoint(const osg::Vec3f& point) { _endPoint = point; }
    /// The host's window (an X11 Window id); nothing in the library reads it.
    void SetHostWindow(void* window) { _hostWindow = window; }
    void* GetHostWindow() const { return _hostWindow; }
    /// The view's selection list; no operator of the library reads it.
    void SetSelectionManager(SelectionManager* selection) { _selectionManager = selection; }
    SelectionManager* GetSelectionManager() const { return _selectionManager; }
    int GetMessageId() const { return _messageId; }
    /// The record that PostMouseMessage posts.
    const OperatorMessage* GetMessage() const { return _message; }
    osgViewer::Viewer* GetViewer() const { return _viewer; }

    /// Writes the event's position into the record (y from the top edge) and posts the record's
    /// address to the window; the result of PostMessageW.
    bool PostMouseMessage(void* window, int message, const osgGA::GUIEventAdapter& ea);

protected:
    virtual ~OBaseOperator();

    /// view · projection · window of the viewer's camera, which carries world points to window
    /// pixels (row vectors, homogeneous divide). False without a viewer, camera or viewport.
    bool ComputeVPW(osg::Matrixd& vpw) const;

    int _messageId = 0;
    bool _dragging = false;
    osg::Vec3f _startPoint;
    osg::Vec3f _endPoint;
    void* _hostWindow = nullptr;
    OperatorMessage* _message;
    osgViewer::Viewer* _viewer;
    SelectionManager* _selectionManager = nullptr;

private:
    OBaseOperator(const OBaseOperator&) = delete;
    OBaseOperator& operator=(const OBaseOperator&) = delete;
};

} // namespace Grafel
