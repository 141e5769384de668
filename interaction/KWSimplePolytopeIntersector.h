#pragma once
// osgUtil::KWSimplePolytopeIntersector: an osgUtil::PolytopeIntersector that takes a drawable as
// hit when its bounding sphere lies in the polytope, without looking at its primitives.
//
// Its hits carry only the node path, the drawable and the model matrix. It keeps the base's clone,
// which makes clones of the base class: drawables below a transform or camera get the base's
// primitive test instead. Held in an osg::ref_ptr by whoever runs the visit.

#include <osgUtil/PolytopeIntersector>

namespace osgUtil
{

class KWSimplePolytopeIntersector : public PolytopeIntersector
{
public:
    /// A polytope in MODEL coordinates.
    KWSimplePolytopeIntersector(const osg::Polytope& polytope) : PolytopeIntersector(polytope) {}
    /// A polytope in the given coordinate frame.
    KWSimplePolytopeIntersector(CoordinateFrame cf, const osg::Polytope& polytope) : PolytopeIntersector(cf, polytope)
    {
    }
    /// The five-sided box around a rectangle, as the base's.
    KWSimplePolytopeIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax, double yMax)
        : PolytopeIntersector(cf, xMin, yMin, xMax, yMax)
    {
    }

    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;

protected:
    virtual ~KWSimplePolytopeIntersector() = default;
};

} // namespace osgUtil
