#pragma once
// osgUtil::KWPolytopeIntersector: finds the drawables that lie inside a convex volume during an
// osgUtil::IntersectionVisitor pass, typically the volume behind a rectangle of the window.
//
// Built like osgUtil::PolytopeIntersector, with two decisions of its own: a drawable must pass its
// bounding-sphere test before its primitives are clipped, and each drawable yields at most one
// hit, made from the first of its primitives that meets the volume. Held in an osg::ref_ptr by
// whoever runs the visit; its clones write into its own hit set and live only for the visit.

#include <osg/Plane>
#include <osg/Polytope>
#include <osgUtil/IntersectionVisitor>

#include <set>

namespace osg
{
class Geometry;
}
namespace PolytopeIntersectorUtils
{
struct PolytopeIntersection;
}

namespace osgUtil
{

class KWPolytopeIntersector : public Intersector
{
public:
    /// A polytope in MODEL coordinates.
    KWPolytopeIntersector(const osg::Polytope& polytope);
    /// A polytope in the given coordinate frame.
    KWPolytopeIntersector(CoordinateFrame cf, const osg::Polytope& polytope);
    /// The five-sided box around a rectangle: its four sides and a front face at z 0 (at 1 in
    /// PROJECTION coordinates).
    KWPolytopeIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax, double yMax);

    /// One hit: the drawable and the first of its primitives that met the volume.
    struct Intersection
    {
        enum { MaxNumIntesectionPoints = 6 };

        /// Nearest to the reference plane first, then by primitive index, node path, drawable.
        bool operator<(const Intersection& rhs) const;

        double distance = 0.0;    ///< reference-plane distance of the mean of the points
        double maxDistance = 0.0; ///< largest reference-plane distance of a point
        osg::NodePath nodePath;
        osg::ref_ptr<osg::Drawable> drawable;
        osg::ref_ptr<osg::RefMatrix> matrix;
        osg::Vec3 localIntersectionPoint; ///< mean of the points, in the drawable's coordinates
        unsigned int numIntersectionPoints = 0;
        osg::Vec3 intersectionPoints[MaxNumIntesectionPoints];
        unsigned int primitiveIndex = 0;
    };
    typedef std::set<Intersection> Intersections;

    /// The hit set: the parent's for a clone.
    Intersections& getIntersections() { return _parent ? _parent->_intersections : _intersections; }
    /// Inserts into the hit set; a hit equal to one already there is dropped.
    void insertIntersection(const Intersection& intersection) { getIntersections().insert(intersection); }
    /// Builds the hit of one drawable from the clipper's record of its primitive.
    static Intersection makeIntersection(const PolytopeIntersectorUtils::PolytopeIntersection& clipped,
                                         IntersectionVisitor& iv, osg::Drawable* drawable);

    /// The volume, in the intersector's coordinate frame.
    osg::Polytope& getPolytope() { return _polytope; }
    /// Which primitive kinds are clipped: 1 points, 2 lines, 4 triangles and quads.
    void setDimensionMask(unsigned int mask) { _dimensionMask = mask; }
    /// Which primitive kinds are clipped.
    unsigned int getDimensionMask() const { return _dimensionMask; }
    /// Replaces the plane that hits are sorted by.
    void setReferencePlane(const osg::Plane& plane) { _referencePlane = plane; }
    /// The plane that hits are sorted by; the polytope's last plane by default.
    const osg::Plane& getReferencePlane() const { return _referencePlane; }

    /// Whether any primitive set of the geometry draws lines or quads.
    static bool hasLinePrimitives(osg::Geometry* geometry);

    virtual Intersector* clone(IntersectionVisitor& iv) override;
    virtual bool enter(const osg::Node& node) override;
    virtual void leave() override;
    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;
    virtual void reset() override;
    virtual bool containsIntersections() override { return !getIntersections().empty(); }

protected:
    virtual ~KWPolytopeIntersector() = default;

    /// A new intersector of this class on the polytope (MODEL frame) for clone to set up;
    /// subclasses return their own class and copy their own settings.
    virtual KWPolytopeIntersector* createClone(const osg::Polytope& polytope) const;

    KWPolytopeIntersector* _parent = nullptr;
    osg::Polytope _polytope;
    unsigned int _dimensionMask = 7;
    osg::Plane _referencePlane;
    Intersections _intersections;
};

} // namespace osgUtil
