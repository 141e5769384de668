#include "view/toolkit/VectorFunctions.h"

#include <cmath>
#include <cstring>

#include <osg/Camera>
#include <osg/View>

#include "KWV3D_Viewer.h"

namespace Grafel
{

namespace
{
// The single-precision value nearest to 0.001.
const float kZeroTolerance = 0.001f;
} // namespace

osg::Vec3f ToVec3(const Point3D& p)
{
    return osg::Vec3f(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
}

Point3D ToPoint3D(const osg::Vec3f& v)
{
    Point3D p;
    p.set(v.x(), v.y(), v.z());
    return p;
}

int GetProjectionKind(osg::Camera* camera, double& left, double& right, double& bottom, double& top, double& zNear,
                      double& zFar)
{
    if (!camera) return 0;
    // Each getter returns false for a matrix that is not of its kind, so the one that succeeds
    // tells the kind.
    if (camera->getProjectionMatrixAsFrustum(left, right, bottom, top, zNear, zFar)) return 1;
    if (camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar)) return 2;
    return 0;
}

void ConvertPointBetweenFrames(osg::View* viewer, const char* from, const osg::Vec3f& p, const char* to,
                               osg::Vec3f& out)
{
    KWV3D_Viewer* kwViewer = dynamic_cast<KWV3D_Viewer*>(viewer);
    if (!kwViewer || !from || !to) return;

    const bool fromWindow = std::strcmp(from, "local window") == 0;
    const bool fromViewpoint = std::strcmp(from, "viewpoint") == 0;
    const bool toWorld = std::strcmp(to, "world") == 0;
    const bool toViewpoint = std::strcmp(to, "viewpoint") == 0;

    // Window positions are whole pixels: the fraction is dropped toward zero.
    const int x = static_cast<int>(p.x());
    const int y = static_cast<int>(p.y());

    // Only these three pairs convert. Window input uses just the whole-pixel x and y, while
    // viewpoint input passes p on with its fractions and z.
    if (fromWindow && toWorld)
        kwViewer->projectWindowXYIntoObject(x, y, out);
    else if (fromWindow && toViewpoint)
        kwViewer->projectWindowXYIntoViewPoint(x, y, out);
    else if (fromViewpoint && toWorld)
        kwViewer->ProjectViewpointIntoObject(p, out);
}

void IntersectLineWithPlane(const osg::Vec3f& normal, const osg::Vec3f& planePoint, const osg::Vec3f& lineDirection,
                            const osg::Vec3f& linePoint, osg::Vec3f& out)
{
    const float t = lineDirection * normal;
    // Between vectors, * is the dot product. The test is exact, so a nearly parallel line still
    // gives a point, possibly very far away. The normal need not be unit length, as its scale
    // cancels in d: normal (0, 0, 1), plane point (0, 0, 5), line point (0, 0, 1) and direction
    // (0, 0, 2) give t = 2, d = 2 and the point (0, 0, 5).
    if (t == 0.0f)
    {
        out.set(0.0f, 0.0f, 0.0f);
        return;
    }
    const float d = ((planePoint - linePoint) * normal) / t;
    out = linePoint + lineDirection * d;
}

void ProjectWindowPointOntoPlane(osg::View* viewer, osg::Vec3f& point, const osg::Vec3f& planePoint)
{
    KWV3D_Viewer* kwViewer = dynamic_cast<KWV3D_Viewer*>(viewer);
    if (!kwViewer) return;

    osg::Vec3f nearPoint, farPoint;
    // Depths 0 and 1 are the near and far ends of the ray under the pixel; point is overwritten
    // only at the end.
    kwViewer->projectWindowIntoObject(osg::Vec3f(point.x(), point.y(), 0.0f), nearPoint);
    kwViewer->projectWindowIntoObject(osg::Vec3f(point.x(), point.y(), 1.0f), farPoint);

    osg::Vec3f eye, center, up;
    kwViewer->getViewMatrixAsLookAt(eye, center, up, 1.0f);
    osg::Vec3f normal = eye - center;
    normal.normalize();

    IntersectLineWithPlane(normal, planePoint, farPoint - nearPoint, nearPoint, point);
}

void ProjectPointOntoPlane(osg::Vec3f& normal, const osg::Vec3f& planePoint, osg::Vec3f& point)
{
    // The offset below is a true distance only with a unit normal.
    normal.normalize();
    point = point + normal * ((planePoint - point) * normal);
}

osg::Vec3f CrossNormalized(const osg::Vec3f& a, const osg::Vec3f& b)
{
    osg::Vec3f c = a ^ b;
    c.normalize();
    return c;
}

bool IsGreater(float a, float b, float eps) { return a - b > eps; }

bool IsLess(float a, float b, float eps) { return b - a > eps; }

bool IsEqual(float a, float b, float eps) { return !IsGreater(a, b, eps) && !IsLess(a, b, eps); }

int CompareWithTolerance(float a, float b, float eps)
{
    // Equality within eps does not carry over: with eps 0.1, 0 equals 0.08 and 0.08 equals 0.16,
    // yet 0 is less than 0.16. This makes it unfit as a sort order.
    if (IsGreater(a, b, eps)) return 1;
    if (IsLess(a, b, eps)) return -1;
    return 0;
}

bool IsEqualVec3(const osg::Vec3f& a, const osg::Vec3f& b, float eps)
{
    // The negated test makes a NaN component count as different.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < eps)) return false;
    return true;
}

bool IsEqualVec4(const osg::Vec4f& a, const osg::Vec4f& b, float eps)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - b[i]) < eps)) return false;
    return true;
}

bool IsZero(float x) { return IsEqual(x, 0.0f, kZeroTolerance); }

bool IsZeroVec3(const osg::Vec3f& v) { return IsEqualVec3(v, osg::Vec3f(0.0f, 0.0f, 0.0f), kZeroTolerance); }

bool IsZeroVec4(const osg::Vec4f& v)
{
    return IsEqualVec4(v, osg::Vec4f(0.0f, 0.0f, 0.0f, 0.0f), kZeroTolerance);
}

bool IsFiniteVec3(const osg::Vec3d& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace Grafel
