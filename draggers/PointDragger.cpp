// The centre handle that follows the model surface.

#include "draggers/PointDragger.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>
#include <osgViewer/Viewer>

#include "draggers/DraggerDispatch.h"

namespace osgDragger
{

namespace
{

// The node mask of the model layer: only scene objects are followed, never draggers or markup.
const osg::Node::NodeMask MODEL_LAYER_MASK = 4;

// Looks at the front callback only, so the order of registration matters: the result is null when
// the list is empty or when its first entry is not a DraggerTransformCallback, even if a later one
// is.
osg::MatrixTransform* FindTarget(osgManipulator::Dragger& parent)
{
    const osgManipulator::Dragger::DraggerCallbacks& callbacks = parent.getDraggerCallbacks();
    if (callbacks.empty())
        return nullptr;
    auto* transformCallback = dynamic_cast<osgManipulator::DraggerTransformCallback*>(callbacks.front().get());
    return transformCallback ? transformCallback->getTransform() : nullptr;
}

/// The world point of the nearest model hit under the event, if any.
bool PickModelPoint(osg::Camera* camera, const osgGA::GUIEventAdapter& ea, osg::Vec3f& point)
{
    osg::ref_ptr<osgUtil::LineSegmentIntersector> picker =
        new osgUtil::LineSegmentIntersector(osgUtil::Intersector::WINDOW, ea.getX(), ea.getY());
    osgUtil::IntersectionVisitor visitor(picker.get());
    visitor.setTraversalMask(MODEL_LAYER_MASK);
    camera->accept(visitor);
    if (!picker->containsIntersections())
        return false;
    // Intersections are kept sorted along the segment from the near end, so the first is the
    // nearest.
    const osgUtil::LineSegmentIntersector::Intersection& hit = picker->getFirstIntersection();
    // The hit is in the drawable's local frame; the transforms along its node path take it to
    // world space.
    point = hit.getLocalIntersectPoint() * osg::computeLocalToWorld(hit.nodePath);
    return true;
}

} // namespace

PointDragger::PointDragger()
{
    setColor(osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f));
    setPickColor(osg::Vec4f(1.0f, 1.0f, 0.0f, 1.0f));
}

PointDragger::~PointDragger() = default;

void PointDragger::setColor(const osg::Vec4f& color)
{
    _color = color;
    osgManipulator::setMaterialColor(_color, *this);
}

bool PointDragger::handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                          osgGA::GUIActionAdapter& aa)
{
    if (!pointer.contains(this))
        return false;
    osgManipulator::Dragger& parent = ParentOf(*this);
    // The target is never moved here. Its presence only decides whether pushes and drags are
    // taken.
    osg::MatrixTransform* target = FindTarget(parent);
    osgViewer::Viewer* viewer = dynamic_cast<osgViewer::Viewer*>(&aa);
    if (!viewer || !viewer->getCamera())
        return false;

    switch (ea.getEventType())
    {
    case osgGA::GUIEventAdapter::PUSH:
        osgManipulator::setMaterialColor(_pickColor, *this);
        if (!target)
            return false;
        // The result is ignored on purpose of the flow: a miss leaves _hitPoint as it was, and the
        // push is still taken.
        PickModelPoint(viewer->getCamera(), ea, _hitPoint);
        return true;
    case osgGA::GUIEventAdapter::DRAG:
    {
        if (!target)
            return false;
        osg::Vec3f point;
        // On a hit the parent's matrix is replaced by a pure translation, so no rotation or scale
        // in it survives. With no model under the mouse the parent stays where it is, yet the drag
        // is still taken.
        if (PickModelPoint(viewer->getCamera(), ea, point))
            parent.setMatrix(osg::Matrixd::translate(point));
        return true;
    }
    case osgGA::GUIEventAdapter::RELEASE:
        // Needs no target, since a push switches to the pick colour before it tests for one.
        osgManipulator::setMaterialColor(_color, *this);
        aa.requestRedraw();
        return true;
    default:
        return false;
    }
}

// Not called by handle(), which sets the parent's matrix directly. A command arriving here gets
// this handle's constraints and then goes straight to the parent, past its callbacks.
void PointDragger::dispatch(osgManipulator::MotionCommand& command)
{
    ApplyConstraints(*this, command);
    ParentOf(*this).receive(command);
}

} // namespace osgDragger
