#pragma once
// osgDragger::Move2DDragger: a plane handle that moves in a plane.
//
// A Translate2DDragger with the library's command routing: its own constraints and then the
// parent's apply, the parent's transform callbacks get the command until one takes it, and the
// parent moves itself only when none did. Nothing in the library builds one yet.
//
// Reference counted; owned by whoever holds it in a ref_ptr (its composite dragger). Others hold
// osg::observer_ptr.

#include <osgManipulator/Translate2DDragger>

namespace osgDragger
{

class Move2DDragger : public osgManipulator::Translate2DDragger
{
public:
    Move2DDragger();
    /// A handle moving in `plane` of its own frame.
    explicit Move2DDragger(const osg::Plane& plane);

    META_OSGMANIPULATOR_Object(osgDragger, Move2DDragger)

    /// Constraints, then the first callback that takes the command, else the parent itself.
    virtual void dispatch(osgManipulator::MotionCommand& command) override;

protected:
    virtual ~Move2DDragger();
};

} // namespace osgDragger
