/*
 * Narrows a polytope pick to the parts of a drawable that can meet the polytope, then leaves the
 * clipping to the library. clone takes the transformed polytope from the plain clone, while hits
 * keep going to the intersector it was cloned from. intersect asks FindPieces for the drawable's
 * pieces, collects the planes with GetTestedPlanes and drops the pieces that Outside rejects. The
 * rest go to IntersectPieces; without pieces, or when none can be dropped, the whole drawable
 * takes the plain intersect.
 */
#include "interaction/BoundedPolytopeIntersector.h"

#include <algorithm>
#include <cmath>

#include "interaction/PrimitiveSubset.h"

namespace osgUtil
{

namespace
{
/// Room left for the clipper's rounding, relative to the size of the numbers in a plane test:
/// far above what double or single precision clipping can be off by.
const double RELATIVE_MARGIN = 1e-4;
} // namespace

BoundedPolytopeIntersector::BoundedPolytopeIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax,
                                                       double yMax, Grafel::PrimitiveBounds* bounds)
    : PolytopeIntersector(cf, xMin, yMin, xMax, yMax), _bounds(bounds)
{
}

BoundedPolytopeIntersector::BoundedPolytopeIntersector(const osg::Polytope& polytope, Grafel::PrimitiveBounds* bounds)
    : PolytopeIntersector(polytope), _bounds(bounds)
{
}

Intersector* BoundedPolytopeIntersector::clone(IntersectionVisitor& iv)
{
    // The plain clone does the transforming; this one takes over what it made.
    osg::ref_ptr<Intersector> made = PolytopeIntersector::clone(iv);
    const PolytopeIntersector& plain = static_cast<const PolytopeIntersector&>(*made);
    osg::ref_ptr<BoundedPolytopeIntersector> copy = new BoundedPolytopeIntersector(plain.getPolytope(), _bounds.get());
    // Hits inserted through the copy land in this intersector's set, so this one must outlive the
    // copy.
    copy->_parent = this;
    copy->setIntersectionLimit(plain.getIntersectionLimit());
    copy->setPrimitiveMask(plain.getPrimitiveMask());
    // Read from the plain clone, not from this intersector, because there it is already in the
    // same frame as the transformed polytope.
    copy->setReferencePlane(plain.getReferencePlane());
    copy->setPrecisionHint(plain.getPrecisionHint());
    return copy.release();
}

void BoundedPolytopeIntersector::GetTestedPlanes(Grafel::PrimitiveBounds::Kind kind, std::vector<osg::Plane>& planes) const
{
    planes.clear();
    const osg::Polytope::ClippingMask mask = _polytope.getCurrentMask();
    // Bit i of the mask stands for plane i. With five planes and mask 00101, lines are tested
    // against planes 0 and 2 but points against all five; with mask 00100 points get no plane, so
    // Outside cannot reject them.
    osg::Polytope::ClippingMask selector = 1;
    for (const osg::Plane& plane : _polytope.getPlaneList())
    {
        // The library's point test checks every plane once the first is active; its line and
        // triangle clipping follows the mask plane by plane.
        if ((mask & (kind == Grafel::PrimitiveBounds::POINTS ? 1 : selector)) != 0)
            planes.push_back(plane);
        selector <<= 1;
    }
}

bool BoundedPolytopeIntersector::Outside(const std::vector<osg::Plane>& planes, const osg::BoundingBox& box)
{
    // Nothing can be proved about an invalid box, so its piece is kept.
    if (!box.valid())
        return false;
    const double largest = std::max({std::fabs(box.xMin()), std::fabs(box.xMax()), std::fabs(box.yMin()),
                                     std::fabs(box.yMax()), std::fabs(box.zMin()), std::fabs(box.zMax())});
    for (const osg::Plane& plane : planes)
    {
        const osg::Vec3d normal = plane.getNormal();
        // Takes the box corner furthest along the normal: if even that lies behind the plane, the
        // whole box does. For the plane x - 2 >= 0 and a box from 0 to 1 on each axis, farthest is
        // -1 and scale is 3, so -1 < -0.0003 rejects the box.
        const double farthest = plane[3] + normal.x() * (normal.x() > 0.0 ? box.xMax() : box.xMin()) +
                                normal.y() * (normal.y() > 0.0 ? box.yMax() : box.yMin()) +
                                normal.z() * (normal.z() > 0.0 ? box.zMax() : box.zMin());
        const double scale =
            (std::fabs(normal.x()) + std::fabs(normal.y()) + std::fabs(normal.z())) * largest + std::fabs(plane[3]);
        if (farthest < -RELATIVE_MARGIN * scale)
            return true;
    }
    return false;
}

void BoundedPolytopeIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    // The plain intersector's own first tests, before a geometry is described.
    if (reachedLimit() || !_polytope.contains(drawable->getBoundingBox()))
        return;
    const Grafel::PrimitiveBounds::Pieces* pieces = Grafel::FindPieces(_bounds.get(), *this, iv, *drawable);
    if (!pieces)
    {
        PolytopeIntersector::intersect(iv, drawable);
        return;
    }

    std::vector<osg::Plane> pointPlanes, otherPlanes;
    GetTestedPlanes(Grafel::PrimitiveBounds::POINTS, pointPlanes);
    // LINES serves every kind other than POINTS here, since GetTestedPlanes tells only those two
    // cases apart.
    GetTestedPlanes(Grafel::PrimitiveBounds::LINES, otherPlanes);
    std::vector<unsigned> selected;
    for (unsigned i = 0; i < pieces->size(); ++i)
    {
        const Grafel::PrimitiveBounds::Piece& piece = (*pieces)[i];
        const bool points = piece.kind == Grafel::PrimitiveBounds::POINTS;
        if ((getPrimitiveMask() & piece.kind) != 0 && !Outside(points ? pointPlanes : otherPlanes, piece.box))
            selected.push_back(i);
    }
    if (selected.empty())
        return;
    if (selected.size() == pieces->size())
    {
        PolytopeIntersector::intersect(iv, drawable);
        return;
    }

    // Has no parent, so its hits gather in its own set and reach this one's through the last
    // lambda. Its intersection limit stays at the default of none, which relies on FindPieces
    // returning null for a limited visit.
    osg::ref_ptr<PolytopeIntersector> plain = new PolytopeIntersector(_polytope);
    plain->setReferencePlane(getReferencePlane());
    plain->setPrimitiveMask(getPrimitiveMask());
    plain->setPrecisionHint(getPrecisionHint());
    Grafel::IntersectPieces(
        *drawable->asGeometry(), *pieces, selected, *plain,
        [&iv](PolytopeIntersector& intersector, osg::Drawable* subset) { intersector.intersect(iv, subset); },
        [this](const Intersection& hit) { insertIntersection(hit); });
}

} // namespace osgUtil
