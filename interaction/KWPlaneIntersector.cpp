#include "interaction/KWPlaneIntersector.h"

#include <osg/TriangleFunctor>
#include <osgText/TextBase>

#include <algorithm>
#include <cmath>

#include "interaction/IntersectorFrame.h"

namespace osgUtil
{

namespace
{

/// How the triangles of a drawable meet a plane, judged as the base judges them: by the distance
/// of each vertex, computed in double and rounded to float.
struct PlaneContact
{
    void set(const osg::Plane& plane) { _plane = plane; }

    void operator()(const osg::Vec3& v1, const osg::Vec3& v2, const osg::Vec3& v3)
    {
        for (const osg::Vec3* v : {&v1, &v2, &v3})
        {
            const float distance = static_cast<float>(_plane.distance(*v));
            if (distance != distance)
                notFinite = true;
            else if (distance == 0.0f)
                inPlane = true;
        }
    }

    osg::Plane _plane;
    /// Some vertex lies in the plane: the base would log the triangle.
    bool inPlane = false;
    /// Some vertex has no distance at all; no plane can be moved off it.
    bool notFinite = false;
};

osg::TriangleFunctor<PlaneContact> FindContact(const osg::Plane& plane, osg::Drawable& drawable)
{
    osg::TriangleFunctor<PlaneContact> contact;
    contact.set(plane);
    drawable.accept(contact);
    return contact;
}

/// The plane moved by `distance` along its normal.
osg::Plane MovedAlongNormal(const osg::Plane& plane, double distance)
{
    const osg::Vec3d normal = plane.getNormal();
    return osg::Plane(normal.x(), normal.y(), normal.z(), plane[3] - distance * normal.length());
}

// The first move is this fraction of the drawable's size and distance from the plane's origin:
// far below anything a cut can show, far above the rounding that put the vertices in the plane.
const double FIRST_MOVE = 1e-9;
const int MOVES = 8;

} // namespace

KWPlaneIntersector::KWPlaneIntersector(CoordinateFrame cf, const osg::Plane& plane)
    : PlaneIntersector(cf, plane, osg::Polytope())
{
}

KWPlaneIntersector::KWPlaneIntersector(const osg::Plane& plane, const osg::Polytope& polytope)
    : PlaneIntersector(plane, polytope)
{
}

Intersector* KWPlaneIntersector::clone(IntersectionVisitor& iv)
{
    osg::Plane plane = _plane;
    osg::Polytope polytope = _polytope;
    if (_coordinateFrame != MODEL || iv.getModelMatrix() != nullptr)
    {
        const osg::Matrixd matrix = computeIntersectorFrameMatrix(_coordinateFrame, iv);
        plane.transformProvidingInverse(matrix);
        polytope.setAndTransformProvidingInverse(_polytope, matrix);
    }
    osg::ref_ptr<KWPlaneIntersector> clone = new KWPlaneIntersector(plane, polytope);
    clone->_parent = this;
    clone->_intersectionLimit = _intersectionLimit;
    clone->_recordHeightsAsAttributes = _recordHeightsAsAttributes;
    clone->_em = _em;
    return clone.release();
}

void KWPlaneIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    if (!drawable || dynamic_cast<osgText::TextBase*>(drawable) || reachedLimit())
        return;
    const osg::BoundingBox& box = drawable->getBoundingBox();
    if (_plane.intersect(box) != 0)
        return;

    osg::TriangleFunctor<PlaneContact> contact = FindContact(_plane, *drawable);
    if (contact.notFinite)
        return;
    if (!contact.inPlane)
    {
        PlaneIntersector::intersect(iv, drawable);
        return;
    }

    const osg::Plane plane = _plane;
    const double size = std::max({1.0, std::fabs(plane[3]), double(box.radius()) + double(box.center().length())});
    double move = FIRST_MOVE * size;
    for (int attempt = 0; attempt < MOVES && contact.inPlane; ++attempt, move *= 2.0)
    {
        _plane = MovedAlongNormal(plane, move);
        contact = FindContact(_plane, *drawable);
    }
    if (!contact.inPlane)
        PlaneIntersector::intersect(iv, drawable);
    _plane = plane;
}

} // namespace osgUtil
