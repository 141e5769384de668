#pragma once
// osgDragger::CylinderDragger: a ring handle that rotates about its local z axis, optionally
// snapping.
//
// A RotateCylinderDragger whose rotations snap, as a whole since the push, to whole multiples of
// an angle step in degrees; a step of 0 or less follows the mouse exactly. Its commands reach only
// the parent's transform callbacks: the targets turn, the parent dragger keeps its orientation.
//
// Reference counted; owned by its composite dragger (child node and child-dragger list), which the
// dragger manager sets the step on. Others hold osg::observer_ptr.

#include <osgManipulator/RotateCylinderDragger>

namespace osgDragger
{

class CylinderDragger : public osgManipulator::RotateCylinderDragger
{
public:
    CylinderDragger();

    META_OSGMANIPULATOR_Object(osgDragger, CylinderDragger)

    /// Push, drag and release about the ring's axis; drags snap to the angle step.
    virtual bool handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                        osgGA::GUIActionAdapter& aa) override;
    /// Own constraints, then the parent's transform callbacks; the parent does not move itself.
    virtual void dispatch(osgManipulator::MotionCommand& command) override;

    /// Snap angle in degrees; 0 or less switches snapping off.
    void setRotateStep(double degrees) { _rotateStep = degrees; }
    double getRotateStep() const { return _rotateStep; }

protected:
    virtual ~CylinderDragger();

    double _rotateStep = 0.0;
};

} // namespace osgDragger
