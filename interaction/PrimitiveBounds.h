#pragma once
// Grafel::PrimitiveBounds: bounding boxes of the runs of primitives of large geometries, kept from
// one pick to the next, so that a pick can pass over every primitive set (or run of points, lines
// or triangles of a long one) that cannot meet its volume instead of testing each primitive.
//
// Owned by the hover selector (one per view) and handed to the bounded intersectors it runs. It
// watches the geometries, vertex arrays and primitive sets it describes without keeping them
// alive, and describes a geometry again as soon as any of them has been replaced or marked
// modified (dirty()); a released geometry drops out at the next Prune. Used by one pick at a time
// (the view's scene lock serialises them).

#include <osg/BoundingBox>
#include <osg/Geometry>
#include <osg/Referenced>
#include <osg/observer_ptr>

#include <map>
#include <vector>

namespace Grafel
{

class PrimitiveBounds : public osg::Referenced
{
public:
    /// Kinds of primitives, with the bits of osgUtil::PolytopeIntersector's primitive mask.
    enum Kind
    {
        POINTS = 1,
        LINES = 2,
        TRIANGLES = 4
    };

    /// A run of primitives of one primitive set: the whole set, or a stretch of a long
    /// osg::DrawArrays of points, lines, a line strip or triangles.
    struct Piece
    {
        unsigned set = 0;            ///< index of the primitive set in the geometry
        unsigned firstPrimitive = 0; ///< index of its first primitive in the whole geometry
        unsigned count = 0;          ///< number of primitives
        unsigned offsetInSet = 0;    ///< primitives of the set before it
        bool wholeSet = true;
        Kind kind = POINTS;
        osg::BoundingBox box; ///< of every vertex its primitives use
    };
    typedef std::vector<Piece> Pieces;

    PrimitiveBounds() = default;

    /// The pieces of the geometry in primitive order, described afresh when it changed; null for
    /// a geometry these bounds do not describe (small ones, vertices that are not osg::Vec3Array,
    /// deprecated index arrays), which a pick then tests as a whole.
    const Pieces* Find(osg::Geometry& geometry);
    /// Forgets the geometries that have been released.
    void Prune();
    /// Number of geometries described now.
    std::size_t GetGeometryCount() const { return _entries.size(); }

protected:
    virtual ~PrimitiveBounds() = default;

    /// What a description was made from: it holds while all of it is unchanged.
    struct SetStamp
    {
        osg::observer_ptr<osg::PrimitiveSet> set;
        unsigned modifiedCount = 0;
        GLenum mode = 0;
        unsigned first = 0;
        unsigned indices = 0;
    };
    struct Entry
    {
        osg::observer_ptr<osg::Geometry> geometry;
        osg::observer_ptr<osg::Array> vertices;
        unsigned vertexModifiedCount = 0;
        unsigned vertexCount = 0;
        std::vector<SetStamp> sets;
        Pieces pieces;
    };

    static bool Describes(const Entry& entry, osg::Geometry& geometry);
    static void Describe(Entry& entry, osg::Geometry& geometry);

    std::map<const osg::Geometry*, Entry> _entries;
};

} // namespace Grafel
