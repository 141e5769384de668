/*
 * Passes over everything but an unhandled press of the toggle key, then carries the flipped flag
 * into the node's mask.
 */
#include "interaction/PromptionHandler.h"

#include <osgViewer/Viewer>

PromptionHandler::PromptionHandler(osg::Node* target) : _target(target) {}

bool PromptionHandler::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    osgViewer::Viewer* viewer = dynamic_cast<osgViewer::Viewer*>(&aa);
    if (!viewer || !viewer->getViewerBase() || ea.getHandled())
        return false;
    if (ea.getEventType() != osgGA::GUIEventAdapter::KEYDOWN || ea.getKey() != _toggleKey)
        return false;

    // Flipped before the target is looked up, so the flag keeps alternating even while there is no
    // node.
    _shown = !_shown;
    osg::ref_ptr<osg::Node> target;
    if (_target.lock(target))
        target->setNodeMask(_shown ? 0xffffffffu : 0u);
    // Consumed also without a target: the key belongs to this handler.
    return true;
}
