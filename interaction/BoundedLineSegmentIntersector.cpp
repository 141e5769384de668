#include "interaction/BoundedLineSegmentIntersector.h"

#include "interaction/PrimitiveSubset.h"

namespace osgUtil
{

namespace
{
/// Room around the segment, as a share of the drawable's size: the triangle test can accept a
/// point off its triangle by rounding, far less than this unless the segment runs almost within
/// the triangle's plane.
const double RELATIVE_MARGIN = 1e-3;
} // namespace

BoundedLineSegmentIntersector::BoundedLineSegmentIntersector(CoordinateFrame cf, double x, double y,
                                                             Grafel::PrimitiveBounds* bounds)
    : LineSegmentIntersector(cf, x, y), _bounds(bounds)
{
}

BoundedLineSegmentIntersector::BoundedLineSegmentIntersector(const osg::Vec3d& start, const osg::Vec3d& end,
                                                             Grafel::PrimitiveBounds* bounds)
    : LineSegmentIntersector(start, end), _bounds(bounds)
{
}

Intersector* BoundedLineSegmentIntersector::clone(IntersectionVisitor& iv)
{
    // The plain clone does the transforming; this one takes over what it made.
    osg::ref_ptr<Intersector> made = LineSegmentIntersector::clone(iv);
    const LineSegmentIntersector& plain = static_cast<const LineSegmentIntersector&>(*made);
    osg::ref_ptr<BoundedLineSegmentIntersector> copy =
        new BoundedLineSegmentIntersector(plain.getStart(), plain.getEnd(), _bounds.get());
    copy->_parent = this;
    copy->setIntersectionLimit(plain.getIntersectionLimit());
    copy->setPrecisionHint(plain.getPrecisionHint());
    return copy.release();
}

void BoundedLineSegmentIntersector::intersect(IntersectionVisitor& iv, osg::Drawable* drawable)
{
    // The plain intersector's own first steps, before a geometry is described.
    if (reachedLimit())
        return;
    osg::Vec3d s(_start), e(_end);
    if (drawable->isCullingActive() && !intersectAndClip(s, e, drawable->getBoundingBox()))
        return;
    if (iv.getDoDummyTraversal())
        return;
    const Grafel::PrimitiveBounds::Pieces* pieces = Grafel::FindPieces(_bounds.get(), *this, iv, *drawable);
    if (!pieces)
    {
        LineSegmentIntersector::intersect(iv, drawable, s, e);
        return;
    }

    osg::BoundingBox reach;
    reach.expandBy(s);
    reach.expandBy(e);
    const float margin = float(RELATIVE_MARGIN * drawable->getBoundingBox().radius()) + 1e-6f;
    reach.xMin() -= margin;
    reach.yMin() -= margin;
    reach.zMin() -= margin;
    reach.xMax() += margin;
    reach.yMax() += margin;
    reach.zMax() += margin;

    std::vector<unsigned> selected;
    for (unsigned i = 0; i < pieces->size(); ++i)
    {
        const Grafel::PrimitiveBounds::Piece& piece = (*pieces)[i];
        if (piece.kind == Grafel::PrimitiveBounds::TRIANGLES && reach.intersects(piece.box))
            selected.push_back(i);
    }
    if (selected.empty())
        return;
    if (selected.size() == pieces->size())
    {
        LineSegmentIntersector::intersect(iv, drawable, s, e);
        return;
    }

    // Same start and end as this one: the plain test maps its hits onto them.
    osg::ref_ptr<LineSegmentIntersector> plain = new LineSegmentIntersector(_start, _end);
    plain->setPrecisionHint(getPrecisionHint());
    Grafel::IntersectPieces(
        *drawable->asGeometry(), *pieces, selected, *plain,
        [&iv, &s, &e](LineSegmentIntersector& intersector, osg::Drawable* subset) {
            intersector.intersect(iv, subset, s, e);
        },
        [this](const Intersection& hit) { insertIntersection(hit); });
}

} // namespace osgUtil
