/*
 * Tests line geometry against a pick line in the drawable's own coordinates. Below a transform the
 * visit works on a copy from clone, which carries the line's ends and the tolerance into the local
 * frame. There intersect measures vertex pairs with computeLineDistance and stops at the first one
 * close enough. The hit goes to the base's set, its vertex index to a list that getHitIndexRange
 * reads.
 */
#include "interaction/KWLineIntersector.h"

#include <osg/Geometry>

#include <cmath>

#include "interaction/IntersectorFrame.h"
#include "interaction/LineChain.h"

KWLineIntersector::KWLineIntersector() : osgUtil::LineSegmentIntersector(MODEL, 0.0, 0.0)
{
}

KWLineIntersector::KWLineIntersector(const osg::Vec3f& start, const osg::Vec3f& end)
    : osgUtil::LineSegmentIntersector(osg::Vec3d(start), osg::Vec3d(end))
{
}

KWLineIntersector::KWLineIntersector(CoordinateFrame cf, double x, double y)
    : osgUtil::LineSegmentIntersector(cf, x, y)
{
}

KWLineIntersector::KWLineIntersector(CoordinateFrame cf, const osg::Vec3d& start, const osg::Vec3d& end)
    : osgUtil::LineSegmentIntersector(cf, start, end, nullptr, NO_LIMIT)
{
}

void KWLineIntersector::getHitIndexRange(int32_t& first, int32_t& last) const
{
    if (_hitIndexList.empty())
    {
        first = -1;
        last = -1;
        return;
    }
    // Indices stand in the order the drawables were tested, not sorted: 7 from one drawable and
    // then 2 from the next give first 7 and last 2.
    first = static_cast<int32_t>(_hitIndexList.front());
    last = static_cast<int32_t>(_hitIndexList.back());
}

osgUtil::Intersector* KWLineIntersector::clone(osgUtil::IntersectionVisitor& iv)
{
    // Clones are made in single precision and with no limit, whatever this intersector carries.
    if (_coordinateFrame == MODEL && iv.getModelMatrix() == nullptr)
    {
        osg::ref_ptr<KWLineIntersector> clone = new KWLineIntersector(osg::Vec3f(_start), osg::Vec3f(_end));
        clone->_parent = this;
        clone->_tolerance = _tolerance;
        return clone.release();
    }

    const osg::Matrixd matrix = osgUtil::computeIntersectorFrameMatrix(_coordinateFrame, iv);
    osg::Matrixd inverse;
    // The matrix leads from local coordinates to the pick line's frame, so the ends need its
    // inverse.
    inverse.invert(matrix);
    osg::ref_ptr<KWLineIntersector> clone =
        new KWLineIntersector(osg::Vec3f(_start * inverse), osg::Vec3f(_end * inverse));
    clone->_parent = this;
    // The tolerance is not scaled with the line, so it counts in the clone's local units.
    clone->_tolerance = _tolerance;
    return clone.release();
}

bool KWLineIntersector::hasLinePrimitives(osg::Geometry* geometry)
{
    return Grafel::HasLinePrimitives(geometry);
}

double KWLineIntersector::computeLineDistance(const osg::Vec3d& s, const osg::Vec3d& e, const osg::Vec3d& a,
                                              const osg::Vec3d& b)
{
    const osg::Vec3d u = e - s;
    const osg::Vec3d w = b - a;
    const osg::Vec3d n = u ^ w;
    const double length = n.length();
    if (length == 0.0)
        return 1.0;
    // The offset between the lines is projected on their common normal. For s (0,0,0), e (0,0,1),
    // a (0.03,0,0), b (0.03,1,0) the normal is (-1,0,0) and the distance 0.03, a hit at the
    // default tolerance.
    return std::fabs((s - b) * n) / length;
}

void KWLineIntersector::intersect(osgUtil::IntersectionVisitor& iv, osg::Drawable* drawable)
{
    osg::Geometry* geometry = drawable ? drawable->asGeometry() : nullptr;
    if (!geometry || !hasLinePrimitives(geometry))
        return;
    const osg::Vec3Array* vertices = Grafel::GetVertexChain(*geometry);
    if (!vertices)
        return;

    // Vertex pairs are consecutive array entries; the first vertex pairs with the second.
    const osg::Vec3Array& p = *vertices;
    for (unsigned int i = 0; i < p.size(); ++i)
    {
        // GetVertexChain guarantees two vertices, so index 1 exists here. A line near only the
        // pair 2-3 is reported as vertex 3, the later of the two.
        const unsigned int k = (i == 0) ? 1 : i - 1;
        const double d = computeLineDistance(_start, _end, osg::Vec3d(p[i]), osg::Vec3d(p[k]));
        if (d > _tolerance)
            continue;

        Intersection hit;
        hit.ratio = d;
        hit.nodePath = iv.getNodePath();
        hit.drawable = drawable;
        hit.matrix = iv.getModelMatrix();
        hit.localIntersectionPoint = p[i];
        _hitIndexList.push_back(i);
        insertIntersection(hit);
        return;
    }
}
