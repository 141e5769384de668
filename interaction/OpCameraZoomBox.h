#pragma once
// Grafel::OpCameraZoomBox: the rectangle operator that, on release, zooms the camera so that the
// dragged box fills the window, and offers a box selection that points the camera's home at an
// object found in the box.
//
// Held like its base through the viewer's handler list; nothing in the library installs it. The
// key-switch manipulator it moves the trackball and the home position of is the installer's,
// given with SetManipulatorSwitch and only watched here.

#include <osg/observer_ptr>
#include <osgGA/KeySwitchMatrixManipulator>

#include "interaction/OpConstructRectangle.h"

namespace Grafel
{

class OpCameraZoomBox : public OpConstructRectangle
{
public:
    explicit OpCameraZoomBox(osgViewer::Viewer* viewer);
    OpCameraZoomBox();

    virtual const char* GetName() override { return "OpCameraZoomBox"; }
    /// Ends the drag and, for a box of non-zero size, zooms to it; 0.
    virtual int OnLButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// The view's key switch, whose trackball centre and home position the operator moves; may
    /// be null, then only the projection is scaled.
    void SetManipulatorSwitch(osgGA::KeySwitchMatrixManipulator* manipulator) { _manipulatorSwitch = manipulator; }
    osgGA::KeySwitchMatrixManipulator* GetManipulatorSwitch() const { return _manipulatorSwitch.get(); }

    /// Centres the trackball on the world point under the box's centre and scales the projection
    /// so that the box (corners in pixels) fills the window.
    void ZoomToBox();
    /// Picks in the box and, when a point was found, sends the camera home to look at it from a
    /// distance proportional to the box size.
    void FocusOnBoxSelection();

protected:
    virtual ~OpCameraZoomBox();

    osg::observer_ptr<osgGA::KeySwitchMatrixManipulator> _manipulatorSwitch;
};

} // namespace Grafel
