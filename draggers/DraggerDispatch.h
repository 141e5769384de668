#pragma once
// Where the leaf draggers' motion commands go: the pieces their dispatch overrides are made of,
// and the steps at the start and end of a drag that their handle overrides share.
//
// Free functions without state; the dragger and the command are only borrowed for the call.

#include <osgGA/GUIActionAdapter>
#include <osgManipulator/Command>
#include <osgManipulator/Dragger>
#include <osgManipulator/Projector>

namespace osgDragger
{

/// Lets every constraint of the dragger adjust the command, in order.
void ApplyConstraints(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command);

/// Hands the command to every transform callback of the dragger, in order, each through the
/// overload of the command's own type (so that command masks apply).
void SendToCallbacks(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command);

/// As SendToCallbacks, but stops at the first callback that takes the command; true when one did.
bool SendToFirstTakingCallback(osgManipulator::Dragger& dragger, const osgManipulator::MotionCommand& command);

/// The callback's answer for the command, through the overload of the command's own type.
bool ReceiveAsOwnType(osgManipulator::DraggerCallback& callback, const osgManipulator::MotionCommand& command);

/// The dragger's parent dragger, or the dragger itself when it has none.
osgManipulator::Dragger& ParentOf(osgManipulator::Dragger& dragger);

/// Gives the projector the dragger's present local-to-world matrix: a push projects in the frame
/// the dragger has now, which earlier drags may have moved.
void PlaceProjectorAt(osgManipulator::Dragger& dragger, osgManipulator::Projector& projector);

/// Dispatches a drag's start or finish command through the dragger's own dispatch, shows the
/// dragger in that stage's colour (the pick colour while held, its own colour after) and asks for
/// a redraw.
void DispatchStage(osgManipulator::Dragger& dragger, osgManipulator::MotionCommand& command, const osg::Vec4& color,
                   osgGA::GUIActionAdapter& aa);

} // namespace osgDragger
