// Window and scene markup: polylines in the 2-D layer "2DModelLayer" (window pixels, origin at the
// bottom-left), polylines in "MarkupLayer" (world coordinates) and the circle marker, a window
// camera of its own under "MarkupLayer". Every node is found by name each time, so a draw command
// replaces what the same command drew before and a clear command needs no state of its own.
//
// The layers are reached by the whole-graph lookup, which finds nothing only before InitOSG; the
// commands then change nothing and report 0.

#include "view/KWGrafelInternal.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/MatrixTransform>

#include "view/camera/HostPixelAnchor.h"
#include "view/camera/KWWindowReSizeCallBack.h"
#include "view/toolkit/GeometryFactories.h"
#include "view/toolkit/SceneLookup.h"
#include "view/toolkit/VectorFunctions.h"
#include "view/toolkit/WindowTraits.h"

namespace
{
const char* const WINDOW_LAYER = "2DModelLayer";
const char* const MARKUP_LAYER = "MarkupLayer";
// The window polyline group and the window polyline geode share this name (sic: "Widow").
const char* const WINDOW_POLYLINE = "DrawPolylineOnWidow";
const char* const SCENE_POLYLINE = "DrawPolylineOnSceneGraph";
const char* const CIRCLE_CAMERA = "WindowCamera";
const char* const CIRCLE_TRANSFORM = "DrawCircle";
const char* const MARKUP_RECTANGLE = "MarkupRectangle";
const char* const MARKUP_FREEHAND = "MarkupFreehand";

// The circle geometries are built at this radius and scaled to the requested one.
const float CIRCLE_BASE_RADIUS = 100.0f;
const unsigned int CIRCLE_SEGMENTS = 150;

std::vector<osg::Vec3f> ToVertices(const std::vector<Point3D>& points)
{
    std::vector<osg::Vec3f> vertices;
    vertices.reserve(points.size());
    for (const Point3D& point : points)
        vertices.push_back(Grafel::ToVec3(point));
    return vertices;
}

/// One ring of the circle marker: a unit-radius circle at height z with its own line width.
osg::ref_ptr<osg::Geode> CreateCircleRing(float z, const osg::Vec4f& colour, float lineWidth)
{
    osg::ref_ptr<osg::Geometry> circle =
        Grafel::CreateColorCircleGeometry(CIRCLE_BASE_RADIUS, CIRCLE_SEGMENTS, z, colour);
    // An empty box keeps the marker out of the scene bound that the camera commands fit to.
    circle->setComputeBoundingBoxCallback(new osg::Drawable::ComputeBoundingBoxCallback);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(circle.get());
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(lineWidth), osg::StateAttribute::ON);
    return geode;
}

osg::ref_ptr<osg::Camera> CreateCircleCamera()
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setName(CIRCLE_CAMERA);
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(osg::Camera::POST_RENDER, 10);
    // Depth only: the marker lies over the scene without wiping its colours.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    camera->setViewMatrix(osg::Matrixd::identity());
    // Its projection follows the window as the 2-D layer's does, so the circle stays round.
    camera->setEventCallback(new Grafel::KWWindowReSizeCallBack);
    return camera;
}

/// The white ring under a thinner black one, so the marker shows on light and dark scenes alike.
osg::ref_ptr<osg::MatrixTransform> CreateCircleTransform()
{
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
    transform->setName(CIRCLE_TRANSFORM);
    transform->addChild(CreateCircleRing(0.0f, osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f), 3.0f).get());
    transform->addChild(CreateCircleRing(1.0f, osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f), 1.4f).get());
    return transform;
}
} // namespace

int CKWGrafelInternal::UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(WINDOW_LAYER, _viewer.get());
    int width = 0, height = 0;
    if (!layer || !Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return 0;
    osg::Group* group = Grafel::FindOrCreateChildGroup(WINDOW_POLYLINE, layer);
    if (!group)
        return -1;
    Grafel::RemoveAllChildren(group);

    for (const std::vector<Point3D>& polyline : polylines)
    {
        if (polyline.empty())
            continue;
        std::vector<osg::Vec3f> vertices;
        vertices.reserve(polyline.size() + 1);
        // Host window positions: y counts down from the top edge, the 2-D layer's up from the bottom.
        for (const Point3D& p : polyline)
            vertices.emplace_back(static_cast<float>(p.x() + offset.x()),
                                  static_cast<float>(height - (p.y() + offset.y())),
                                  static_cast<float>(p.z() + offset.z()));
        vertices.push_back(vertices.front());

        osg::ref_ptr<osg::Geode> geode = Grafel::CreatePolylineGeode(vertices, 0);
        if (!geode.valid())
            continue;
        geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(1.0f), osg::StateAttribute::ON);
        group->addChild(geode.get());
    }
    Grafel::HostPixelAnchor::Anchor(group, height);
    RequestRedraw();
    return 0;
}

void CKWGrafelInternal::ClearPolyLineOnScreen()
{
    // Empties the markup rectangle only; the window polylines stay until the next
    // UpdatePolyLineOnScreen or ClearPolylineOnWindow.
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(MARKUP_LAYER, _viewer.get());
    if (!layer)
        return;
    Grafel::RemoveAllChildren(Grafel::FindOrCreateChildGroup(MARKUP_RECTANGLE, layer));
    RequestRedraw();
}

int CKWGrafelInternal::DrawPolylineOnWindow(std::vector<Point3D>& points)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(WINDOW_LAYER, _viewer.get());
    if (!layer)
        return 0;
    ClearPolylineOnWindow();
    osg::ref_ptr<osg::Geode> geode = Grafel::CreatePolylineGeode(ToVertices(points), 0);
    if (geode.valid())
    {
        geode->setName(WINDOW_POLYLINE);
        layer->addChild(geode.get());
    }
    RequestRedraw();
    return 1;
}

int CKWGrafelInternal::DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int mode)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(WINDOW_LAYER, _viewer.get());
    int width = 0, height = 0;
    if (!layer || !Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return 0;
    ClearPolylineOnWindow();
    std::vector<osg::Vec3f> vertices = ToVertices(points);
    // Host window positions: y counts down from the top edge.
    for (osg::Vec3f& vertex : vertices)
        vertex.y() = static_cast<float>(height) - vertex.y();
    osg::ref_ptr<osg::Geode> geode = Grafel::CreatePolylineGeode(vertices, mode);
    if (geode.valid())
    {
        geode->setName(WINDOW_POLYLINE);
        Grafel::HostPixelAnchor::Anchor(geode.get(), height);
        layer->addChild(geode.get());
    }
    RequestRedraw();
    return 1;
}

int CKWGrafelInternal::ClearPolylineOnWindow()
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(WINDOW_LAYER, _viewer.get());
    if (!layer)
        return 0;
    const bool removed = Grafel::RemoveChildByName(WINDOW_POLYLINE, layer);
    RequestRedraw();
    return removed ? 1 : 0;
}

int CKWGrafelInternal::DrawPolylineOnSceneGraph(std::vector<Point3D>& points)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(MARKUP_LAYER, _viewer.get());
    if (!layer)
        return 0;
    ClearPolylineOnSceneGraph();
    osg::ref_ptr<osg::Geode> geode = Grafel::CreatePolylineGeode(ToVertices(points), 0);
    if (geode.valid())
    {
        geode->setName(SCENE_POLYLINE);
        layer->addChild(geode.get());
    }
    RequestRedraw();
    return 1;
}

int CKWGrafelInternal::ClearPolylineOnSceneGraph()
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(MARKUP_LAYER, _viewer.get());
    if (!layer)
        return 0;
    const bool removed = Grafel::RemoveChildByName(SCENE_POLYLINE, layer);
    RequestRedraw();
    return removed ? 1 : 0;
}

int CKWGrafelInternal::DrawCircleOnWindow(int x, int y, float radius)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(MARKUP_LAYER, _viewer.get());
    int width = 0, height = 0;
    if (!layer || !Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return 0;

    osg::Camera* camera = dynamic_cast<osg::Camera*>(Grafel::FindLastChildByName(CIRCLE_CAMERA, layer));
    if (!camera)
    {
        osg::ref_ptr<osg::Camera> created = CreateCircleCamera();
        layer->addChild(created.get());
        camera = created.get();
    }
    // Refreshed on every draw as well as on every resize.
    camera->setProjectionMatrixAsOrtho2D(0.0, width, 0.0, height);

    osg::MatrixTransform* transform =
        dynamic_cast<osg::MatrixTransform*>(Grafel::FindLastChildByName(CIRCLE_TRANSFORM, camera));
    if (!transform)
    {
        osg::ref_ptr<osg::MatrixTransform> created = CreateCircleTransform();
        camera->addChild(created.get());
        transform = created.get();
    }
    const float scale = radius / CIRCLE_BASE_RADIUS;
    const double flippedY = static_cast<double>(height) - y;
    transform->setMatrix(osg::Matrixd::scale(scale, scale, 1.0) * osg::Matrixd::translate(x, flippedY, 0.0));
    Grafel::HostPixelAnchor::Anchor(transform, height);

    RequestRedraw();
    return 1;
}

int CKWGrafelInternal::ClearCircleOnWindow()
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(MARKUP_LAYER, _viewer.get());
    if (!layer)
        return 0;
    Grafel::RemoveChildByName(CIRCLE_CAMERA, layer);
    RequestRedraw();
    return 1;
}

void CKWGrafelInternal::ClearMarkUp()
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(WINDOW_LAYER, _viewer.get());
    if (!layer)
        return;
    Grafel::RemoveChildByName(MARKUP_FREEHAND, layer);
    RequestRedraw();
}
