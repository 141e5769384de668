// The stored mouse position for GetMousePos and the arrow cursor for ShowMouse.

#include "interaction/OpMarkupMouse.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osgUtil/Tessellator>

#include "KWV3D_Viewer.h"
#include "view/toolkit/SceneLookup.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

namespace
{
// The arrow in pixels, tip (vertex 3) at the origin, pointing up and to the left.
const float ARROW[7][2] = {{10.608f, -18.608f}, {6.608f, -10.608f}, {10.608f, -10.608f}, {0.0f, 0.0f},
                           {0.0f, -15.0f},      {4.0f, -12.0f},     {8.0f, -20.0f}};
} // namespace

OpMarkupMouse::OpMarkupMouse(osgViewer::Viewer* viewer) : OBaseOperator(viewer)
{
    osg::Group* layer = FindOrCreateNamedGroup("2DModelLayer", dynamic_cast<KWV3D_Viewer*>(viewer));
    if (layer)
        layer->addChild(BuildCursor());
}

OpMarkupMouse::OpMarkupMouse() = default;

OpMarkupMouse::~OpMarkupMouse() = default;

osg::Switch* OpMarkupMouse::BuildCursor()
{
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const auto& corner : ARROW)
        vertices->push_back(osg::Vec3(corner[0], corner[1], 0.0f));

    osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
    outline->setVertexArray(vertices.get());
    outline->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, 7));
    osg::ref_ptr<osg::Vec4Array> black = new osg::Vec4Array;
    black->push_back(osg::Vec4(0.001f, 0.001f, 0.001f, 1.0f));
    outline->setColorArray(black.get(), osg::Array::BIND_OVERALL);
    osg::StateSet* outlineState = outline->getOrCreateStateSet();
    outlineState->setAttributeAndModes(new osg::LineWidth(1.0f), osg::StateAttribute::ON);
    outlineState->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // OVERRIDE without ON: the outline stays crisp even under a parent that smooths lines.
    outlineState->setMode(GL_LINE_SMOOTH, osg::StateAttribute::OVERRIDE);

    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    fill->setVertexArray(vertices.get());
    fill->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, 7));
    osg::ref_ptr<osg::Vec4Array> white = new osg::Vec4Array;
    white->push_back(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    fill->setColorArray(white.get(), osg::Array::BIND_OVERALL);
    fill->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // The arrow is concave, which GL_POLYGON cannot fill correctly.
    osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
    tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_GEOMETRY);
    tessellator->setBoundaryOnly(false);
    tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_NONZERO);
    tessellator->retessellatePolygons(*fill);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(outline.get());
    geode->addDrawable(fill.get());

    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
    transform->addChild(geode.get());
    osg::Switch* cursor = new osg::Switch;
    cursor->setName("MarkupMouse");
    cursor->addChild(transform.get(), true);
    _cursorSwitch = cursor;
    _cursorTransform = transform.get();
    return cursor;
}

bool OpMarkupMouse::handle(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (ea.getHandled())
        return false;
    const GUIEventAdapter::EventType type = ea.getEventType();
    if (type == GUIEventAdapter::MOVE)
        OnMouseMove(ea, aa);
    if (type == GUIEventAdapter::MOVE || type == GUIEventAdapter::DRAG)
    {
        // The host counts y down from the top edge, OpenSceneGraph up from the bottom edge.
        _mousePos.x() = static_cast<int>(ea.getX());
        _mousePos.y() = static_cast<int>(static_cast<float>(ea.getWindowHeight()) - ea.getY());
    }
    return false;
}

int OpMarkupMouse::OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&)
{
    osg::ref_ptr<osg::Switch> cursor;
    if (_cursorSwitch.lock(cursor) && cursor->getNumChildren() > 0 && cursor->getValue(0))
        cursor->setAllChildrenOff();
    return 0;
}

void OpMarkupMouse::ShowMouse(int x, int y)
{
    osg::ref_ptr<osg::Switch> cursor;
    osg::ref_ptr<osg::MatrixTransform> transform;
    if (!_cursorSwitch.lock(cursor) || !_cursorTransform.lock(transform))
        return;
    osg::Camera* camera = _viewer ? _viewer->getCamera() : nullptr;
    osg::GraphicsContext* context = camera ? camera->getGraphicsContext() : nullptr;
    const int height = context && context->getTraits() ? context->getTraits()->height : 0;
    // The layer counts pixels up from the bottom edge. In double, so that no host position can
    // overflow the flip.
    transform->setMatrix(osg::Matrixd::translate(x, static_cast<double>(height) - y, 0.0));
    if (cursor->getNumChildren() > 0 && !cursor->getValue(0))
        cursor->setAllChildrenOn();
}

} // namespace Grafel
