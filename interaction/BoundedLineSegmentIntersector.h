#pragma once
// osgUtil::BoundedLineSegmentIntersector: the scene-graph library's osgUtil::LineSegmentIntersector
// with the same hits, found faster on large geometries. Where Grafel::PrimitiveBounds describe a
// geometry, only the pieces of triangles or quads whose bounding box meets that of the segment
// (clipped to the drawable, with room for rounding) go to the library's own triangle test; every
// hit, ratio, point, normal, vertex indices and primitive index included, is the plain one.
//
// Held in an osg::ref_ptr by whoever runs the visit; its clones write into its hit set, share its
// bounds and live only for the visit. Intersection limits and kd-trees take the plain path.

#include <osgUtil/LineSegmentIntersector>

#include "interaction/PrimitiveBounds.h"

namespace osgUtil
{

class BoundedLineSegmentIntersector : public LineSegmentIntersector
{
public:
    /// The segment through the window (or projection) point, as the plain intersector makes it;
    /// `bounds` may be null (then every drawable takes the plain path).
    BoundedLineSegmentIntersector(CoordinateFrame cf, double x, double y, Grafel::PrimitiveBounds* bounds);

    /// A clone of the plain kind's clone, with the bounds.
    virtual Intersector* clone(IntersectionVisitor& iv) override;
    /// The plain intersect, over the pieces that can meet the segment.
    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;

protected:
    /// A clone's: the segment in MODEL coordinates.
    BoundedLineSegmentIntersector(const osg::Vec3d& start, const osg::Vec3d& end, Grafel::PrimitiveBounds* bounds);
    virtual ~BoundedLineSegmentIntersector() = default;

    osg::ref_ptr<Grafel::PrimitiveBounds> _bounds;
};

} // namespace osgUtil
