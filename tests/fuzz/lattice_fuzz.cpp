// Builds and updates the scene object of a periodic lattice from arbitrary lattice data, without
// a window or a viewer: grids of any size up to 64 × 64 with NaN and infinite values, polylines
// with arbitrary closed flags, wells, host colour data of any length and dirty rectangles that
// need not lie in the grid, and update types in and out of range. The scene object must neither
// crash nor read or write out of bounds, whatever the host hands it.

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cstdint>
#include <string>
#include <vector>

#include "LatticeFuzzInput.h"
#include "LatticeFuzzOps.h"
#include "scene/OSGPeriodicLattice.h"
#include "VLPeriodicLattice.h"

using namespace LatticeFuzz;

namespace
{

void Intersect(Reader& in, osg::Node& node)
{
    const double x = in.Value();
    const double y = in.Value();
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osg::Vec3d(x, y, 1e6), osg::Vec3d(x, y, -1e6));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    node.accept(visitor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    Reader in(bytes, size);
    VLPeriodicLattice lattice(7);
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&lattice);
    display->UpdateFromObject(&lattice);
    display->Build();

    // Bounded so that no input runs long, whatever its length.
    for (int step = 0; step < 64 && !in.AtEnd(); ++step)
    {
        const std::uint8_t op = in.Byte() % OP_COUNT;
        if (!ApplyLatticeChange(op, in, lattice))
        {
            switch (op)
            {
            case OP_UPDATE:
            {
                const auto type = static_cast<EOSGUpdateType>(UpdateTypeFromSelector(in.Byte()));
                display->UpdateFromObject(&lattice);
                display->Update(type);
                break;
            }
            case OP_BUILD: display->Build(); break;
            case OP_INTERSECT: Intersect(in, *display); break;
            case OP_ORPHAN:
            {
                osg::ref_ptr<COSGPeriodicLattice> orphan = new COSGPeriodicLattice;
                orphan->Build();
                orphan->UpdateFromObject(nullptr);
                orphan->Update(static_cast<EOSGUpdateType>(UpdateTypeFromSelector(in.Byte())));
                break;
            }
            }
        }
        // The bound is what the camera fits to; it must be computable after any step.
        display->dirtyBound();
        display->getBound();
    }
    return 0;
}
