// Clicking a polygon onto the view, with its rubber band and its closing snap.

#include "interaction/OpDrawPolyline.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>

#include "KWV3D_Viewer.h"
#include "view/toolkit/SceneLookup.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

namespace
{
// The z given to each projected vertex, whatever depth the unprojection yields.
const float VERTEX_Z = 0.1f;
// A press this close to the first vertex closes the polygon; the rubber band snaps shut a
// little earlier so the user sees the closing coming.
const float CLOSE_DISTANCE = 5.0f;
const float SNAP_DISTANCE = 10.0f;
} // namespace

OpDrawPolyline::OpDrawPolyline(osgViewer::Viewer* viewer) : OBaseOperator(viewer)
{
    // The group is only observed; the scene's references keep it alive.
    osg::Group* markup = FindOrCreateNamedGroup("MarkupLayer", dynamic_cast<KWV3D_Viewer*>(viewer));
    _polylineGroup = FindOrCreateChildGroup("constructpolyline", markup);
}

// The group is shared between instances, so this also clears what another instance has drawn
// there.
OpDrawPolyline::~OpDrawPolyline()
{
    osg::ref_ptr<osg::Group> group;
    if (_polylineGroup.lock(group))
        RemoveAllChildren(group.get());
}

// Any non-zero handler result counts as handled, so both -1 from the first press and 1 from a move
// consume the event.
bool OpDrawPolyline::handle(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (ea.getHandled())
        return false;
    if (ea.getEventType() == GUIEventAdapter::PUSH && ea.getButtonMask() == GUIEventAdapter::LEFT_MOUSE_BUTTON)
        return OnLButtonDown(ea, aa) != 0;
    // While no polygon is open, moves are left to the other handlers.
    if (ea.getEventType() == GUIEventAdapter::MOVE && !_finished)
        return OnMouseMove(ea, aa) != 0;
    return false;
}

bool OpDrawPolyline::ProjectEvent(const GUIEventAdapter& ea, osg::Vec3f& world, osg::Vec3f& window,
                                  osg::Matrixd& vpw) const
{
    if (!ComputeVPW(vpw))
        return false;
    // A singular matrix is used as the inversion leaves it, as the drawing has nothing better.
    const osg::Matrixd inverse = osg::Matrixd::inverse(vpw);
    window.set(ea.getX(), ea.getY(), 0.0f);
    // The product treats the point as a row vector and divides by w, undoing the view, projection
    // and window steps in one go.
    world = window * inverse;
    world.z() = VERTEX_Z;
    return true;
}

float OpDrawPolyline::DistanceToFirst(const osg::Matrixd& vpw, const osg::Vec3f& window) const
{
    // The stored vertex is in world coordinates, so it is projected again for each test; the
    // distance stays in screen pixels after the camera has moved.
    osg::Vec3f first = osg::Vec3f(_points.front().x(), _points.front().y(), 0.0f) * vpw;
    first.z() = 0.0f;
    return (first - window).length();
}

int OpDrawPolyline::OnLButtonDown(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&)
{
    osg::Matrixd vpw;
    osg::Vec3f world, window;
    // Fails before any state changes, so a press that cannot be projected leaves the polygon as it
    // was.
    if (!ProjectEvent(ea, world, window, vpw))
        return 0;

    // A new operator also starts out finished, with no points, so its first press takes this path
    // as well. The empty list passed on wipes the previous drawing.
    if (_finished)
    {
        _points.clear();
        _finished = false;
        BuildPolylineGeode(_points);
    }

    // The first vertex is consumed so that the camera manipulator does not start a drag with it.
    if (_points.empty())
    {
        _points.push_back(world);
        return -1;
    }

    // The test is strict: with the first vertex at (100, 100), a press at (103, 103) is about 4.2
    // pixels away and closes, while (103, 104) is exactly 5 away and adds a vertex.
    if (DistanceToFirst(vpw, window) < CLOSE_DISTANCE)
    {
        const osg::Vec3f first = _points.front();
        // An exact copy of the first vertex, which BuildPolylineGeode recognises by comparing the
        // two ends of the list.
        _points.push_back(first);
        _finished = true;
    }
    else
        _points.push_back(world);
    BuildPolylineGeode(_points);
    return 0;
}

int OpDrawPolyline::OnMouseMove(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&)
{
    osg::Matrixd vpw;
    osg::Vec3f world, window;
    // The empty check also protects DistanceToFirst, which reads the first vertex unconditionally.
    if (!ProjectEvent(ea, world, window, vpw) || _points.empty())
        return 0;

    // The mouse position goes into a copy, so moving never adds a vertex to the polygon itself.
    std::vector<osg::Vec3f> preview = _points;
    if (DistanceToFirst(vpw, window) < SNAP_DISTANCE)
        preview.push_back(_points.front());
    else
        preview.push_back(world);
    BuildPolylineGeode(preview);
    return 1;
}

void OpDrawPolyline::GetPolyline(std::vector<Point2D>& out) const
{
    out.clear();
    // The list is emptied before this check, so a caller never keeps vertices of an earlier
    // polygon.
    if (!_finished || _points.empty())
        return;
    out.reserve(_points.size());
    for (const osg::Vec3f& point : _points)
        out.push_back(Point2D(point.x(), point.y()));
}

void OpDrawPolyline::BuildPolylineGeode(const std::vector<osg::Vec3f>& points)
{
    osg::ref_ptr<osg::Group> group;
    if (!_polylineGroup.lock(group))
        return;
    // Clearing comes before the size check, so a list of 0 or 1 points removes the old drawing and
    // leaves the group empty.
    RemoveAllChildren(group.get());
    if (points.size() < 2)
        return;

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(2.0f), osg::StateAttribute::ON);

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(points.begin(), points.end());
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(points.size())));

    // A closed polygon is drawn wider than the open one still being clicked.
    const bool closed = points.front() == points.back();
    osg::StateSet* state = geometry->getOrCreateStateSet();
    // Set on the geometry, this width takes precedence over the geode's. A preview snapped to the
    // first vertex counts as closed too and is drawn at 2.
    state->setAttributeAndModes(new osg::LineWidth(closed ? 2.0f : 1.0f), osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    // Overall binding applies the single colour, and below the single normal, to all vertices,
    // however many there are.
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0.0f, 0.0f, 1.0f));
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);

    geode->addDrawable(geometry.get());
    // The group's reference keeps the geode alive once the local pointers are gone.
    group->addChild(geode.get());
}

} // namespace Grafel
