/*
 * Hands a primitive functor just the selected pieces of a geometry, read from the geometry's own
 * vertex array. accept draws them in the order the constructor was given, so OriginalIndex can
 * turn an index counted over the subset back into one of the whole geometry. FindPieces settles
 * beforehand whether a drawable has pieces to select from.
 */
#include "interaction/PrimitiveSubset.h"

#include <osg/KdTree>

#include <algorithm>

namespace Grafel
{

PrimitiveSubset::PrimitiveSubset(const osg::Geometry& geometry, const PrimitiveBounds::Pieces& pieces,
                                 const std::vector<unsigned>& selected)
    : _source(&geometry)
{
    // Straight into the member: setVertexArray would attach a buffer object to the shared array.
    _vertexArray = const_cast<osg::Array*>(geometry.getVertexArray());
    unsigned first = 0;
    for (unsigned index : selected)
    {
        _pieces.push_back(pieces[index]);
        // The subset index at which this piece starts, as a functor counting from zero will meet
        // it.
        _subsetFirst.push_back(first);
        first += pieces[index].count;
    }
}

void PrimitiveSubset::accept(osg::PrimitiveFunctor& functor) const
{
    const osg::Array* vertices = _vertexArray.get();
    if (!vertices || vertices->getNumElements() == 0 || vertices->getType() != osg::Array::Vec3ArrayType)
        return;
    functor.setVertexArray(vertices->getNumElements(), static_cast<const osg::Vec3*>(vertices->getDataPointer()));
    for (const PrimitiveBounds::Piece& piece : _pieces)
    {
        const osg::PrimitiveSet* set = _source->getPrimitiveSet(piece.set);
        if (piece.wholeSet)
        {
            set->accept(functor);
            continue;
        }
        // A stretch of an osg::DrawArrays: the same vertices the whole one gives these primitives.
        const GLint first = static_cast<const osg::DrawArrays*>(set)->getFirst();
        const GLenum mode = set->getMode();
        const GLint step = mode == GL_LINES ? 2 : mode == GL_TRIANGLES ? 3 : 1;
        // A strip of n lines needs n + 1 vertices. For triangles with offset 64 and count 22 in an
        // array starting at 0, this draws 66 vertices from vertex 192.
        const GLsizei count = GLsizei(piece.count) * step + (mode == GL_LINE_STRIP ? 1 : 0);
        functor.drawArrays(mode, first + GLint(piece.offsetInSet) * step, count);
    }
}

osg::BoundingBox PrimitiveSubset::computeBoundingBox() const
{
    return _source->getBoundingBox();
}

unsigned PrimitiveSubset::OriginalIndex(unsigned index) const
{
    // Finds the last piece starting at or before the index. With starts 0 and 64 and a second
    // piece whose first primitive is 138, index 70 becomes 138 + 6 = 144.
    const std::size_t k = std::size_t(std::upper_bound(_subsetFirst.begin(), _subsetFirst.end(), index) - _subsetFirst.begin());
    if (k == 0)
        return index;
    return _pieces[k - 1].firstPrimitive + (index - _subsetFirst[k - 1]);
}

const PrimitiveBounds::Pieces* FindPieces(PrimitiveBounds* bounds, const osgUtil::Intersector& intersector,
                                          osgUtil::IntersectionVisitor& visitor, osg::Drawable& drawable)
{
    osg::Geometry* geometry = drawable.asGeometry();
    if (!bounds || !geometry || intersector.getIntersectionLimit() != osgUtil::Intersector::NO_LIMIT)
        return nullptr;
    if (visitor.getUseKdTreeWhenAvailable() && dynamic_cast<osg::KdTree*>(drawable.getShape()))
        return nullptr;
    return bounds->Find(*geometry);
}

} // namespace Grafel
