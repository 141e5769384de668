// The leaf draggers' command routing.

#include "draggers/DraggerDispatch.h"

namespace osgDragger
{

// Routes a leaf dragger's commands and prepares the start and end of its drags. A dispatch
// override typically lets the constraints edit the command, picks the receiver with ParentOf and
// then sends to its callbacks, either to the whole list or up to the first taker. PlaceProjectorAt
// belongs before the first projection of a push, DispatchStage where a drag starts or finishes.
void ApplyConstraints(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command)
{
    for (const osg::ref_ptr<osgManipulator::Constraint>& constraint : dragger.getConstraints())
        command.accept(*constraint);
}

void SendToCallbacks(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command)
{
    // A copy, so that a callback that changes the list cannot invalidate the walk.
    const osgManipulator::Dragger::DraggerCallbacks callbacks = dragger.getDraggerCallbacks();
    for (const osg::ref_ptr<osgManipulator::DraggerCallback>& callback : callbacks)
        command.accept(*callback);
}

bool SendToFirstTakingCallback(osgManipulator::Dragger& dragger, const osgManipulator::MotionCommand& command)
{
    // Copied for the same reason as in SendToCallbacks: a callback may change the list while it is
    // walked.
    const osgManipulator::Dragger::DraggerCallbacks callbacks = dragger.getDraggerCallbacks();
    for (const osg::ref_ptr<osgManipulator::DraggerCallback>& callback : callbacks)
        if (ReceiveAsOwnType(*callback, command))
            return true;
    return false;
}

// Overloads of receive are picked at compile time, so a base reference alone would reach the
// general one. The casts recover the real type first.
bool ReceiveAsOwnType(osgManipulator::DraggerCallback& callback, const osgManipulator::MotionCommand& command)
{
    using namespace osgManipulator;
    if (auto* c = dynamic_cast<const TranslateInLineCommand*>(&command))
        return callback.receive(*c);
    if (auto* c = dynamic_cast<const TranslateInPlaneCommand*>(&command))
        return callback.receive(*c);
    if (auto* c = dynamic_cast<const Scale1DCommand*>(&command))
        return callback.receive(*c);
    if (auto* c = dynamic_cast<const Scale2DCommand*>(&command))
        return callback.receive(*c);
    if (auto* c = dynamic_cast<const ScaleUniformCommand*>(&command))
        return callback.receive(*c);
    if (auto* c = dynamic_cast<const Rotate3DCommand*>(&command))
        return callback.receive(*c);
    // A command of none of the types above ends in the general overload.
    return callback.receive(command);
}

osgManipulator::Dragger& ParentOf(osgManipulator::Dragger& dragger)
{
    osgManipulator::Dragger* parent = dragger.getParentDragger();
    return parent ? *parent : dragger;
}

void PlaceProjectorAt(osgManipulator::Dragger& dragger, osgManipulator::Projector& projector)
{
    osg::NodePath pathToRoot;
    // The path includes the dragger itself, so its own matrix counts. With several parents the
    // first path is used.
    osgManipulator::computeNodePathToRoot(dragger, pathToRoot);
    projector.setLocalToWorld(osg::computeLocalToWorld(pathToRoot));
}

void DispatchStage(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command, const osg::Vec4& color,
                   osgGA::GUIActionAdapter& aa)
{
    // The call is virtual and so runs the leaf's own dispatch override.
    dragger.dispatch(command);
    osgManipulator::setMaterialColor(color, dragger);
    aa.requestRedraw();
}

} // namespace osgDragger
