/*
 * Cuts the primitives of a large geometry into runs with a bounding box each, and keeps them
 * together with a stamp of what they were made from. Find turns down unsuitable geometries through
 * Describable, compares the stored entry with the geometry in Describes, and calls Describe when
 * they differ. Describe feeds the primitive sets in order to a PieceCollector, whose counter
 * numbers the primitives across the whole geometry. Entries are keyed by address and only watch
 * their objects, so Prune can drop the released ones.
 */
#include "interaction/PrimitiveBounds.h"

#include <osg/TemplatePrimitiveFunctor>

namespace Grafel
{

namespace
{
/// Smaller geometries are tested as a whole: describing them would cost more than it saves.
const unsigned MIN_VERTICES = 1024;
/// Primitives per piece of a long osg::DrawArrays.
const unsigned PIECE_PRIMITIVES = 64;

/// Whether a primitive set may be cut into pieces that are drawn again as osg::DrawArrays of
/// their own with exactly the same primitives.
bool Splittable(const osg::PrimitiveSet& set)
{
    if (set.getType() != osg::PrimitiveSet::DrawArraysPrimitiveType)
        return false;
    // In these modes any run of primitives is a plain run of consecutive vertices, so a first
    // vertex and a count are enough to draw it alone. Sets in other modes stay in one piece.
    switch (set.getMode())
    {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_TRIANGLES:
        return true;
    default:
        return false;
    }
}

/// Cuts the primitives the scene-graph library's own primitive functor hands out, in its order
/// and counting as it counts, into pieces with their bounding boxes.
struct PieceCollector
{
    PrimitiveBounds::Pieces* pieces = nullptr;
    unsigned set = 0;
    bool split = false;
    unsigned primitive = 0;
    unsigned inSet = 0;

    void StartSet(unsigned index, bool splittable)
    {
        set = index;
        split = splittable;
        inSet = 0;
    }

    // Counts one primitive and returns the box it must be added to, starting a new piece at a new
    // set or when a split piece is full. If 10 primitives precede a split set of 150 triangles,
    // its pieces hold 64, 64 and 22, with offsets 0, 64, 128 and first primitives 10, 74, 138. The
    // reference holds only until the next call, which may grow the vector.
    osg::BoundingBox& Next(PrimitiveBounds::Kind kind)
    {
        if (pieces->empty() || pieces->back().set != set || (split && pieces->back().count == PIECE_PRIMITIVES))
        {
            PrimitiveBounds::Piece piece;
            piece.set = set;
            piece.firstPrimitive = primitive;
            piece.offsetInSet = inSet;
            piece.wholeSet = !split;
            piece.kind = kind;
            pieces->push_back(piece);
        }
        ++primitive;
        ++inSet;
        ++pieces->back().count;
        return pieces->back().box;
    }

    void operator()(const osg::Vec3& a, bool) { Next(PrimitiveBounds::POINTS).expandBy(a); }
    void operator()(const osg::Vec3& a, const osg::Vec3& b, bool)
    {
        osg::BoundingBox& box = Next(PrimitiveBounds::LINES);
        box.expandBy(a);
        box.expandBy(b);
    }
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool)
    {
        osg::BoundingBox& box = Next(PrimitiveBounds::TRIANGLES);
        box.expandBy(a);
        box.expandBy(b);
        box.expandBy(c);
    }
    // A quad counts as one primitive, which matches the single index the quad handler of
    // PolytopePrimitiveIntersector gives it.
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, const osg::Vec3& d, bool)
    {
        osg::BoundingBox& box = Next(PrimitiveBounds::TRIANGLES);
        box.expandBy(a);
        box.expandBy(b);
        box.expandBy(c);
        box.expandBy(d);
    }
};

/// The parts of a primitive set that tell whether it still holds the primitives it was described
/// with; the modified count covers index changes made through dirty().
void Stamp(osg::PrimitiveSet& set, GLenum& mode, unsigned& first, unsigned& indices)
{
    mode = set.getMode();
    // The range of an osg::DrawArrays is compared directly, so a new first or count shows even if
    // the modified count stayed the same.
    const osg::DrawArrays* arrays =
        set.getType() == osg::PrimitiveSet::DrawArraysPrimitiveType ? static_cast<const osg::DrawArrays*>(&set) : nullptr;
    first = arrays ? unsigned(arrays->getFirst()) : 0;
    indices = arrays ? unsigned(arrays->getCount()) : set.getNumIndices();
}

bool Describable(const osg::Geometry& geometry)
{
    // Describe reads the raw data as osg::Vec3, and Describes uses the vertex array without a null
    // check; both rely on this test.
    const osg::Array* vertices = geometry.getVertexArray();
    return vertices && vertices->getType() == osg::Array::Vec3ArrayType &&
           vertices->getNumElements() >= MIN_VERTICES && !geometry.containsDeprecatedData();
}
} // namespace

const PrimitiveBounds::Pieces* PrimitiveBounds::Find(osg::Geometry& geometry)
{
    if (!Describable(geometry))
        return nullptr;
    // A first visit creates an empty entry, which cannot match and is therefore described at once.
    // Map entries keep their address when others are added, so the returned pieces last until this
    // entry is described again or pruned.
    Entry& entry = _entries[&geometry];
    if (!Describes(entry, geometry))
        Describe(entry, geometry);
    return &entry.pieces;
}

void PrimitiveBounds::Prune()
{
    for (auto entry = _entries.begin(); entry != _entries.end();)
        entry = entry->second.geometry.valid() ? std::next(entry) : _entries.erase(entry);
}

bool PrimitiveBounds::Describes(const Entry& entry, osg::Geometry& geometry)
{
    const osg::Array* vertices = geometry.getVertexArray();
    // The observer of a released geometry is null, so a new geometry at the same address does not
    // pass for the old one.
    if (entry.geometry.get() != &geometry || entry.vertices.get() != vertices ||
        vertices->getModifiedCount() != entry.vertexModifiedCount || vertices->getNumElements() != entry.vertexCount ||
        geometry.getNumPrimitiveSets() != entry.sets.size())
        return false;
    for (unsigned i = 0; i < entry.sets.size(); ++i)
    {
        const SetStamp& stamp = entry.sets[i];
        osg::PrimitiveSet* set = geometry.getPrimitiveSet(i);
        GLenum mode;
        unsigned first, indices;
        if (stamp.set.get() != set || set->getModifiedCount() != stamp.modifiedCount)
            return false;
        Stamp(*set, mode, first, indices);
        if (mode != stamp.mode || first != stamp.first || indices != stamp.indices)
            return false;
    }
    return true;
}

void PrimitiveBounds::Describe(Entry& entry, osg::Geometry& geometry)
{
    osg::Array* vertices = geometry.getVertexArray();
    entry.geometry = &geometry;
    entry.vertices = vertices;
    entry.vertexModifiedCount = vertices->getModifiedCount();
    entry.vertexCount = vertices->getNumElements();
    // Old stamps and pieces are discarded first, because a changed geometry reuses its entry.
    entry.sets.assign(geometry.getNumPrimitiveSets(), SetStamp());
    entry.pieces.clear();

    osg::TemplatePrimitiveFunctor<PieceCollector> collector;
    collector.pieces = &entry.pieces;
    collector.setVertexArray(vertices->getNumElements(), static_cast<const osg::Vec3*>(vertices->getDataPointer()));
    for (unsigned i = 0; i < entry.sets.size(); ++i)
    {
        osg::PrimitiveSet* set = geometry.getPrimitiveSet(i);
        SetStamp& stamp = entry.sets[i];
        stamp.set = set;
        stamp.modifiedCount = set->getModifiedCount();
        Stamp(*set, stamp.mode, stamp.first, stamp.indices);
        // Must come before accept: it resets the offset within the set, while the geometry-wide
        // primitive counter runs on.
        collector.StartSet(i, Splittable(*set));
        set->accept(collector);
    }
}

} // namespace Grafel
