#pragma once
// osgUtil::KWPlaneIntersector: an osgUtil::PlaneIntersector for cutting one scene object, which
// says nothing and cuts only the object's geometry.
//
// Texts are left out: the quads the base would cut lie in text units, where the glyphs are laid
// out, not where the text is drawn. The base logs a line for every triangle with a vertex lying
// exactly in the plane (tens of thousands for a plane in a lattice's face); such a drawable is
// cut by the plane moved a hair along its normal instead, and one whose vertices are not finite
// is not cut. Held in an osg::ref_ptr by whoever runs the visit; its clones are of this class and
// write into its intersections.

#include <osgUtil/PlaneIntersector>

namespace osgUtil
{

class KWPlaneIntersector : public PlaneIntersector
{
public:
    /// A cut with the whole plane (no bounding polytope), given in the coordinate frame `cf`.
    KWPlaneIntersector(CoordinateFrame cf, const osg::Plane& plane);

    /// A clone in the model frame of the drawables below a transform, as the base's, but of this
    /// class.
    virtual Intersector* clone(IntersectionVisitor& iv) override;
    /// The base's cut of the drawable, without texts and without logging.
    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;

protected:
    KWPlaneIntersector(const osg::Plane& plane, const osg::Polytope& polytope);
    virtual ~KWPlaneIntersector() = default;
};

} // namespace osgUtil
