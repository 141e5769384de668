// The rubber-band rectangle dragged with the left button.

#include "interaction/OpConstructRectangle.h"

#include <osg/Camera>
#include <osg/Geode>

#include "view/toolkit/GeometryFactories.h"
#include "KWV3D_Viewer.h"
#include "view/toolkit/SceneLookup.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

OpConstructRectangle::OpConstructRectangle(osgViewer::Viewer* viewer) : OBaseOperator(viewer)
{
    // The group is created even when no overlay is found; the drag code then still works on it,
    // but nothing shows.
    _layerGroup = new osg::Group;
    _layerGroup->setName("ConstructLayer");
    if (osg::Camera* overlay = GetOrCreateWindowSpaceCamera(dynamic_cast<KWV3D_Viewer*>(viewer)))
        overlay->addChild(_layerGroup.get());
}

OpConstructRectangle::OpConstructRectangle() = default;

OpConstructRectangle::~OpConstructRectangle()
{
    // Through the group's own parents: the viewer may already be going when the operator does.
    if (_layerGroup.valid())
    {
        // Each removal shortens the parent list, so index 0 is the next parent until none is left.
        // The member reference keeps the group alive throughout the loop.
        while (_layerGroup->getNumParents() > 0)
            _layerGroup->getParent(0)->removeChild(_layerGroup.get());
        _layerGroup = nullptr;
    }
}

// Passes left-button events to the handlers and drops their results, so a drag is never reported
// as handled.
bool OpConstructRectangle::handle(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (ea.getHandled())
        return false;
    // An exact comparison: with a second button held as well, presses and drags are ignored.
    const bool leftAlone = ea.getButtonMask() == GUIEventAdapter::LEFT_MOUSE_BUTTON;
    switch (ea.getEventType())
    {
    case GUIEventAdapter::PUSH:
        if (leftAlone)
            OnLButtonDown(ea, aa);
        break;
    // At a release the mask no longer holds the button, so the changed button decides.
    case GUIEventAdapter::RELEASE:
        if (ea.getButton() == GUIEventAdapter::LEFT_MOUSE_BUTTON)
            OnLButtonUp(ea, aa);
        break;
    case GUIEventAdapter::DRAG:
        if (leftAlone)
            OnMouseDrag(ea, aa);
        break;
    default:
        break;
    }
    return false;
}

int OpConstructRectangle::OnLButtonDown(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&)
{
    _startPoint.set(ea.getX(), ea.getY(), 0.0f);
    // Starting both points equal is what lets the release recognise a click without movement.
    _endPoint = _startPoint;
    // The band is drawn in normalised coordinates while the start point stays in pixels: with an x
    // range of 0 to 800, a press at 200 is stored here as -0.5.
    _firstCorner.set(ea.getXnormalized(), ea.getYnormalized(), 0.0f);
    _dragging = true;
    _done = false;
    return 0;
}

int OpConstructRectangle::OnMouseDrag(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&)
{
    if (!_dragging)
        return 0;
    _endPoint.set(ea.getX(), ea.getY(), 0.0f);
    _secondCorner.set(ea.getXnormalized(), ea.getYnormalized(), 0.0f);
    // An operator built without a viewer has no group; it still records the corners but draws
    // nothing.
    if (!_layerGroup.valid())
        return 0;
    // The band is rebuilt for each drag event, so the previous one has to go first.
    RemoveChildByName("Rectangle", _layerGroup.get());
    osg::Geode* rectangle = CreateRectangleGeode(_firstCorner.x(), _firstCorner.y(), _secondCorner.x(),
                                                 _secondCorner.y(), 0.0f, osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f), 2.0f);
    rectangle->setName("Rectangle");
    _layerGroup->addChild(rectangle);
    return 0;
}

// Takes the end point from the last drag event; the position of the release itself is not read.
int OpConstructRectangle::OnLButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&)
{
    if (!_dragging)
        return 0;
    if (_layerGroup.valid())
        RemoveChildByName("Rectangle", _layerGroup.get());
    // A click without movement keeps the drag going: the next drag shows the band again.
    if (_endPoint.x() == _startPoint.x() && _endPoint.y() == _startPoint.y())
        return 0;
    // Replaces the normalised corners by pixels. A press at (100, 50) whose last drag was at (300,
    // 200) leaves exactly these two corners.
    _firstCorner = _startPoint;
    _secondCorner = _endPoint;
    _done = true;
    _dragging = false;
    return 0;
}

} // namespace Grafel
