/*
 * Picks a geometry by clipping the segments between consecutive vertices against the polytope and
 * keeping one hit. intersect rejects a drawable by its bound and the optional line filter before
 * it walks the chain, and makeIntersection turns the clipper's first result into the recorded hit.
 * createClone gives clones this class's own type and filter setting.
 */
#include "interaction/KWDynamicPickUpIntersector.h"

#include <osg/Geometry>

#include "interaction/LineChain.h"
#include "interaction/PolytopePrimitiveIntersector.h"

namespace osgUtil
{

KWDynamicPickUpIntersector::KWDynamicPickUpIntersector(const osg::Polytope& polytope) : KWPolytopeIntersector(polytope)
{
}

KWDynamicPickUpIntersector::KWDynamicPickUpIntersector(CoordinateFrame cf, const osg::Polytope& polytope)
    : KWPolytopeIntersector(cf, polytope)
{
}

KWDynamicPickUpIntersector::KWDynamicPickUpIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax,
                                                       double yMax)
    : KWPolytopeIntersector(cf, xMin, yMin, xMax, yMax)
{
}

KWPolytopeIntersector* KWDynamicPickUpIntersector::createClone(const osg::Polytope& polytope) const
{
    KWDynamicPickUpIntersector* clone = new KWDynamicPickUpIntersector(polytope);
    // Without this a clone would read geometries that the original is set to skip.
    clone->_lineFilter = _lineFilter;
    return clone;
}

void KWDynamicPickUpIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    if (reachedLimit() || !_polytope.contains(drawable->getBound()))
        return;

    PolytopeIntersectorUtils::PolytopePrimitiveIntersector clipper;
    clipper.setPolytope(_polytope, _referencePlane);
    clipper.setDimensionMask(_dimensionMask);
    clipper.setLimitOneIntersection(_intersectionLimit == LIMIT_ONE_PER_DRAWABLE || _intersectionLimit == LIMIT_ONE);

    osg::Geometry* geometry = drawable->asGeometry();
    if (!geometry || (_lineFilter && !hasLinePrimitives(geometry)))
        return;
    const osg::Vec3Array* vertices = Grafel::GetVertexChain(*geometry);
    if (!vertices)
        return;

    // The chain starts with its first segment fed both ways, so that segment i ends at vertex i
    // and the clipper's counter gives each hit the index of that vertex.
    const osg::Vec3Array& p = *vertices;
    // Needs at least two vertices, since i = 0 reads p[1]. Four vertices give the segments 0-1,
    // 1-0, 2-1 and 3-2, so a volume that meets only the last one yields index 3.
    for (unsigned int i = 0; i < p.size(); ++i)
    {
        const osg::Vec3d a(p[i]);
        const osg::Vec3d b(i == 0 ? p[1] : p[i - 1]);
        clipper(a, b, false);
    }

    if (clipper.getIntersections().empty())
        return;
    // Results come in chain order, so the front one has the lowest vertex index and is not
    // necessarily the nearest.
    insertIntersection(makeIntersection(clipper.getIntersections().front(), iv, drawable));
}

} // namespace osgUtil
