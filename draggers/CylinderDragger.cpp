// The ring handle with angle snapping.

#include "draggers/CylinderDragger.h"

#include <osgManipulator/Command>

#include "draggers/DraggerDispatch.h"
#include "draggers/StepSnapping.h"

namespace osgDragger
{

// Turns the pointer's push, drags and release on the ring into Rotate3DCommands. A push fixes the
// ring's frame and the first grabbed point; a drag measures the turn from the last grabbed point,
// adds it to the rotation since the push, and sends that total, snapped or not; a release sends
// the finish. Commands leave through dispatch, where constraints act before the callbacks. The
// frame saved on push serves the whole gesture, so a drag relies on an earlier push.
CylinderDragger::CylinderDragger() = default;

CylinderDragger::~CylinderDragger() = default;

bool CylinderDragger::handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                             osgGA::GUIActionAdapter& aa)
{
    // Declining lets the caller offer the pointer to another child dragger.
    if (!pointer.contains(this))
        return false;

    // Commands of all stages carry the frame saved at the push, so receivers read the rotation
    // against one fixed frame. Only a MOVE is given a rotation.
    auto makeCommand = [this](osgManipulator::MotionCommand::Stage stage) {
        osg::ref_ptr<osgManipulator::Rotate3DCommand> command = new osgManipulator::Rotate3DCommand;
        command->setStage(stage);
        command->setLocalToWorldAndWorldToLocal(_startLocalToWorld, _startWorldToLocal);
        return command;
    };

    switch (ea.getEventType())
    {
    case osgGA::GUIEventAdapter::PUSH:
    {
        PlaceProjectorAt(*this, *_projector);
        // Saved now because drags overwrite the projector's own matrix.
        _startLocalToWorld = _projector->getLocalToWorld();
        _startWorldToLocal = _projector->getWorldToLocal();
        // Chosen once, so the drag stays on the side of the cylinder that was grabbed.
        _projector->setFront(_projector->isPointInFront(pointer, _startLocalToWorld));

        osg::Vec3d projectedPoint;
        if (_projector->project(pointer, projectedPoint))
        {
            osg::ref_ptr<osgManipulator::Rotate3DCommand> command = makeCommand(osgManipulator::MotionCommand::START);
            DispatchStage(*this, *command, _pickColor, aa);
            // Kept in world coordinates, since the projector's local frame turns with the drag.
            _prevWorldProjPt = projectedPoint * _projector->getLocalToWorld();
            _prevRotation = osg::Quat();
        }
        return true;
    }
    case osgGA::GUIEventAdapter::DRAG:
    {
        // Vectors multiply from the left, so the rotation so far acts in the ring's frame before
        // the push placement.
        _projector->setLocalToWorld(osg::Matrixd(_prevRotation) * _startLocalToWorld);
        osg::Vec3d projectedPoint;
        if (_projector->project(pointer, projectedPoint))
        {
            const osg::Vec3d prevProjectedPoint = _prevWorldProjPt * _projector->getWorldToLocal();
            const osg::Quat delta = _projector->getRotation(prevProjectedPoint, projectedPoint);
            const osg::Quat rotation = delta * _prevRotation;

            osg::Quat sent = rotation;
            if (_rotateStep > 0.0)
            {
                double angle = 0.0;
                osg::Vec3d axis;
                rotation.getRotate(angle, axis);
                // getRotate gives radians, so the step is converted: 15 degrees become 15 * pi /
                // 180 = 0.2618.
                angle = SnapToStep(angle, _rotateStep * 3.141592653589793 / 180.0);
                sent.makeRotate(angle, axis);
            }
            osg::ref_ptr<osgManipulator::Rotate3DCommand> command = makeCommand(osgManipulator::MotionCommand::MOVE);
            command->setRotation(sent);
            dispatch(*command);

            // The unsnapped rotation carries on, so slow drags still add up to the next step.
            _prevWorldProjPt = projectedPoint * _projector->getLocalToWorld();
            _prevRotation = rotation;
            aa.requestRedraw();
        }
        return true;
    }
    case osgGA::GUIEventAdapter::RELEASE:
    {
        osg::ref_ptr<osgManipulator::Rotate3DCommand> command = makeCommand(osgManipulator::MotionCommand::FINISH);
        DispatchStage(*this, *command, _color, aa);
        return true;
    }
    default:
        return false;
    }
}

// Constraints run first because they may change the command that the callbacks then read.
void CylinderDragger::dispatch(osgManipulator::MotionCommand& command)
{
    ApplyConstraints(*this, command);
    SendToCallbacks(ParentOf(*this), command);
}

} // namespace osgDragger
