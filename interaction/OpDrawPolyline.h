#pragma once
// Grafel::OpDrawPolyline: the operator with which the user clicks a polygon onto the view.
//
// Each left click adds a vertex, a rubber band follows the mouse from the last vertex, and a
// click within 5 pixels of the first vertex closes the polygon. The drawing goes into the group
// "constructpolyline" under "MarkupLayer", which every instance shares and which the scene keeps
// alive. Created by the view's EnableOpDrawPolygon and held by the viewer's handler list and the
// view's current-operator slot; its destructor clears the drawing.

#include <osg/Group>
#include <osg/Vec3f>
#include <osg/observer_ptr>

#include <vector>

#include "interaction/OBaseOperator.h"
#include "Point2D.h"

namespace Grafel
{

class OpDrawPolyline : public OBaseOperator
{
public:
    explicit OpDrawPolyline(osgViewer::Viewer* viewer);

    using OBaseOperator::handle;
    /// Left presses (left button alone) and, while a polygon is open, moves; false for an event
    /// already handled.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    virtual const char* GetName() override { return "OpDrawPolyline"; }
    /// Adds a vertex or closes the polygon; -1 for the first vertex, so that press is consumed.
    virtual int OnLButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
    /// Redraws the rubber band; 1 while a polygon is being drawn.
    virtual int OnMouseMove(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// The closed polygon's vertices (x, y), the first repeated at the end; out is emptied and
    /// stays empty while the polygon is open.
    void GetPolyline(std::vector<Point2D>& out) const;
    /// Replaces the drawing with a line strip through the list; fewer than 2 entries draw nothing.
    void BuildPolylineGeode(const std::vector<osg::Vec3f>& points);

    /// The vertices in world coordinates (z 0.1).
    const std::vector<osg::Vec3f>& GetPoints() const { return _points; }
    /// True while a closed polygon is held, and for a new operator.
    bool IsFinished() const { return _finished; }
    osg::Group* GetPolylineGroup() const { return _polylineGroup.get(); }

protected:
    virtual ~OpDrawPolyline();

    /// The window point under the event in world coordinates with z 0.1, the window pixel
    /// (x, y, 0) and the window matrix; false without a camera to project through.
    bool ProjectEvent(const osgGA::GUIEventAdapter& ea, osg::Vec3f& world, osg::Vec3f& window,
                      osg::Matrixd& vpw) const;
    /// Pixel distance between the first vertex, as the window shows it, and the window point.
    float DistanceToFirst(const osg::Matrixd& vpw, const osg::Vec3f& window) const;

    std::vector<osg::Vec3f> _points;
    osg::observer_ptr<osg::Group> _polylineGroup;
    bool _finished = true;
};

} // namespace Grafel
