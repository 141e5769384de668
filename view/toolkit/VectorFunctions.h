#pragma once
// Small vector helpers of the scene toolkit: the conversions between the host's double-precision
// points and the scene graph's single-precision vectors, the projection-kind query, a converter
// between the viewer's named frames, plane functions and tolerance compares.
//
// Free functions without state; the viewer and camera arguments are only borrowed for the call.

#include <osg/Vec3d>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include "Point3D.h"

namespace osg
{
class Camera;
class View;
} // namespace osg

namespace Grafel
{

/// The point narrowed to single precision (round to nearest).
osg::Vec3f ToVec3(const Point3D& p);
/// The vector widened to double precision.
Point3D ToPoint3D(const osg::Vec3f& v);

/// 1 for a perspective frustum, 2 for an orthographic projection, 0 for neither or a null camera.
/// The six values are written only when the result is not 0.
int GetProjectionKind(osg::Camera* camera, double& left, double& right, double& bottom, double& top, double& zNear,
                      double& zFar);

/// Converts p between the named frames ("local window", "viewpoint", "world"); an unknown pair,
/// or a viewer that is not a KWV3D_Viewer, leaves out unchanged. Window x and y are truncated
/// toward zero to whole pixels.
void ConvertPointBetweenFrames(osg::View* viewer, const char* from, const osg::Vec3f& p, const char* to,
                               osg::Vec3f& out);

/// The point where the line meets the plane; (0, 0, 0) when the line is parallel to it.
void IntersectLineWithPlane(const osg::Vec3f& normal, const osg::Vec3f& planePoint, const osg::Vec3f& lineDirection,
                            const osg::Vec3f& linePoint, osg::Vec3f& out);
/// Cuts the window ray under point's x and y with the camera-facing plane through planePoint and
/// writes the result to point. Does nothing unless the viewer is a KWV3D_Viewer.
void ProjectWindowPointOntoPlane(osg::View* viewer, osg::Vec3f& point, const osg::Vec3f& planePoint);
/// Moves point along the normal onto the plane through planePoint; normalises normal in place.
void ProjectPointOntoPlane(osg::Vec3f& normal, const osg::Vec3f& planePoint, osg::Vec3f& point);
/// a × b made unit length; a zero cross product stays zero.
osg::Vec3f CrossNormalized(const osg::Vec3f& a, const osg::Vec3f& b);

/// a − b > eps.
bool IsGreater(float a, float b, float eps);
/// b − a > eps.
bool IsLess(float a, float b, float eps);
/// |a − b| ≤ eps: a difference of exactly eps counts as equal.
bool IsEqual(float a, float b, float eps);
/// 1 when a is greater, −1 when less, 0 when equal within eps.
int CompareWithTolerance(float a, float b, float eps);
/// Every component differs by strictly less than eps.
bool IsEqualVec3(const osg::Vec3f& a, const osg::Vec3f& b, float eps);
/// Every component differs by strictly less than eps.
bool IsEqualVec4(const osg::Vec4f& a, const osg::Vec4f& b, float eps);
/// IsEqual(x, 0, 0.001).
bool IsZero(float x);
/// IsEqualVec3(v, 0, 0.001).
bool IsZeroVec3(const osg::Vec3f& v);
/// IsEqualVec4(v, 0, 0.001).
bool IsZeroVec4(const osg::Vec4f& v);
/// No component is NaN or infinite.
bool IsFiniteVec3(const osg::Vec3d& v);

} // namespace Grafel
