#pragma once
// Grafel::OpPickZValue: shows, while the mouse moves over the view, the z value of the lattice
// node nearest to the mouse when that node lies within 5 pixels of it.
//
// At most one per view, created by the view's EnablePickZValue and held by the viewer's handler
// list beside the current operator; the view keeps a plain pointer and takes it out of the list
// to switch it off. The label geode hangs in "MarkupLayer" while the operator lives. The target
// scene object belongs to the object table; the operator only watches it, so a target that the
// table releases simply stops being probed.

#include <osg/Geode>
#include <osg/Vec3f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include "scene/KWOSGObject.h"
#include "interaction/OBaseOperator.h"

namespace osgText
{
class Text;
}

namespace Grafel
{

class OpPickZValue : public OBaseOperator
{
public:
    /// Adds the empty label geode to "MarkupLayer" (found, or created under the scene root).
    explicit OpPickZValue(osgViewer::Viewer* viewer);

    using OBaseOperator::handle;
    /// Probes at every move; always false, so moves go on to the other handlers.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    virtual const char* GetName() override { return "OpPickZValue"; }
    /// Probes when a target is set; 0.
    virtual int OnMouseMove(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// The scene object whose periodic lattice is probed; not owned.
    void SetTargetObject(CKWOSGObject* target) { _target = target; }
    CKWOSGObject* GetTargetObject() const { return _target.get(); }
    /// Clears the previous label and shows the nearest node's value when it is close enough.
    void PickZValue(const osgGA::GUIEventAdapter& ea);
    /// A new boxed label with the value, standing at the world position; the caller takes it.
    osgText::Text* CreateZValueLabel(const osg::Vec3f& position, double z);

    osg::Geode* GetLabelGeode() const { return _labelGeode.get(); }

protected:
    virtual ~OpPickZValue();

    osg::ref_ptr<osg::Geode> _labelGeode;
    osg::observer_ptr<CKWOSGObject> _target;
};

} // namespace Grafel
