#pragma once
// PolytopeIntersectorUtils::PolytopePrimitiveIntersector: clips points, line segments, triangles
// and quads against the active planes of a polytope and records each primitive that meets it.
//
// A value type owned by whoever clips: the polytope intersector makes one per drawable inside an
// osg::TemplatePrimitiveFunctor, the dynamic pick-up intersector calls its line handler directly.
// It keeps copies of the planes, so it may outlive the polytope it was given. All clipping is done
// in double precision with the planes' coefficients as stored (normals are not normalised again).

#include <osg/Plane>
#include <osg/Polytope>
#include <osg/Vec3>
#include <osg/Vec3d>

#include <utility>
#include <vector>

namespace PolytopeIntersectorUtils
{

/// One clipped primitive: where it lies relative to the reference plane and its first points.
struct PolytopeIntersection
{
    enum { MaxNumIntesectionPoints = 6 };

    /// Builds the record from the candidates whose mask is non-zero (at most six of them).
    PolytopeIntersection(unsigned int index, const std::vector<std::pair<unsigned int, osg::Vec3d>>& candidates,
                         const osg::Plane& referencePlane);

    double distance = 0.0;     ///< reference-plane distance of the mean of the points
    double maxDistance = -1.0; ///< largest reference-plane distance of a point; -1 when all are further below
    unsigned int index = 0;    ///< 0-based primitive index within the drawable
    unsigned int numPoints = 0;
    osg::Vec3 points[MaxNumIntesectionPoints];
};

class PolytopePrimitiveIntersector
{
public:
    typedef std::vector<PolytopeIntersection> Intersections;
    typedef std::pair<unsigned int, osg::Vec3d> CandidatePoint;
    typedef std::vector<CandidatePoint> CandidateList;

    /// A line where two active planes meet, with the bits of those two planes.
    struct PlanesLine
    {
        PlanesLine(unsigned int m, const osg::Vec3d& p, const osg::Vec3d& d) : mask(m), pos(p), dir(d) {}

        unsigned int mask;
        osg::Vec3d pos;
        osg::Vec3d dir;
    };
    typedef std::vector<PlanesLine> LinesList;

    PolytopePrimitiveIntersector() = default;

    /// Takes the planes of the polytope that are active in its current mask, and the plane that
    /// hits are measured from.
    void setPolytope(osg::Polytope& polytope, const osg::Plane& referencePlane);
    /// Which primitive kinds are clipped: 1 points, 2 lines, 4 triangles and quads.
    void setDimensionMask(unsigned int mask) { _dimensionMask = mask; }
    /// When set, primitives after the first hit are only counted.
    void setLimitOneIntersection(bool limit) { _limitOneIntersection = limit; }

    /// Point handler.
    void operator()(const osg::Vec3d& v1, bool treatVertexDataAsTemporary);
    /// Line-segment handler.
    void operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, bool treatVertexDataAsTemporary);
    /// Triangle handler.
    void operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, const osg::Vec3d& v3, bool treatVertexDataAsTemporary);
    /// Quad handler: two triangles that share one primitive index.
    void operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, const osg::Vec3d& v3, const osg::Vec3d& v4,
                    bool treatVertexDataAsTemporary);

    /// Records the current candidates as a hit of the primitive just counted.
    void addIntersection();
    /// Drops the candidates that lie outside a plane they are not on (skipping the planes in
    /// insideMask, which the whole primitive is inside); returns how many are left.
    unsigned int checkCandidatePoints(unsigned int insideMask);
    /// The lines where pairs of active planes meet; computed once per polytope.
    const LinesList& getPolytopeLines();
    /// The tolerance of the parallel-plane and ray-triangle tests.
    static double eps() { return 1e-6; }

    /// The primitives found, in the order they arrived.
    const Intersections& getIntersections() const { return _intersections; }
    /// Number of primitives counted so far.
    unsigned int getIndex() const { return _index; }

protected:
    /// The handlers' shared early exit: kind masked out, or limit one and already a hit.
    bool skip(unsigned int dimension) const;

    Intersections _intersections;
    osg::Plane _referencePlane;
    unsigned int _index = 0;
    bool _limitOneIntersection = false;
    unsigned int _dimensionMask = 7;
    std::vector<osg::Plane> _planes;
    LinesList _lines;
    unsigned int _planeMask = 0;
    CandidateList _candidates;
};

} // namespace PolytopeIntersectorUtils
