// Camera and projection commands. The camera is never moved by writing its view matrix: each
// command sets the key switch's home position and sends the viewer home, so the trackball adopts
// the new place and the user pans and zooms on from there. The projection is written on the main
// camera directly. Before InitOSG there is no viewer and every command does nothing.

#include "view/KWGrafelInternal.h"

#include <cmath>

#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"
#include "view/camera/StandardViews.h"
#include "view/toolkit/VectorFunctions.h"
#include "view/toolkit/WindowTraits.h"

namespace
{

/// The field of view every perspective set here gets, in degrees.
const double PERSPECTIVE_FOVY = 30.0;

struct StandardView
{
    KWViewType type;
    osg::Vec3f eyeSide;
    float radii;
    osg::Vec3f up;
};

const StandardView STANDARD_VIEWS[] = {
    {VIEW_FROM_MINUS_X, osg::Vec3f(-1, 0, 0), 4.0f, osg::Vec3f(0, 0, 1)},
    {VIEW_FROM_PLUS_X, osg::Vec3f(1, 0, 0), 4.0f, osg::Vec3f(0, 0, 1)},
    {VIEW_FROM_PLUS_Z, osg::Vec3f(0, 0, 1), 1.0f, osg::Vec3f(0, 1, 0)},
    {VIEW_FROM_MINUS_Z, osg::Vec3f(0, 0, -1), 4.0f, osg::Vec3f(0, 1, 0)},
    {VIEW_FROM_MINUS_Y, osg::Vec3f(0, -1, 0), 4.0f, osg::Vec3f(0, 0, 1)},
    {VIEW_FROM_PLUS_Y, osg::Vec3f(0, 1, 0), 4.0f, osg::Vec3f(0, 0, 1)},
};

const StandardView* FindStandardView(KWViewType type)
{
    for (const StandardView& view : STANDARD_VIEWS)
        if (view.type == type)
            return &view;
    return nullptr;
}

/// The window size from the main camera's context traits; false without a context or with an
/// empty window, whose scale would divide by zero.
bool GetDrawableWindowSize(const Grafel::KWV3D_Viewer* viewer, int& width, int& height)
{
    return Grafel::GetViewerWindowSize(viewer, width, height) && width > 0 && height > 0;
}

/// Gives the main camera a projection of the wanted kind (1 perspective, 2 orthographic, as
/// GetProjectionKind counts) from the extents and planes of the other kind; false when it already
/// has that kind, and nothing needs drawing again.
bool SwitchProjectionKind(osg::Camera* camera, int wanted)
{
    double left, right, bottom, top, zNear, zFar;
    const int kind = Grafel::GetProjectionKind(camera, left, right, bottom, top, zNear, zFar);
    if (kind == wanted)
        return false;
    // The near-plane extents of the frustum: small until a refit or standard view widens them.
    if (kind == 1)
        camera->setProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar);
    else if (kind == 2)
        camera->setProjectionMatrixAsPerspective(PERSPECTIVE_FOVY, (right - left) / (top - bottom), zNear, zFar);
    return true;
}

/// The centre and radius the camera fits to; an empty scene is the origin with radius 1.
void SceneBound(const osg::Node* root, osg::Vec3f& center, float& radius)
{
    center.set(0.0f, 0.0f, 0.0f);
    radius = 1.0f;
    if (!root)
        return;
    // An empty scene's sphere is invalid, radius -1 about the origin, so it counts as radius 1.
    const osg::BoundingSphere& bound = root->getBound();
    center = bound.center();
    radius = std::fabs(bound.radius());
    // A scene of one point has radius 0: the eye would sit on the centre and the projection
    // collapse to nothing.
    if (radius == 0.0f)
        radius = 1.0f;
}

/// A standard view fitted to the scene: the eye on the table's side, refit, home.
void PlaceStandardView(CKWGrafelInternal& view, KWViewType type)
{
    Grafel::KWV3D_Viewer* viewer = view.GetViewer();
    CKWManipulator* keySwitch = view.GetKeySwitch();
    const StandardView* standard = FindStandardView(type);
    if (!viewer || !keySwitch || !standard)
        return;
    osg::Vec3f center;
    float radius = 1.0f;
    SceneBound(view.GetSceneRoot(), center, radius);
    const osg::Vec3f eye = center + standard->eyeSide * (standard->radii * radius);
    keySwitch->setHomePosition(eye, center, standard->up, false);
    view.RefitProjection();
    viewer->home();
    viewer->requestContinuousUpdate(true);
}

} // namespace

bool GetStandardViewDirection(KWViewType type, osg::Vec3f& direction, osg::Vec3f& up)
{
    const StandardView* view = FindStandardView(type);
    if (!view)
        return false;
    direction = view->eyeSide;
    up = view->up;
    return true;
}

float GetStandardViewDistance(KWViewType type)
{
    const StandardView* view = FindStandardView(type);
    return view ? view->radii : 0.0f;
}

void CKWGrafelInternal::GetSceneBound(osg::Vec3f& center, float& radius) const
{
    SceneBound(_sceneRoot.get(), center, radius);
}

void CKWGrafelInternal::SetHomeAndGo(const osg::Vec3f& eye, const osg::Vec3f& center, const osg::Vec3f& up)
{
    if (!_keySwitch.valid() || !_viewer.valid())
        return;
    _keySwitch->setHomePosition(eye, center, up, false);
    _viewer->home();
}

void CKWGrafelInternal::SetViewFromMinusX() { PlaceStandardView(*this, VIEW_FROM_MINUS_X); }
void CKWGrafelInternal::SetViewFromPlusX() { PlaceStandardView(*this, VIEW_FROM_PLUS_X); }
void CKWGrafelInternal::SetViewFromPlusZ() { PlaceStandardView(*this, VIEW_FROM_PLUS_Z); }
void CKWGrafelInternal::SetViewFromMinusZ() { PlaceStandardView(*this, VIEW_FROM_MINUS_Z); }
void CKWGrafelInternal::SetViewFromMinusY() { PlaceStandardView(*this, VIEW_FROM_MINUS_Y); }
void CKWGrafelInternal::SetViewFromPlusY() { PlaceStandardView(*this, VIEW_FROM_PLUS_Y); }

void CKWGrafelInternal::RefitProjection()
{
    if (!_viewer.valid())
        return;
    osg::Camera* camera = _viewer->getCamera();
    double left, right, bottom, top, zNear, zFar;
    const int kind = Grafel::GetProjectionKind(camera, left, right, bottom, top, zNear, zFar);
    if (kind == 2)
    {
        // The aspect of the previous extents, not of the window; the window shows one radius.
        osg::Vec3f center;
        float radius = 1.0f;
        GetSceneBound(center, radius);
        const double aspect = (right - left) / (top - bottom);
        const double half = 0.5 * std::fabs(radius);
        camera->setProjectionMatrixAsOrtho(-half * aspect, half * aspect, -half, half, zNear, zFar);
    }
    else if (kind == 1)
    {
        double fovy, aspect;
        if (camera->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar))
            camera->setProjectionMatrixAsPerspective(PERSPECTIVE_FOVY, aspect, zNear, zFar);
    }
    RequestRedraw();
}

void CKWGrafelInternal::ZoomView()
{
    if (!_viewer.valid() || !_keySwitch.valid() || !_sceneRoot.valid())
        return;
    osg::Vec3f eye, center, up;
    _viewer->getViewMatrixAsLookAt(eye, center, up, 1.0f);
    osg::Vec3f side = eye - center;
    side.normalize();
    _sceneRoot->dirtyBound();
    osg::Vec3f sceneCenter;
    float radius = 1.0f;
    GetSceneBound(sceneCenter, radius);
    _keySwitch->setHomePosition(sceneCenter + side * radius, sceneCenter, up, false);
    RefitProjection();
    _viewer->home();
}

void CKWGrafelInternal::SetProjViewNoZoom()
{
    SetProjViewNoZoom(osg::Vec3f(0.0f, 0.0f, -1.0f), osg::Vec3f(0.0f, 1.0f, 0.0f));
}

void CKWGrafelInternal::SetProjViewNoZoom(const osg::Vec3f& direction, const osg::Vec3f& up)
{
    if (!_viewer.valid() || !_keySwitch.valid() || !_trackball.valid())
        return;
    // Looking at the trackball's distance puts the centre on the point it orbits.
    const float distance = static_cast<float>(_trackball->getDistance());
    osg::Vec3f eye, center, currentUp;
    _viewer->getViewMatrixAsLookAt(eye, center, currentUp, distance);
    SetHomeAndGo(center + direction * distance, center, up);
    _viewer->requestContinuousUpdate(true);
}

void CKWGrafelInternal::SetViewPos(double x, double y, double scale)
{
    int width = 0, height = 0;
    if (!_viewer.valid() || !_keySwitch.valid() || !GetDrawableWindowSize(_viewer.get(), width, height))
        return;
    // World y grows up the window, so y is the world y of the window's top edge.
    const double halfWidth = width * scale / 2.0;
    const double halfHeight = height * scale / 2.0;
    const osg::Vec3f center(x + halfWidth, y - halfHeight, 0.0);
    _keySwitch->setHomePosition(center + osg::Vec3f(0.0f, 0.0f, 100.0f), center, osg::Vec3f(0.0f, 1.0f, 0.0f), false);

    osg::Camera* camera = _viewer->getCamera();
    double left, right, bottom, top, zNear, zFar;
    if (Grafel::GetProjectionKind(camera, left, right, bottom, top, zNear, zFar) == 2)
        camera->setProjectionMatrixAsOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar);
    _viewer->home();
}

void CKWGrafelInternal::GetViewPos(Point2D& corner, double& scale)
{
    int width = 0, height = 0;
    if (!_viewer.valid() || !GetDrawableWindowSize(_viewer.get(), width, height))
        return;
    const osg::Vec3f topLeft = osg::Vec3f(0.0f, static_cast<float>(height), 0.0f) * _viewer->computeMVPWInverse();
    corner.set(topLeft.x(), topLeft.y());

    // A scale in world units per pixel is only defined for an orthographic projection.
    double left, right, bottom, top, zNear, zFar;
    if (Grafel::GetProjectionKind(_viewer->getCamera(), left, right, bottom, top, zNear, zFar) == 2)
        scale = width > height ? (right - left) / width : (top - bottom) / height;
}

void CKWGrafelInternal::StartOrthoProjection()
{
    if (_viewer.valid() && SwitchProjectionKind(_viewer->getCamera(), 2))
        RequestRedraw();
}

void CKWGrafelInternal::StartPerspectProjection()
{
    if (_viewer.valid() && SwitchProjectionKind(_viewer->getCamera(), 1))
        RequestRedraw();
}

void CKWGrafelInternal::GetCameraLookAt(Point3D& eye, Point3D& center, Point3D& up) const
{
    if (!_viewer.valid())
        return;
    osg::Vec3f e, c, u;
    _viewer->getViewMatrixAsLookAt(e, c, u, 1.0f);
    eye = Grafel::ToPoint3D(e);
    center = Grafel::ToPoint3D(c);
    up = Grafel::ToPoint3D(u);
    up.Normalize();
}

void CKWGrafelInternal::SetCameraLookAt(Point3D direction, Point3D up)
{
    if (!_viewer.valid() || !_keySwitch.valid())
        return;
    osg::Vec3f center;
    float radius = 1.0f;
    GetSceneBound(center, radius);
    // The direction points from the centre to the eye, against the look direction.
    direction.Normalize();
    const osg::Vec3f eye = center + Grafel::ToVec3(direction) * (4.0f * radius);
    _keySwitch->setHomePosition(eye, center, Grafel::ToVec3(up), false);
    RefitProjection();
    _viewer->home();
    _viewer->requestContinuousUpdate(true);
}

void CKWGrafelInternal::SetCameraLookAt(const Point3D& eye, const Point3D& center, const Point3D& up)
{
    if (!_viewer.valid() || !_keySwitch.valid())
        return;
    SetHomeAndGo(Grafel::ToVec3(eye), Grafel::ToVec3(center), Grafel::ToVec3(up));
    _viewer->requestContinuousUpdate(true);
}

void CKWGrafelInternal::AlignCameraToAxes(const osg::Vec3f& axis, const osg::Vec3f& upCandidate)
{
    if (!_viewer.valid() || !_keySwitch.valid())
        return;
    osg::Vec3f eye, lookCenter, up;
    _viewer->getViewMatrixAsLookAt(eye, lookCenter, up, 1.0f);
    osg::Vec3f center;
    float radius = 1.0f;
    GetSceneBound(center, radius);
    const float distance = 4.0f * std::fabs(radius);
    osg::Vec3f unitAxis = axis;
    unitAxis.normalize();
    osg::Vec3f candidate = upCandidate;
    candidate.normalize();

    // The eye stays on the side of the scene it is on.
    const osg::Vec3f newEye =
        (lookCenter - eye) * unitAxis < 0.0f ? center + unitAxis * distance : center - unitAxis * distance;

    // Of the candidate and its perpendicular, the one nearer the current up, turned to agree.
    const osg::Vec3f other = candidate ^ unitAxis;
    const float candidateDot = candidate * up;
    const float otherDot = other * up;
    const bool takeCandidate = std::fabs(candidateDot) > std::fabs(otherDot);
    osg::Vec3f newUp = takeCandidate ? candidate : other;
    if ((takeCandidate ? candidateDot : otherDot) < 0.0f)
        newUp = -newUp;

    _keySwitch->setHomePosition(newEye, center, newUp, false);
    RefitProjection();
    _viewer->home();
    _viewer->requestContinuousUpdate(true);
    _keySwitch->setMode(1);
}

void CKWGrafelInternal::SetCameraLookAtPoint(const osg::Vec3f& center, const osg::Vec3f& direction,
                                             const osg::Vec3f& up)
{
    if (!_viewer.valid() || !_keySwitch.valid())
        return;
    osg::Vec3f sceneCenter;
    float radius = 1.0f;
    GetSceneBound(sceneCenter, radius);
    osg::Vec3f unitDirection = direction;
    unitDirection.normalize();
    osg::Vec3f unitUp = up;
    unitUp.normalize();
    _keySwitch->setHomePosition(center + unitDirection * (4.0f * std::fabs(radius)), center, unitUp, false);
    RefitProjection();
    _viewer->home();
    _viewer->requestContinuousUpdate(true);
    _keySwitch->setMode(1);
}
