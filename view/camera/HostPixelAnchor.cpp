// Markup in host pixels that stays put when the window's height changes.

#include "view/camera/HostPixelAnchor.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osgViewer/Viewer>

#include "view/toolkit/WindowTraits.h"

namespace Grafel
{

namespace
{
/// Moves every vertex of the polyline geodes at or below `node` by `dy`.
void ShiftVertices(osg::Node* node, float dy)
{
    // Tested before the group case because newer OpenSceneGraph releases make a geode a group too;
    // its drawables would then be visited as plain children and nothing would move.
    if (osg::Geode* geode = node->asGeode())
    {
        for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
        {
            osg::Geometry* geometry = geode->getDrawable(i)->asGeometry();
            auto* vertices = geometry ? dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
            if (!vertices)
                continue;
            for (osg::Vec3f& vertex : *vertices)
                vertex.y() += dy;
            // The edit is in place, so OpenSceneGraph must be told: new data to upload, compiled
            // GL objects to drop, and a bound to recompute, or culling would use the old position.
            vertices->dirty();
            geometry->dirtyGLObjects();
            geometry->dirtyBound();
        }
        return;
    }
    if (osg::Group* group = node->asGroup())
        for (unsigned i = 0; i < group->getNumChildren(); ++i)
            ShiftVertices(group->getChild(i), dy);
}
} // namespace

bool HostPixelAnchor::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                             osg::NodeVisitor*)
{
    const osg::GraphicsContext::Traits* traits = nullptr;
    osgViewer::Viewer* viewer = GetResizingViewer(ea, aa, traits);
    auto* node = dynamic_cast<osg::Node*>(object);
    if (!viewer || !traits || !node || traits->height == _height)
        return false;
    // Placed for height 600, host y 50 sits at 550; at height 800 dy is 200 and it moves to 750,
    // still 50 below the top.
    const int dy = traits->height - _height;
    _height = traits->height;
    // Post-multiplying shifts in the parent's space, so the matrix's own scale or rotation leaves
    // dy unchanged.
    if (auto* transform = dynamic_cast<osg::MatrixTransform*>(node))
        transform->setMatrix(transform->getMatrix() * osg::Matrixd::translate(0.0, dy, 0.0));
    else
        ShiftVertices(node, static_cast<float>(dy));
    viewer->requestRedraw();
    return false;
}

void HostPixelAnchor::Anchor(osg::Node* node, int height)
{
    // Replaces the node's current event callback, if it has one.
    if (node)
        node->setEventCallback(new HostPixelAnchor(height));
}

} // namespace Grafel
