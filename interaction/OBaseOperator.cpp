// The library operators' shared state and the mouse-position message to the host window.

#include "interaction/OBaseOperator.h"

#include <cstdint>

#include "platform/Platform.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

// One message object is allocated per operator and reused by each PostMouseMessage call; the
// destructor frees it.
OBaseOperator::OBaseOperator(osgViewer::Viewer* viewer) : _message(new OperatorMessage), _viewer(viewer)
{
}

// Without a viewer ComputeVPW returns false.
OBaseOperator::OBaseOperator() : OBaseOperator(nullptr)
{
}

OBaseOperator::~OBaseOperator()
{
    delete _message;
}

// Consumes nothing and calls none of the handlers below; dispatch is left to subclasses.
bool OBaseOperator::handle(const GUIEventAdapter&, osgGA::GUIActionAdapter&)
{
    return false;
}

const char* OBaseOperator::GetName()
{
    return "<Operator>";
}

// The defaults ignore their event and return 0.
int OBaseOperator::OnLButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnLButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnLButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnMouseDrag(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnMButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnMButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnRButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnRButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnMouseWheel(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnKeyDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnKeyUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }
int OBaseOperator::OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&) { return 0; }

bool OBaseOperator::ComputeVPW(osg::Matrixd& vpw) const
{
    // A missing viewer, camera or viewport ends in false with vpw untouched, so callers must check
    // the result before using it.
    osg::Camera* camera = _viewer ? _viewer->getCamera() : nullptr;
    if (!camera || !camera->getViewport())
        return false;
    // OpenSceneGraph multiplies row vectors from the left, so the view matrix applies first, then
    // projection, then window; another order would give wrong positions.
    vpw = camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
    return true;
}

bool OBaseOperator::PostMouseMessage(void* window, int message, const GUIEventAdapter& ea)
{
    _message->x = static_cast<int>(ea.getX());
    // OpenSceneGraph counts y up from the bottom edge, the host down from the top.
    _message->y = static_cast<int>(static_cast<float>(ea.getWindowHeight()) - ea.getY());
    // The last argument is the address of _message, not a copy, so the receiver reads the object
    // that the next call overwrites.
    return Platform::PostMessageW(window, static_cast<unsigned>(message), 0,
                                  reinterpret_cast<std::intptr_t>(_message));
}

} // namespace Grafel
