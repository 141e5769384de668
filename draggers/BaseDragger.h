#pragma once
// osgDragger::BaseDragger: the common base of the library's composite draggers.
//
// A CompositeDragger whose event handling casts its own window-coordinate ray at the mouse on a
// left-button push, becomes active when the nearest hit lies on it, and passes the push, the drags
// and the release on to its child draggers through the pointer record. Subclasses may hook the
// three stages with onPush, onDrag and onRelease. Only the left button alone activates it.
//
// Reference counted; owned by whoever holds it in a ref_ptr (the dragger manager's root for the
// registered draggers). Others hold osg::observer_ptr.

#include <osg/Camera>
#include <osg/observer_ptr>
#include <osgManipulator/Dragger>

namespace osgDragger
{

class BaseDragger : public osgManipulator::CompositeDragger
{
public:
    BaseDragger();

    META_OSGMANIPULATOR_Object(osgDragger, BaseDragger)

    using osgManipulator::CompositeDragger::handle;
    /// Passes the pointer to the child draggers when its hit path contains this dragger; true at the
    /// first child that takes it.
    virtual bool handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                        osgGA::GUIActionAdapter& aa) override;
    /// Activation on a left push that hits this dragger first, then drags and release to the
    /// children. Declines events already handled and adapters that are no osgViewer::View.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// Called on every left push, whether anything was hit or not.
    virtual void onPush(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) {}
    /// Called on every drag while active.
    virtual void onDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) {}
    /// Called on the release that ends an active gesture.
    virtual void onRelease(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) {}

    /// Casts the push ray from this camera instead of the view's while it lives.
    void setCamera(osg::Camera* camera) { _camera = camera; }

protected:
    virtual ~BaseDragger();

    osg::observer_ptr<osg::Camera> _camera;
};

} // namespace osgDragger
