// Zooming to a dragged box and focusing the camera on what the box selects.

#include "interaction/OpCameraZoomBox.h"

#include <algorithm>
#include <cmath>

#include <osg/ref_ptr>

#include "view/camera/KWTrackballManipulator.h"
#include "KWV3D_Viewer.h"
#include "view/toolkit/VectorFunctions.h"
#include "interaction/ViewerSelector.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

namespace
{
// The eye stands this many box sizes back from the focused point.
const float FOCUS_DISTANCE = 2.5f;
} // namespace

OpCameraZoomBox::OpCameraZoomBox(osgViewer::Viewer* viewer) : OpConstructRectangle(viewer)
{
}

// Leaves the base without viewer and group, so ZoomToBox and FocusOnBoxSelection return at their
// viewer checks.
OpCameraZoomBox::OpCameraZoomBox() = default;

OpCameraZoomBox::~OpCameraZoomBox() = default;

// Lets the base finish the drag first, because that step turns the corners from normalised
// coordinates into the window pixels ZoomToBox reads.
int OpCameraZoomBox::OnLButtonUp(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    // The start and end points of the last box stay stored, so without this check a release with
    // no drag under way would zoom to that box again.
    if (!_dragging)
        return 0;
    OpConstructRectangle::OnLButtonUp(ea, aa);
    if (_endPoint.x() != _startPoint.x() || _endPoint.y() != _startPoint.y())
        ZoomToBox();
    return 0;
}

void OpCameraZoomBox::ZoomToBox()
{
    KWV3D_Viewer* viewer = dynamic_cast<KWV3D_Viewer*>(_viewer);
    osg::Camera* camera = viewer ? viewer->getCamera() : nullptr;
    osg::GraphicsContext* context = camera ? camera->getGraphicsContext() : nullptr;
    const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr;
    // The width and height divide the box size below, so both must be positive.
    if (!traits || traits->width <= 0 || traits->height <= 0)
        return;

    osg::Vec3f eye, centre, up;
    viewer->getViewMatrixAsLookAt(eye, centre, up, 1.0f);
    const float distance = (eye - centre).length();
    double zNear = 0.0, zFar = 0.0;
    // Equal planes would make the depth below a division by zero.
    if (!viewer->getNearAndFarPlaneDistance(zNear, zFar) || zFar == zNear)
        return;
    const float depth = static_cast<float>(distance / (zFar - zNear));

    const osg::Vec3f boxCentre((_firstCorner.x() + _secondCorner.x()) / 2.0f,
                               (_firstCorner.y() + _secondCorner.y()) / 2.0f, depth);
    osg::Vec3f world;
    viewer->projectWindowIntoObject(boxCentre, world);

    osg::ref_ptr<osgGA::KeySwitchMatrixManipulator> manipulators;
    // The lock holds a reference while the manipulator is used; if the switch is unset or already
    // deleted, only the scaling below takes place.
    if (_manipulatorSwitch.lock(manipulators))
    {
        if (auto* trackball = dynamic_cast<CKWTrackballManipulator*>(manipulators->getCurrentMatrixManipulator()))
            trackball->setCenter(osg::Vec3d(world));
    }

    // The larger of the two ratios is taken so that the whole box stays visible. A box of 200 x
    // 100 pixels in an 800 x 600 window gives 0.25 and about 0.17, so the scale is 0.25.
    const float scale = std::max(std::fabs(_secondCorner.x() - _firstCorner.x()) / static_cast<float>(traits->width),
                                 std::fabs(_secondCorner.y() - _firstCorner.y()) / static_cast<float>(traits->height));
    viewer->ScaleProjectWindow(scale);
}

void OpCameraZoomBox::FocusOnBoxSelection()
{
    KWV3D_Viewer* viewer = dynamic_cast<KWV3D_Viewer*>(_viewer);
    if (!viewer)
        return;
    // The drag may run in any direction, so the corners are sorted into minimum and maximum; the
    // casts drop fractions of a pixel. The corners must be in window pixels here, as a completed
    // release leaves them.
    const int xMin = static_cast<int>(std::min(_firstCorner.x(), _secondCorner.x()));
    const int xMax = static_cast<int>(std::max(_firstCorner.x(), _secondCorner.x()));
    const int yMin = static_cast<int>(std::min(_firstCorner.y(), _secondCorner.y()));
    const int yMax = static_cast<int>(std::max(_firstCorner.y(), _secondCorner.y()));

    osg::ref_ptr<ViewerSelector> selector = new ViewerSelector;
    selector->SelectInRect(viewer->getCamera(), xMin, yMin, xMax, yMax);
    // With nothing picked, the camera and the stored corners stay as they were.
    if (!selector->IsPointPicked())
        return;

    osg::Vec3f eye, centre, up;
    viewer->getViewMatrixAsLookAt(eye, centre, up, 1.0f);
    // Points from the old centre back to the eye and is taken before centre is replaced below, so
    // the camera keeps its viewing direction.
    osg::Vec3f direction = eye - centre;
    direction.normalize();

    // The box size in eye space, where it does not depend on the projection's scale.
    osg::Vec3f first = _firstCorner, second = _secondCorner;
    ConvertPointBetweenFrames(viewer, "local window", _firstCorner, "viewpoint", first);
    ConvertPointBetweenFrames(viewer, "local window", _secondCorner, "viewpoint", second);
    // From here on the stored corners are viewpoint coordinates, no longer window pixels.
    _firstCorner = first;
    _secondCorner = second;
    const float size = (second - first).length();

    centre = selector->GetPickedPoint();
    // A box size of 10 puts the eye 25 units from the picked point.
    eye = centre + direction * (FOCUS_DISTANCE * size);

    osg::ref_ptr<osgGA::KeySwitchMatrixManipulator> manipulators;
    if (_manipulatorSwitch.lock(manipulators))
    {
        // The false turns off the automatic home position, which would otherwise be recomputed on
        // going home and replace this one.
        manipulators->setHomePosition(osg::Vec3d(eye), osg::Vec3d(centre), osg::Vec3d(up), false);
        viewer->home();
    }
}

} // namespace Grafel
