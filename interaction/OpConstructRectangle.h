#pragma once
// Grafel::OpConstructRectangle: lets the user drag a rectangle with the left button.
//
// While the button is held a white rubber band follows the mouse in the window-space overlay
// camera "WindowSpace" (normalised window coordinates, -1 to 1); on a release away from the press
// point the two corners are kept in window pixels. The operator owns its group "ConstructLayer"
// and takes it out of the overlay when it goes; whoever installs the operator holds it through the
// viewer's handler list. Nothing in the library installs it.

#include <osg/Group>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "interaction/OBaseOperator.h"

namespace Grafel
{

class OpConstructRectangle : public OBaseOperator
{
public:
    /// Adds the group "ConstructLayer" to the overlay camera "WindowSpace" (found or created).
    explicit OpConstructRectangle(osgViewer::Viewer* viewer);
    /// No viewer and no group.
    OpConstructRectangle();

    using OBaseOperator::handle;
    /// Left press, left release and drags with the left button alone; always false, so the
    /// camera manipulator sees these events too.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    virtual const char* GetName() override { return "OpConstructRectangle"; }
    /// Starts a drag at the press point; 0.
    virtual int OnLButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    /// Ends the drag unless the mouse is back at the press pixel; 0.
    virtual int OnLButtonUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    /// Redraws the rubber band to the mouse; 0.
    virtual int OnMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// True once a rectangle of non-zero size has been released.
    bool IsDone() const { return _done; }
    /// While dragging in normalised window coordinates, after a completed release in pixels.
    const osg::Vec3f& GetFirstCorner() const { return _firstCorner; }
    const osg::Vec3f& GetSecondCorner() const { return _secondCorner; }
    void SetCorners(const osg::Vec3f& first, const osg::Vec3f& second)
    {
        _firstCorner = first;
        _secondCorner = second;
    }
    osg::Group* GetLayerGroup() const { return _layerGroup.get(); }

protected:
    virtual ~OpConstructRectangle();

    bool _done = false;
    osg::Vec3f _firstCorner;
    osg::Vec3f _secondCorner;
    osg::ref_ptr<osg::Group> _layerGroup;
};

} // namespace Grafel
