#pragma once
// osgDragger::Move1DDragger: an arrow handle that moves along a line, optionally snapping.
//
// A Translate1DDragger whose moves snap to whole multiples of a distance step, counted in world
// units from the push point; a step of 0 or less follows the mouse exactly. Its commands move the
// parent dragger first and then reach the parent's transform callbacks.
//
// Reference counted; owned by its composite dragger (child node and child-dragger list), which the
// dragger manager sets the step on. Others hold osg::observer_ptr.

#include <osgManipulator/Translate1DDragger>

namespace osgDragger
{

class Move1DDragger : public osgManipulator::Translate1DDragger
{
public:
    Move1DDragger();
    /// A handle moving along the line from `start` to `end` in its own frame.
    Move1DDragger(const osg::Vec3d& start, const osg::Vec3d& end);

    META_OSGMANIPULATOR_Object(osgDragger, Move1DDragger)

    /// Push, drag and release along the line; drags snap to the move step.
    virtual bool handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                        osgGA::GUIActionAdapter& aa) override;
    /// Own constraints, then the parent moves itself, then the parent's transform callbacks.
    virtual void dispatch(osgManipulator::MotionCommand& command) override;

    /// Snap distance in world units; 0 or less switches snapping off.
    void setMoveStep(double step) { _moveStep = step; }
    double getMoveStep() const { return _moveStep; }

protected:
    virtual ~Move1DDragger();

    double _moveStep = 0.0;
};

} // namespace osgDragger
