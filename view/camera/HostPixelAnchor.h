#pragma once
// Grafel::HostPixelAnchor: keeps markup that the host placed in host pixels (y down from the
// window's top edge) at those pixels when the window's height changes.
//
// The window layers count y up from the bottom edge, so such markup is drawn at the height minus
// the host's y; a window that grows or shrinks would otherwise carry it up or down with the bottom
// edge. Installed as the event callback of the markup node (a matrix transform, whose translation
// moves, or a geode or group of polyline geodes, whose vertices move); on each resize it moves the
// node by the change of height since the last one. It never consumes the event.
//
// Owned (ref_ptr) by the node it is the event callback of.

#include <osgGA/GUIEventHandler>

namespace osg
{
class Node;
}

namespace Grafel
{

class HostPixelAnchor : public osgGA::GUIEventHandler
{
public:
    /// `height` is the window height the node was placed for.
    explicit HostPixelAnchor(int height) : _height(height) {}

    using osgGA::GUIEventHandler::handle;
    /// Moves `object` by the change of the window's height on a resize sent by a viewer; false.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                        osg::NodeVisitor* nv) override;

    /// Installs an anchor for `height` on `node`.
    static void Anchor(osg::Node* node, int height);

protected:
    virtual ~HostPixelAnchor() = default;

private:
    int _height;
};

} // namespace Grafel
