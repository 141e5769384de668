#pragma once
// osgDragger::SphereDragger: a ball handle that rotates freely about its centre.
//
// A RotateSphereDragger with the library's command routing: its own constraints and then the
// parent's apply, the parent's transform callbacks get the command until one takes it, and the
// parent moves itself only when none did. Nothing in the library builds one yet.
//
// Reference counted; owned by whoever holds it in a ref_ptr (its composite dragger). Others hold
// osg::observer_ptr.

#include <osgManipulator/RotateSphereDragger>

namespace osgDragger
{

class SphereDragger : public osgManipulator::RotateSphereDragger
{
public:
    SphereDragger();

    META_OSGMANIPULATOR_Object(osgDragger, SphereDragger)

    /// Constraints, then the first callback that takes the command, else the parent itself.
    virtual void dispatch(osgManipulator::MotionCommand& command) override;

protected:
    virtual ~SphereDragger();
};

} // namespace osgDragger
