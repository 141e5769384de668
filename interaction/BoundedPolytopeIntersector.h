#pragma once
// osgUtil::BoundedPolytopeIntersector: the scene-graph library's osgUtil::PolytopeIntersector
// with the same hits, found faster on large geometries. Where Grafel::PrimitiveBounds describe a
// geometry, the pieces of it whose primitives are masked out or whose bounding box lies outside a
// plane of the polytope (with room for the clipper's rounding) are passed over, and the library's
// own clipper runs on the rest; every hit, its points, distances and primitive index included,
// is the one the plain intersector gives.
//
// Held in an osg::ref_ptr by whoever runs the visit; its clones write into its hit set, share its
// bounds and live only for the visit. Intersection limits and kd-trees take the plain path.

#include <osgUtil/PolytopeIntersector>

#include <vector>

#include "interaction/PrimitiveBounds.h"

namespace osgUtil
{

class BoundedPolytopeIntersector : public PolytopeIntersector
{
public:
    /// The five-sided box around a rectangle, as the plain intersector makes it; `bounds` may be
    /// null (then every drawable takes the plain path).
    BoundedPolytopeIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax, double yMax,
                               Grafel::PrimitiveBounds* bounds);

    /// A clone of the plain kind's clone, with the bounds.
    virtual Intersector* clone(IntersectionVisitor& iv) override;
    /// The plain intersect, over the pieces that can meet the polytope.
    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;

protected:
    /// A clone's: the polytope in MODEL coordinates.
    BoundedPolytopeIntersector(const osg::Polytope& polytope, Grafel::PrimitiveBounds* bounds);
    virtual ~BoundedPolytopeIntersector() = default;

    /// The planes the library's clipper tests primitives of the kind against.
    void GetTestedPlanes(Grafel::PrimitiveBounds::Kind kind, std::vector<osg::Plane>& planes) const;
    /// Whether the box lies outside one of the planes, by more than the clipper's rounding: then
    /// no primitive within it can meet the polytope.
    static bool Outside(const std::vector<osg::Plane>& planes, const osg::BoundingBox& box);

    osg::ref_ptr<Grafel::PrimitiveBounds> _bounds;
};

} // namespace osgUtil
