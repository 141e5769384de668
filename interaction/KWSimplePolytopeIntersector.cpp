/*
 * Accepts drawables by bounding sphere alone.
 */
#include "interaction/KWSimplePolytopeIntersector.h"

namespace osgUtil
{

void KWSimplePolytopeIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    if (reachedLimit() || !_polytope.contains(drawable->getBound()))
        return;
    // Distance keeps its default, so these hits are ordered by node path and drawable, not by
    // depth.
    Intersection hit;
    hit.nodePath = iv.getNodePath();
    hit.drawable = drawable;
    hit.matrix = iv.getModelMatrix();
    insertIntersection(hit);
}

} // namespace osgUtil
