// The arrow handle with distance snapping.

#include "draggers/Move1DDragger.h"

#include <osgManipulator/Command>

#include "draggers/DraggerDispatch.h"
#include "draggers/StepSnapping.h"

namespace osgDragger
{

// Turns pointer events on the arrow into line-translation commands. A push places the projector
// and stores the projected start point; each drag subtracts that point, so its command carries the
// whole offset since the push and not the step since the last event. A drag therefore relies on a
// push that projected before it. Each command is built fresh from the projector's line and
// matrices.
Move1DDragger::Move1DDragger() = default;

Move1DDragger::Move1DDragger(const osg::Vec3d& start, const osg::Vec3d& end)
    : osgManipulator::Translate1DDragger(start, end)
{
}

Move1DDragger::~Move1DDragger() = default;

bool Move1DDragger::handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                           osgGA::GUIActionAdapter& aa)
{
    if (_checkForNodeInNodePath && !pointer.contains(this))
        return false;

    auto makeCommand = [this](osgManipulator::MotionCommand::Stage stage) {
        osg::ref_ptr<osgManipulator::TranslateInLineCommand> command =
            new osgManipulator::TranslateInLineCommand(_projector->getLineStart(), _projector->getLineEnd());
        command->setStage(stage);
        command->setLocalToWorldAndWorldToLocal(_projector->getLocalToWorld(), _projector->getWorldToLocal());
        return command;
    };

    switch (ea.getEventType())
    {
    case osgGA::GUIEventAdapter::PUSH:
    {
        // Placed at the push only. Drags reuse this frame, so the line they are measured on stays
        // put while the commands move the parent.
        PlaceProjectorAt(*this, *_projector);
        if (_projector->project(pointer, _startProjectedPoint))
        {
            osg::ref_ptr<osgManipulator::TranslateInLineCommand> command = makeCommand(osgManipulator::MotionCommand::START);
            DispatchStage(*this, *command, _pickColor, aa);
        }
        return true;
    }
    case osgGA::GUIEventAdapter::DRAG:
    {
        osg::Vec3d projectedPoint;
        if (_projector->project(pointer, projectedPoint))
        {
            osg::ref_ptr<osgManipulator::TranslateInLineCommand> command = makeCommand(osgManipulator::MotionCommand::MOVE);
            if (_moveStep > 0.0)
            {
                // Snapping counts in world units along the line, from the push point.
                const osg::Matrixd& localToWorld = _projector->getLocalToWorld();
                const osg::Vec3d start = _startProjectedPoint * localToWorld;
                osg::Vec3d delta = projectedPoint * localToWorld - start;
                // The length must be read before normalize() reduces delta to a bare direction.
                // With a step of 5, a drag of 12.4 gives floor(2.48 + 0.5) = 2 steps, so the point
                // lands 10 units from the start; a drag of 2 gives 0 steps and stays at the start.
                const double snapped = SnapToStep(delta.length(), _moveStep);
                delta.normalize();
                // Back to the local frame, because the command's translation is a difference of
                // local points.
                projectedPoint = (start + delta * snapped) * _projector->getWorldToLocal();
            }
            command->setTranslation(projectedPoint - _startProjectedPoint);
            dispatch(*command);
            aa.requestRedraw();
        }
        return true;
    }
    case osgGA::GUIEventAdapter::RELEASE:
    {
        osg::Vec3d projectedPoint;
        if (_projector->project(pointer, projectedPoint))
        {
            // No translation is set here; the projected point serves only as the condition for
            // sending FINISH.
            osg::ref_ptr<osgManipulator::TranslateInLineCommand> command = makeCommand(osgManipulator::MotionCommand::FINISH);
            DispatchStage(*this, *command, _color, aa);
        }
        return true;
    }
    default:
        return false;
    }
}

void Move1DDragger::dispatch(osgManipulator::MotionCommand& command)
{
    // Constraints may change the command, so they run before anyone receives it. Only this
    // handle's own are applied here, not the parent's.
    ApplyConstraints(*this, command);
    osgManipulator::Dragger& parent = ParentOf(*this);
    parent.receive(command);
    SendToCallbacks(parent, command);
}

} // namespace osgDragger
