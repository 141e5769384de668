#pragma once
// Grafel::PrimitiveSubset: a stand-in for a geometry that hands a primitive functor only some
// pieces of the geometry's primitives (Grafel::PrimitiveBounds), exactly as the geometry itself
// would hand them out, over the same vertex array. An intersector of the scene-graph library run
// on it computes for those primitives the very hits it computes on the geometry; OriginalIndex
// turns the primitive indices of those hits back into the geometry's.
//
// Made by the bounded intersectors for one drawable of one visit and never put into a scene. It
// shares the geometry's vertex array without registering with it (no buffer object is attached,
// no binding changed) and reports the geometry's own bounding box.

#include <osg/Geometry>
#include <osgUtil/IntersectionVisitor>

#include <vector>

#include "interaction/PrimitiveBounds.h"

namespace Grafel
{

class PrimitiveSubset : public osg::Geometry
{
public:
    /// The pieces of `geometry` (from `pieces`, by index in primitive order) to hand out.
    PrimitiveSubset(const osg::Geometry& geometry, const PrimitiveBounds::Pieces& pieces,
                    const std::vector<unsigned>& selected);

    /// The chosen pieces' primitives, in the geometry's order and with the geometry's vertices.
    virtual void accept(osg::PrimitiveFunctor& functor) const override;
    /// The geometry's bounding box, so that intersectors clip and cull as on the geometry.
    virtual osg::BoundingBox computeBoundingBox() const override;

    /// The geometry's index of the subset's primitive `index`.
    unsigned OriginalIndex(unsigned index) const;

protected:
    virtual ~PrimitiveSubset() = default;

    osg::ref_ptr<const osg::Geometry> _source;
    /// The chosen pieces, copied, with the subset's index of each one's first primitive.
    std::vector<PrimitiveBounds::Piece> _pieces;
    std::vector<unsigned> _subsetFirst;
};

/// The pieces of the drawable that `intersector` may pass over piece by piece, or null where it
/// must test the drawable as a whole: without bounds, for a drawable they do not describe, with
/// an intersection limit (which makes hits depend on the order of every primitive) or with a
/// kd-tree the visitor would use instead.
const PrimitiveBounds::Pieces* FindPieces(PrimitiveBounds* bounds, const osgUtil::Intersector& intersector,
                                          osgUtil::IntersectionVisitor& visitor, osg::Drawable& drawable);

/// Runs `plain`, an intersector of the scene-graph library set up as the caller is, over the
/// chosen pieces of the geometry through `run` (plain, subset), and hands each of its hits, made
/// the geometry's own again, to `insert`.
template <class Intersector, class Run, class Insert>
void IntersectPieces(osg::Geometry& geometry, const PrimitiveBounds::Pieces& pieces,
                     const std::vector<unsigned>& selected, Intersector& plain, Run run, Insert insert)
{
    osg::ref_ptr<PrimitiveSubset> subset = new PrimitiveSubset(geometry, pieces, selected);
    run(plain, subset.get());
    for (auto hit : plain.getIntersections())
    {
        hit.drawable = &geometry;
        hit.primitiveIndex = subset->OriginalIndex(hit.primitiveIndex);
        insert(hit);
    }
}

} // namespace Grafel
