/*
 * Clips drawables against a convex volume and keeps one sorted hit for each that meets it. During
 * a visit, enter prunes subtrees by bounding sphere, clone restates the volume and the reference
 * plane in local coordinates below a transform, and intersect runs the clipper and hands its first
 * record to makeIntersection. Clones insert through their parent pointer, so the results gather in
 * the original, which must outlive them.
 */
#include "interaction/KWPolytopeIntersector.h"

#include <osg/Geometry>
#include <osg/TemplatePrimitiveFunctor>

#include <algorithm>
#include <functional>

#include "interaction/IntersectorFrame.h"
#include "interaction/LineChain.h"
#include "interaction/PolytopePrimitiveIntersector.h"

namespace osgUtil
{

namespace
{
// An empty polytope gets a default plane, because back() on an empty list is undefined.
osg::Plane LastPlane(const osg::Polytope& polytope)
{
    return polytope.getPlaneList().empty() ? osg::Plane() : polytope.getPlaneList().back();
}
} // namespace

KWPolytopeIntersector::KWPolytopeIntersector(const osg::Polytope& polytope)
    : _polytope(polytope), _referencePlane(LastPlane(polytope))
{
}

KWPolytopeIntersector::KWPolytopeIntersector(CoordinateFrame cf, const osg::Polytope& polytope)
    : Intersector(cf), _polytope(polytope), _referencePlane(LastPlane(polytope))
{
}

KWPolytopeIntersector::KWPolytopeIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax, double yMax)
    : Intersector(cf)
{
    // A point is inside where every plane's distance is not negative. For xMin 10 and xMax 20 the
    // first two planes give x - 10 and 20 - x, both positive only between the sides. The front
    // plane gives z + zNear, so in PROJECTION the volume starts at z = -1. No back plane is added,
    // so the volume is open in depth.
    const double zNear = (cf == PROJECTION) ? 1.0 : 0.0;
    _polytope.add(osg::Plane(1.0, 0.0, 0.0, -xMin));
    _polytope.add(osg::Plane(-1.0, 0.0, 0.0, xMax));
    _polytope.add(osg::Plane(0.0, 1.0, 0.0, -yMin));
    _polytope.add(osg::Plane(0.0, -1.0, 0.0, yMax));
    _polytope.add(osg::Plane(0.0, 0.0, 1.0, zNear));
    // The front plane has to be added last, since hits are sorted by their distance from the plane
    // taken here.
    _referencePlane = _polytope.getPlaneList().back();
}

bool KWPolytopeIntersector::Intersection::operator<(const Intersection& rhs) const
{
    if (distance < rhs.distance)
        return true;
    if (rhs.distance < distance)
        return false;
    if (primitiveIndex < rhs.primitiveIndex)
        return true;
    if (rhs.primitiveIndex < primitiveIndex)
        return false;
    // std::less gives a total order even for pointers to unrelated objects, which the plain
    // operator does not promise; the set depends on it.
    const std::less<const osg::Node*> nodeLess;
    if (std::lexicographical_compare(nodePath.begin(), nodePath.end(), rhs.nodePath.begin(), rhs.nodePath.end(),
                                     nodeLess))
        return true;
    if (std::lexicographical_compare(rhs.nodePath.begin(), rhs.nodePath.end(), nodePath.begin(), nodePath.end(),
                                     nodeLess))
        return false;
    return std::less<const osg::Drawable*>()(drawable.get(), rhs.drawable.get());
}

KWPolytopeIntersector::Intersection KWPolytopeIntersector::makeIntersection(
    const PolytopeIntersectorUtils::PolytopeIntersection& clipped, IntersectionVisitor& iv, osg::Drawable* drawable)
{
    Intersection hit;
    hit.distance = clipped.distance;
    hit.maxDistance = clipped.maxDistance;
    hit.primitiveIndex = clipped.index;
    // The path is copied because the visitor goes on changing its own as it traverses.
    hit.nodePath = iv.getNodePath();
    hit.drawable = drawable;
    hit.matrix = iv.getModelMatrix();
    osg::Vec3 sum;
    // The record may hold at most MaxNumIntesectionPoints points, the size of the hit's array.
    for (unsigned int i = 0; i < clipped.numPoints; ++i)
    {
        hit.intersectionPoints[i] = clipped.points[i];
        sum += clipped.points[i];
    }
    hit.numIntersectionPoints = clipped.numPoints;
    // Points (0,0,0) and (2,0,0) give the mean (1,0,0). Without points the division is skipped and
    // the position stays at the origin.
    if (clipped.numPoints > 0)
        hit.localIntersectionPoint = sum / static_cast<float>(clipped.numPoints);
    return hit;
}

bool KWPolytopeIntersector::hasLinePrimitives(osg::Geometry* geometry)
{
    return Grafel::HasLinePrimitives(geometry);
}

// The result is not yet referenced, so the caller must put it in an osg::ref_ptr. Limit, mask,
// parent and reference plane are left for clone to set.
KWPolytopeIntersector* KWPolytopeIntersector::createClone(const osg::Polytope& polytope) const
{
    return new KWPolytopeIntersector(polytope);
}

Intersector* KWPolytopeIntersector::clone(IntersectionVisitor& iv)
{
    if (_coordinateFrame == MODEL && iv.getModelMatrix() == nullptr)
    {
        osg::ref_ptr<KWPolytopeIntersector> pi = createClone(_polytope);
        pi->_parent = this;
        pi->_intersectionLimit = _intersectionLimit;
        pi->_dimensionMask = _dimensionMask;
        pi->_referencePlane = _referencePlane;
        return pi.release();
    }

    const osg::Matrixd matrix = computeIntersectorFrameMatrix(_coordinateFrame, iv);
    osg::Polytope transformed;
    // Planes transform by the inverse of the matrix that moves points, so the local-to-frame
    // matrix serves as it is and needs no inversion.
    transformed.setAndTransformProvidingInverse(_polytope, matrix);
    osg::ref_ptr<KWPolytopeIntersector> pi = createClone(transformed);
    pi->_parent = this;
    pi->_intersectionLimit = _intersectionLimit;
    pi->_dimensionMask = _dimensionMask;
    pi->_referencePlane = _referencePlane;
    // The reference plane may have been replaced and need not be one of the polytope's, so it is
    // transformed separately.
    pi->_referencePlane.transformProvidingInverse(matrix);
    return pi.release();
}

bool KWPolytopeIntersector::enter(const osg::Node& node)
{
    if (reachedLimit())
        return false;
    // A node with culling switched off is entered whatever its bound says. False skips the whole
    // subtree.
    return !node.isCullingActive() || _polytope.contains(node.getBound());
}

// Nothing to undo, as enter saves no state.
void KWPolytopeIntersector::leave()
{
}

void KWPolytopeIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    if (reachedLimit() || !_polytope.contains(drawable->getBound()))
        return;

    osg::TemplatePrimitiveFunctor<PolytopeIntersectorUtils::PolytopePrimitiveIntersector> functor;
    functor.setPolytope(_polytope, _referencePlane);
    functor.setDimensionMask(_dimensionMask);
    // With either limit the clipper may stop at its first record; more would go unused, as only
    // the front one becomes a hit.
    functor.setLimitOneIntersection(_intersectionLimit == LIMIT_ONE_PER_DRAWABLE || _intersectionLimit == LIMIT_ONE);
    drawable->accept(functor);

    if (functor.getIntersections().empty())
        return;
    insertIntersection(makeIntersection(functor.getIntersections().front(), iv, drawable));
}

void KWPolytopeIntersector::reset()
{
    Intersector::reset();
    // Clears this object's own set; on a clone the parent's hits stay.
    _intersections.clear();
}

} // namespace osgUtil
