#include "KWV3D_Viewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <osg/Camera>
#include <osg/DisplaySettings>
#include <osg/GraphicsContext>
#include <osgDB/DatabasePager>
#include <osgViewer/Renderer>
#include <osgViewer/Scene>

namespace Grafel
{

KWV3D_Viewer::KWV3D_Viewer() = default;

// The virtual base is ours to build; it is built as the base viewer builds it for itself.
KWV3D_Viewer::KWV3D_Viewer(const KWV3D_Viewer& other)
    : osg::Object(true), osgViewer::Viewer(other, osg::CopyOp::SHALLOW_COPY)
{
}

KWV3D_Viewer::~KWV3D_Viewer() = default;

bool KWV3D_Viewer::checkNeedToDoFrame()
{
    if (_requestRedraw) return true;
    if (_requestContinousUpdate) return true;

    // Pager updates must reach the screen even when nothing else changed.
    osgDB::DatabasePager* pager = getDatabasePager();
    if (pager && pager->requiresUpdateSceneGraph()) return true;
    if (pager && pager->getRequestsInProgress()) return true;

    if (_camera.valid() && _camera->getUpdateCallback()) return true;

    // checkEvents also gathers the windows' pending events, and a handler run on them may have
    // asked for a redraw, so the two requests are looked at once more afterwards.
    if (checkEvents()) return true;
    if (_requestRedraw) return true;
    if (_requestContinousUpdate) return true;
    return false;
}

void KWV3D_Viewer::setUpThreading()
{
    // OpenSceneGraph's own set-up gives the realizing thread the viewer's processor affinity: CPU 0
    // with its default affinity configuration, and every CPU without it, as OpenThreads reads an
    // empty affinity. Either changes a host's thread, and every thread the host or the driver
    // starts from it later inherits the change. The rest of that set-up is done here as there.
    if (_threadingModel == AutomaticSelection)
        _threadingModel = suggestBestThreadingModel();

    Scenes scenes;
    getScenes(scenes);
    for (osgViewer::Scene* scene : scenes)
        if (osg::Node* data = scene->getSceneData())
            data->resizeGLObjectBuffers(osg::DisplaySettings::instance()->getMaxNumberOfGraphicsContexts());

    if (_threadingModel == SingleThreaded)
    {
        if (_threadsRunning)
            stopThreading();
    }
    else if (!_threadsRunning)
        startThreading();
}

void KWV3D_Viewer::setSceneData(osg::Node* node)
{
    osgViewer::Viewer::setSceneData(node);
    // The assignment asks each renderer to compile the scene before its next draw. That pass visits
    // every child of every switch, so a large layer that is hidden (the lattice's node points, by
    // default) would be compiled and uploaded at the first frame all the same. Without it the draw
    // compiles what it draws, when it first draws it, in whichever context it draws.
    std::vector<osg::Camera*> cameras{getCamera()};
    for (unsigned i = 0; i < getNumSlaves(); ++i)
        cameras.push_back(getSlave(i)._camera.get());
    for (osg::Camera* camera : cameras)
        if (auto* renderer = camera ? dynamic_cast<osgViewer::Renderer*>(camera->getRenderer()) : nullptr)
            renderer->setCompileOnNextDraw(false);
}

osg::Matrixd& KWV3D_Viewer::getProjectionMatrix() { return getCamera()->getProjectionMatrix(); }

const osg::Matrixd& KWV3D_Viewer::getProjectionMatrix() const { return getCamera()->getProjectionMatrix(); }

osg::Matrixd& KWV3D_Viewer::getViewMatrix() { return getCamera()->getViewMatrix(); }

const osg::Matrixd& KWV3D_Viewer::getViewMatrix() const { return getCamera()->getViewMatrix(); }

osg::Viewport* KWV3D_Viewer::getViewport() { return getCamera()->getViewport(); }

const osg::Viewport* KWV3D_Viewer::getViewport() const { return getCamera()->getViewport(); }

void KWV3D_Viewer::getViewMatrixAsLookAt(osg::Vec3f& eye, osg::Vec3f& center, osg::Vec3f& up,
                                         float lookDistance) const
{
    getViewMatrix().getLookAt(eye, center, up, lookDistance);
}

bool KWV3D_Viewer::getProjectionMatrixAsOrtho(double& left, double& right, double& bottom, double& top,
                                              double& zNear, double& zFar) const
{
    return getProjectionMatrix().getOrtho(left, right, bottom, top, zNear, zFar);
}

bool KWV3D_Viewer::getProjectionMatrixAsFrustum(double& left, double& right, double& bottom, double& top,
                                                double& zNear, double& zFar) const
{
    return getProjectionMatrix().getFrustum(left, right, bottom, top, zNear, zFar);
}

bool KWV3D_Viewer::getProjectionMatrixAsPerspective(double& fovy, double& aspectRatio, double& zNear,
                                                    double& zFar) const
{
    return getProjectionMatrix().getPerspective(fovy, aspectRatio, zNear, zFar);
}

osg::Matrixd KWV3D_Viewer::computeMVPW() const
{
    osg::Matrixd m = getViewMatrix() * getProjectionMatrix();
    if (const osg::Viewport* viewport = getViewport()) m.postMult(viewport->computeWindowMatrix());
    return m;
}

osg::Matrixd KWV3D_Viewer::computeMVPWInverse() const
{
    osg::Matrixd inverse;
    inverse.invert(computeMVPW());
    return inverse;
}

osg::Matrixd KWV3D_Viewer::computePW() const
{
    osg::Matrixd m = getProjectionMatrix();
    if (const osg::Viewport* viewport = getViewport()) m.postMult(viewport->computeWindowMatrix());
    return m;
}

bool KWV3D_Viewer::getNearAndFarPlaneDistance(double& zNear, double& zFar)
{
    double a, b, c, d, n, f;
    if (getProjectionMatrixAsPerspective(a, b, n, f) || getProjectionMatrixAsOrtho(a, b, c, d, n, f))
    {
        zNear = n;
        zFar = f;
        return true;
    }
    return false;
}

float KWV3D_Viewer::getProjectionAspectRatio()
{
    double fovy, aspect, zNear, zFar;
    if (getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar)) return static_cast<float>(aspect);

    double left, right, bottom, top;
    if (getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar))
        return static_cast<float>((right - left) / (top - bottom));

    return 1.5f;
}

osg::Vec3f KWV3D_Viewer::GetCameraNormal()
{
    osg::Vec3f eye, center, up;
    getViewMatrixAsLookAt(eye, center, up, 1.0f);
    osg::Vec3f normal = center - eye;
    normal.normalize();
    return normal;
}

void KWV3D_Viewer::GetViewRect(ViewRect& rect)
{
    const osg::Viewport* viewport = getViewport();
    if (!viewport) return;
    rect.x = static_cast<int>(viewport->x());
    rect.y = static_cast<int>(viewport->y());
    rect.width = static_cast<int>(viewport->width());
    rect.height = static_cast<int>(viewport->height());
}

osg::Vec3f KWV3D_Viewer::Point3DToVec3(const Point3D& p)
{
    return osg::Vec3f(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
}

Point3D KWV3D_Viewer::Vec3ToPoint3D(const osg::Vec3f& v) { return Point3D(v.x(), v.y(), v.z()); }

// ---- Window and world projections ------------------------------------------------------------

void KWV3D_Viewer::Convert(int x, int y, osg::Vec3f& world) const
{
    // In double: the flip of a far-off int row would overflow an int.
    const float flippedY = static_cast<float>(static_cast<double>(GetTraitsHeight()) - y);
    world = osg::Vec3f(static_cast<float>(x), flippedY, 0.0f) * computeMVPWInverse();
}

namespace
{
/// A window coordinate truncated toward zero. Points far off the window (or not finite, as a
/// degenerate camera gives) would not fit an int; they are held at a billion pixels, which still
/// reads as "far outside" and leaves room for the flip by the window height. NaN gives 0.
int TruncateWindowCoordinate(float value)
{
    const float limit = 1.0e9f;
    if (!(value == value))
        return 0;
    return static_cast<int>(std::max(-limit, std::min(limit, value)));
}
} // namespace

void KWV3D_Viewer::projecObjectIntoWindowXY(osg::Vec3f world, int& x, int& y)
{
    const osg::Vec3f window = world * computeMVPW();
    x = TruncateWindowCoordinate(window.x());
    // Truncate before the flip, so the host row is H minus the whole window row.
    y = GetTraitsHeight() - TruncateWindowCoordinate(window.y());
}

void KWV3D_Viewer::projectWindowXYIntoObject(int x, int y, osg::Vec3f& world) const
{
    world = osg::Vec3f(static_cast<float>(x), static_cast<float>(y), 0.0f) * computeMVPWInverse();
}

bool KWV3D_Viewer::projectWindowXYIntoObject(int x, int y, osg::Vec3d& nearPoint, osg::Vec3d& farPoint, bool flip)
{
    const double windowY = flip ? static_cast<double>(GetTraitsHeight()) - y : y;
    const osg::Matrixd inverse = computeMVPWInverse();
    nearPoint = osg::Vec3d(x, windowY, 0.0) * inverse;
    farPoint = osg::Vec3d(x, windowY, 1.0) * inverse;
    return true;
}

void KWV3D_Viewer::projectWindowIntoObject(const osg::Vec3f& window, osg::Vec3f& world) const
{
    world = window * computeMVPWInverse();
}

void KWV3D_Viewer::projectWindowXYIntoProjection(int x, int y, osg::Vec3f& p) const
{
    p.set(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // Without a viewport there is no window factor to undo.
    if (const osg::Viewport* viewport = getViewport())
        p = p * osg::Matrixd::inverse(viewport->computeWindowMatrix());
}

void KWV3D_Viewer::projectWindowXYIntoViewPoint(int x, int y, osg::Vec3f& p) const
{
    projectWindowXYIntoProjection(x, y, p);
    p = p * osg::Matrixd::inverse(getProjectionMatrix());
}

void KWV3D_Viewer::ProjectViewpointIntoObject(const osg::Vec3f& eyePoint, osg::Vec3f& world) const
{
    world = eyePoint * osg::Matrixd::inverse(getViewMatrix());
}

void KWV3D_Viewer::ScaleProjectWindow(float s)
{
    double fovy, aspect, zNear, zFar;
    if (getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar))
    {
        const double halfAngle = std::atan(std::tan(osg::DegreesToRadians(fovy) / 2.0) * s);
        getCamera()->setProjectionMatrixAsPerspective(osg::RadiansToDegrees(2.0 * halfAngle),
                                                      getProjectionAspectRatio(), zNear, zFar);
        return;
    }

    double left, right, bottom, top;
    if (getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar))
    {
        // The new extent is centred on the view axis whatever the old one was.
        const double half = (top - bottom) * 0.5 * s;
        const float halfWidth = static_cast<float>(half * getProjectionAspectRatio());
        getCamera()->setProjectionMatrixAsOrtho(-halfWidth, halfWidth, -half, half, zNear, zFar);
    }
}

void KWV3D_Viewer::panCamera(osg::Vec2f)
{
    // Deliberately empty: how a window offset should move the camera is not settled, and a pan
    // that moved it half-way would be worse than none.
}

int KWV3D_Viewer::GetTraitsHeight() const
{
    // Before set-up the camera has no context: the flip then counts from 0 rather than reading
    // through a null pointer.
    const osg::GraphicsContext* context = getCamera() ? getCamera()->getGraphicsContext() : nullptr;
    const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr;
    return traits ? traits->height : 0;
}

} // namespace Grafel
