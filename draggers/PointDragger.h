#pragma once
// osgDragger::PointDragger: the centre handle of the rotation dragger.
//
// Dragging it moves the whole parent dragger over the surface of the models under the mouse (the
// model layer, traversal mask 4); it makes no motion command, so the targets stay where they are.
// It works only under a parent whose first transform callback drives a target and only with an
// osgViewer::Viewer as action adapter.
//
// Reference counted; owned by its composite dragger (child node and child-dragger list). Others
// hold osg::observer_ptr.

#include <osg/Vec3f>
#include <osg/Vec4f>
#include <osgManipulator/Dragger>

namespace osgDragger
{

class PointDragger : public osgManipulator::Dragger
{
public:
    /// Green, yellow while dragged.
    PointDragger();

    META_OSGMANIPULATOR_Object(osgDragger, PointDragger)

    /// Push records the model point under the mouse, drags move the parent dragger onto it.
    virtual bool handle(const osgManipulator::PointerInfo& pointer, const osgGA::GUIEventAdapter& ea,
                        osgGA::GUIActionAdapter& aa) override;
    /// Own constraints, then the parent moves itself; no transform callback sees the command.
    virtual void dispatch(osgManipulator::MotionCommand& command) override;

    /// Stores the colour and shows it at once.
    void setColor(const osg::Vec4f& color);
    const osg::Vec4f& getColor() const { return _color; }
    /// The colour shown from push to release.
    void setPickColor(const osg::Vec4f& color) { _pickColor = color; }
    const osg::Vec4f& getPickColor() const { return _pickColor; }
    /// The world point of the nearest model hit at the last push.
    const osg::Vec3f& getHitPoint() const { return _hitPoint; }

protected:
    virtual ~PointDragger();

    osg::Vec3f _hitPoint;
    osg::Vec4f _color;
    osg::Vec4f _pickColor;
};

} // namespace osgDragger
