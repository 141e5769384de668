// The plane and ball handles: the first callback that takes a command wins.

#include "draggers/DraggerDispatch.h"
#include "draggers/Move2DDragger.h"
#include "draggers/SphereDragger.h"

namespace osgDragger
{

namespace
{

// Gives the plane and ball handles one shared routing, to which both dispatch() overrides forward.
// The command is constrained first and then offered to the parent's callbacks; the parent receives
// it only when that offer returns false.
void DispatchToFirstTaker(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command)
{
    ApplyConstraints(dragger, command);
    osgManipulator::Dragger& parent = ParentOf(dragger);
    // The parent can be the dragger itself; the test keeps its constraints from being applied
    // twice.
    if (&parent != &dragger)
        ApplyConstraints(parent, command);
    if (!SendToFirstTakingCallback(parent, command))
        parent.receive(command);
}

} // namespace

Move2DDragger::Move2DDragger() = default;

Move2DDragger::Move2DDragger(const osg::Plane& plane) : osgManipulator::Translate2DDragger(plane) {}

Move2DDragger::~Move2DDragger() = default;

void Move2DDragger::dispatch(osgManipulator::MotionCommand& command)
{
    DispatchToFirstTaker(*this, command);
}

SphereDragger::SphereDragger() = default;

SphereDragger::~SphereDragger() = default;

void SphereDragger::dispatch(osgManipulator::MotionCommand& command)
{
    DispatchToFirstTaker(*this, command);
}

} // namespace osgDragger
