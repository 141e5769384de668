// The base dragger's event handling.

#include "draggers/BaseDragger.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>
#include <osgViewer/View>

namespace osgDragger
{

namespace
{

/// The camera the hit path is seen through: the innermost absolute or root camera on the path.
osg::Camera* FindRootCamera(const osg::NodePath& path, osg::Camera* fallback)
{
    // Runs from the hit node up towards the root, so the innermost match wins. A relative camera
    // that has parents is passed over.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        osg::Camera* camera = dynamic_cast<osg::Camera*>(*it);
        if (camera && (camera->getReferenceFrame() != osg::Transform::RELATIVE_RF || camera->getParents().empty()))
            return camera;
    }
    return fallback;
}

} // namespace

BaseDragger::BaseDragger() = default;

BaseDragger::~BaseDragger() = default;

// Offers the event to the child draggers in list order and stops at the first that takes it.
// Nothing is offered unless this dragger lies on the pointer's current hit path.
bool BaseDragger::handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                         osgGA::GUIActionAdapter& aa)
{
    if (!pointer.contains(this))
        return false;
    for (const osg::ref_ptr<osgManipulator::Dragger>& child : _draggerList)
        if (child->handle(pointer, ea, aa))
            return true;
    return false;
}

bool BaseDragger::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (ea.getHandled())
        return false;
    osgViewer::View* view = dynamic_cast<osgViewer::View*>(&aa);
    if (!view)
        return false;

    // With neither a modifier mask nor a key configured, every event is permitted; otherwise
    // either one is enough.
    bool permitted = true;
    if (_activationModKeyMask != 0 || _activationKeyEvent != 0)
    {
        // Worked out afresh from each event, and any one shared bit satisfies the mask. The key's
        // state has to be remembered instead, because it spans the events between KEYDOWN and
        // KEYUP.
        _activationPermittedByModKeyMask =
            _activationModKeyMask != 0 && (ea.getModKeyMask() & _activationModKeyMask) != 0;
        if (_activationKeyEvent != 0 && ea.getKey() == _activationKeyEvent)
        {
            if (ea.getEventType() == osgGA::GUIEventAdapter::KEYDOWN)
                _activationPermittedByKeyEvent = true;
            else if (ea.getEventType() == osgGA::GUIEventAdapter::KEYUP)
                _activationPermittedByKeyEvent = false;
        }
        permitted = _activationPermittedByModKeyMask || _activationPermittedByKeyEvent;
    }

    // Locking gives a counted reference, so a camera set for this dragger stays alive until the
    // handler returns.
    osg::ref_ptr<osg::Camera> fixedCamera;
    _camera.lock(fixedCamera);
    osg::Camera* camera = fixedCamera.valid() ? fixedCamera.get() : view->getCamera();
    if (!camera)
        return false;
    // A running drag goes on after the key or modifier is let go, so its RELEASE still gets
    // through to end it.
    if (!permitted && !_draggerActive)
        return false;

    bool handled = false;
    switch (ea.getEventType())
    {
    case osgGA::GUIEventAdapter::PUSH:
    {
        // The mask must equal the left button alone: a push while another button is held is
        // refused, before onPush.
        if (ea.getButtonMask() != osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON)
            return false;
        // The viewer has already put the event into the main camera's window coordinates, y up.
        osg::ref_ptr<osgUtil::LineSegmentIntersector> picker =
            new osgUtil::LineSegmentIntersector(osgUtil::Intersector::WINDOW, ea.getX(), ea.getY());
        osgUtil::IntersectionVisitor visitor(picker.get());
        visitor.setTraversalMask(_intersectionMask);
        camera->accept(visitor);

        // Hits of the previous push must go first, since new ones are appended to the list.
        _pointer.reset();
        if (picker->containsIntersections())
        {
            for (const osgUtil::LineSegmentIntersector::Intersection& hit : picker->getIntersections())
                _pointer.addIntersection(hit.nodePath, hit.getLocalIntersectPoint());
            // The intersector keeps its hits sorted from the near end, so the front is the
            // nearest. Only that path is searched: a dragger behind other geometry is not
            // activated.
            const osg::NodePath& nearest = _pointer._hitList.front().first;
            for (osg::Node* node : nearest)
            {
                if (node != this)
                    continue;
                // The camera goes in before the mouse position, which is projected into the scene
                // through that camera's matrices.
                _pointer.setCamera(FindRootCamera(nearest, camera));
                _pointer.setMousePosition(ea.getX(), ea.getY());
                // A push on the composite's own geometry activates it even when no child takes it.
                handle(_pointer, ea, aa);
                setDraggerActive(true);
                handled = true;
            }
        }
        // Called for a left push that misses the dragger too, unlike onDrag and onRelease, which
        // need an active drag.
        onPush(ea, aa);
        break;
    }
    case osgGA::GUIEventAdapter::DRAG:
        if (_draggerActive)
        {
            // Back to the nearest hit of the push: no new picking is done, so the drag continues
            // even when the mouse leaves the geometry.
            _pointer._hitIter = _pointer._hitList.begin();
            _pointer.setMousePosition(ea.getX(), ea.getY());
            handle(_pointer, ea, aa);
            onDrag(ea, aa);
        }
        break;
    case osgGA::GUIEventAdapter::RELEASE:
        if (_draggerActive)
        {
            _pointer._hitIter = _pointer._hitList.begin();
            _pointer.setMousePosition(ea.getX(), ea.getY());
            handle(_pointer, ea, aa);
            onRelease(ea, aa);
            handled = true;
        }
        break;
    default:
        break;
    }

    // Ends the drag only after the switch, so that the children and onRelease still work with an
    // active dragger and the hit path of its push.
    if (_draggerActive && ea.getEventType() == osgGA::GUIEventAdapter::RELEASE)
    {
        setDraggerActive(false);
        _pointer.reset();
    }
    return handled;
}

} // namespace osgDragger
