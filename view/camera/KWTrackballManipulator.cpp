// The trackball's event handling: pan with space and the left button, zoom about the cursor,
// and the fixed home position.

#include "view/camera/KWTrackballManipulator.h"

#include <osg/Notify>
#include <osgViewer/Viewer>

#include "view/toolkit/VectorFunctions.h"

namespace
{
/// The relative change of a middle-button click: a tenfold zoom in.
const float CLICK_ZOOM = -0.9f;
} // namespace

CKWTrackballManipulator::CKWTrackballManipulator(int flags) : inherited(flags), _spaceHeld(false) {}

// osg::Object and osg::Callback are virtual bases, so this most derived class has to construct
// them itself. The observed camera is not carried over; the copy has none until its own first
// frame or wheel event.
CKWTrackballManipulator::CKWTrackballManipulator(const CKWTrackballManipulator& other, const osg::CopyOp& copyOp)
    : osg::Object(other, copyOp), osg::Callback(other, copyOp), inherited(other, copyOp), _spaceHeld(false)
{
}

CKWTrackballManipulator::~CKWTrackballManipulator() = default;

void CKWTrackballManipulator::computeHomePosition(const osg::Camera* camera, bool useBoundingBox)
{
    osg::notify(osg::INFO) << " CameraManipulator::computeHomePosition(" << camera << ", " << (useBoundingBox ? 1 : 0)
                           << ")" << std::endl;
    // Without an attached scene the home position stays as it was.
    if (!getNode())
        return;
    // The eye stands 20 units from the centre. The final false also switches automatic home
    // computation off, so a later home request reuses this position instead of computing one.
    setHomePosition(osg::Vec3d(0.0, -20.0, 0.0), osg::Vec3d(0.0, 0.0, 0.0), osg::Vec3d(0.0, 0.0, 1.0), false);
}

void CKWTrackballManipulator::cacheCamera(osgGA::GUIActionAdapter& us)
{
    // An adapter that is not a viewer leaves the previously cached camera in place.
    if (osgViewer::Viewer* viewer = dynamic_cast<osgViewer::Viewer*>(&us))
        _camera = viewer->getCamera();
}

bool CKWTrackballManipulator::handleFrame(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    // Refreshed before the base runs, because a thrown pan replayed during the frame reads _camera
    // through performMovement and panByMouse.
    cacheCamera(us);
    return inherited::handleFrame(ea, us);
}

bool CKWTrackballManipulator::handleMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    return inherited::handleMouseDrag(ea, us);
}

bool CKWTrackballManipulator::handleMouseRelease(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    if (ea.getButton() != osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON)
        return inherited::handleMouseRelease(ea, us);
    // This uses the camera cached by an earlier frame or wheel event. With CLICK_ZOOM at -0.9 an
    // orthographic half height of 10 becomes 10 * (1 - 0.9) = 1. The release never reaches the
    // base, so it cannot start a throw.
    zoomAt(ea.getX(), ea.getY(), CLICK_ZOOM);
    us.requestRedraw();
    us.requestContinuousUpdate(isAnimating() || _thrown);
    return true;
}

bool CKWTrackballManipulator::handleKeyDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    // The base sends the camera home on space; here space is the pan modifier instead.
    if (ea.getKey() == osgGA::GUIEventAdapter::KEY_Space)
    {
        // Key repeat while the bar is down just sets the flag again.
        _spaceHeld = true;
        return true;
    }
    return inherited::handleKeyDown(ea, us);
}

bool CKWTrackballManipulator::handleKeyUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    if (ea.getKey() == osgGA::GUIEventAdapter::KEY_Space)
    {
        _spaceHeld = false;
        return true;
    }
    return inherited::handleKeyUp(ea, us);
}

bool CKWTrackballManipulator::handleMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    cacheCamera(us);
    switch (ea.getScrollingMotion())
    {
    case osgGA::GUIEventAdapter::SCROLL_UP:
        // The sign picks the direction: with a factor of 0.1, a step up scales the extent by 0.9
        // and a step down by 1.1. One of each therefore leaves 0.99 of the original extent, not
        // exactly 1.
        zoomAt(ea.getX(), ea.getY(), static_cast<float>(-_wheelZoomFactor));
        us.requestRedraw();
        us.requestContinuousUpdate(isAnimating() || _thrown);
        return true;
    case osgGA::GUIEventAdapter::SCROLL_DOWN:
        zoomAt(ea.getX(), ea.getY(), static_cast<float>(_wheelZoomFactor));
        us.requestRedraw();
        us.requestContinuousUpdate(false);
        return true;
    default:
        return false;
    }
}

bool CKWTrackballManipulator::performMovement()
{
    // _ga_t0 is the latest event and _ga_t1 the one before it; a movement needs both.
    if (!_ga_t0.valid() || !_ga_t1.valid())
        return false;
    double dt = _ga_t0->getTime() - _ga_t1->getTime();
    if (dt < 0.0)
        dt = 0.0;
    const float dx = _ga_t0->getXnormalized() - _ga_t1->getXnormalized();
    const float dy = _ga_t0->getYnormalized() - _ga_t1->getYnormalized();
    if (dx == 0.0f && dy == 0.0f)
        return false;

    // The camera never turns under the mouse: only the space-held buttons do anything.
    const unsigned buttons = _ga_t1->getButtonMask();
    // The mask is compared for equality, so left together with another button does not pan. It
    // comes from the earlier event, the state in which the motion began.
    if (_spaceHeld && buttons == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON)
        return performMovementLeftMouseButton(dt, dx, dy);
    if (_spaceHeld && buttons == osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON)
        return performMovementRightMouseButton(dt, dx, dy);
    return false;
}

bool CKWTrackballManipulator::panByMouse(double dx, double dy)
{
    osg::ref_ptr<osg::Camera> camera;
    // lock fails once the observed camera has been deleted; on success the local ref_ptr keeps it
    // alive until this method returns.
    if (!_ga_t0.valid() || !_camera.lock(camera))
        return false;
    double left, right, bottom, top, zNear, zFar;
    const float width = _ga_t0->getWindowWidth();
    const float height = _ga_t0->getWindowHeight();
    // Without a projection of a known kind or a window size there is no scale to pan by.
    if (Grafel::GetProjectionKind(camera.get(), left, right, bottom, top, zNear, zFar) == 0 || width <= 0.0f)
        return false;
    // Normalised coordinates span 2 across the window, hence the 0.5 below. With right - left = 20
    // and a width of 800 the scale is 0.025; dx = 0.5 is 200 pixels and pans by -5.
    const float worldPerPixel = static_cast<float>(right - left) / width;
    // Against the mouse, so that the scene follows it.
    panModel(static_cast<float>(-dx) * width * 0.5f * worldPerPixel,
             static_cast<float>(-dy) * height * 0.5f * worldPerPixel, 0.0f);
    return true;
}

bool CKWTrackballManipulator::performMovementLeftMouseButton(const double, const double dx, const double dy)
{
    return panByMouse(dx, dy);
}

bool CKWTrackballManipulator::performMovementRightMouseButton(const double, const double, const double)
{
    // True reports the drag as a movement although the camera stays put.
    return true;
}

bool CKWTrackballManipulator::performMovementIdle(double, double, double)
{
    return true;
}

bool CKWTrackballManipulator::performMovementPan(double, double dx, double dy)
{
    return panByMouse(dx, dy);
}

void CKWTrackballManipulator::zoomAt(float x, float y, float factor)
{
    osg::ref_ptr<osg::Camera> camera;
    if (!_camera.lock(camera))
        return;
    double left, right, bottom, top, zNear, zFar;
    const int kind = Grafel::GetProjectionKind(camera.get(), left, right, bottom, top, zNear, zFar);
    if (kind == 1)
    {
        // For this kind the manipulator's distance is scaled by 1 + factor and the projection
        // matrix stays as it is.
        zoomModel(factor, true);
        return;
    }
    if (kind != 2)
        return;

    const double aspect = (right - left) / (top - bottom);
    // The factor must stay above -1, or the extent collapses or flips. For extents of ±20 by ±10
    // and a factor of -0.1, newTop is 9 and the new extents are ±18 by ±9.
    const double newTop = top * (1.0 + factor);
    camera->setProjectionMatrixAsOrtho(-newTop * aspect, newTop * aspect, -newTop, newTop, zNear, zFar);

    // Pan so that the world point under (x, y) stays under it; without a window size the zoom
    // stays about the view axis.
    const osg::GraphicsContext* context = camera->getGraphicsContext();
    const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr;
    if (!traits || traits->width <= 0 || traits->height <= 0)
        return;
    // The pan is worked out from the extents before the zoom. With w = 40, a window width of 800,
    // x = 600 and a factor of -0.1, ax is 30 and the pan is (40 - 60) * -0.1 * 0.5 = 1. The point
    // 10 units right of the centre is then 9 units right, which is where x = 600 falls in the new
    // extent.
    const float w = static_cast<float>(right - left);
    const float h = static_cast<float>(top - bottom);
    const float ax = x / traits->width * w;
    const float by = y / traits->height * h;
    panModel((w - 2.0f * ax) * factor * 0.5f, (h - 2.0f * by) * factor * 0.5f, 0.0f);
}

void CKWTrackballManipulator::rotateTrackball(const float px0, const float py0, const float px1, const float py1,
                                              const float)
{
    osg::Vec3d axis;
    float angle = 0.0f;
    // The new point goes first; swapping the two points would reverse the turn.
    trackball(axis, angle, px1, py1, px0, py0);
    _rotation = _rotation * osg::Quat(2.0 * angle, axis);
}

void CKWTrackballManipulator::rotateWithFixedVertical(const float dx, const float dy)
{
    // The rotated vector points from the centre to the eye, so its negative is the look direction.
    // At a distance of zero it vanishes, and rotateYawPitch falls back to the camera's up.
    const osg::Vec3f lineOfSight = -(_rotation * osg::Vec3d(0.0, 0.0, _distance));
    rotateYawPitch(_rotation, dx, dy, lineOfSight);
}

void CKWTrackballManipulator::rotateYawPitch(osg::Quat& rotation, const double yaw, const double,
                                             const osg::Vec3d& localUp)
{
    // A zero axis would make the quaternion an identity and lose the yaw, hence the fallback. The
    // axis need not be unit length, as osg::Quat normalises it.
    const osg::Vec3d axis = localUp.length2() == 0.0 ? rotation * osg::Vec3d(0.0, 1.0, 0.0) : localUp;
    rotation = rotation * osg::Quat(-yaw, axis);
}
