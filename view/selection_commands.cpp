// Selection and pick commands: the pick by window position, the selection list read-outs, and the
// commands that act on every selected object at once. The selection itself is the view's
// SelectionManager; the picked point, direction and hover object come from its ViewerSelector.

#include "view/KWGrafelInternal.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/PolytopeIntersector>

#include "KWObject.h"
#include "interaction/KWOSGPickHandler.h"
#include "interaction/SelectionManager.h"
#include "interaction/ViewerSelector.h"
#include "scene/KWOSGObject.h"

namespace
{

/// Node mask of the model layer: picks see the host's objects and nothing else.
const unsigned MODEL_TRAVERSAL_MASK = 4;
/// Half the side of the pick box, in pixels.
const double PICK_HALF_BOX = 5.0;
/// The colour of HilightObject: orange.
const osg::Vec4 HILIGHT_COLOR(1.0f, 0.65f, 0.0f, 1.0f);

} // namespace

// While _viewerSelector is null, the PickedPoint overloads and PickedDir return 0 and PickedObject
// returns -1, so hover and pick read-outs need this call first.
void CKWGrafelInternal::InitViewerSelector()
{
    _viewerSelector = new ViewerSelector(_viewer.get());
}

void CKWGrafelInternal::ReleaseViewerSelector()
{
    _viewerSelector = nullptr;
}

const std::vector<int>& CKWGrafelInternal::GetSelVlKeyList()
{
    // One list per calling thread, filled here under the scene lock: the host copies it after the
    // lock is released, which another thread's refill must not overlap. A reference handed out
    // earlier shows the latest refill on the same thread, from whichever view.
    static thread_local std::vector<int> keys;
    keys.clear();
    if (!_selectionManager.valid())
        return keys;
    for (int i = 0; i < _selectionManager->GetSelectedCount(); ++i)
    {
        const int key = GetVlKey(_selectionManager->GetSelected(i));
        if (key >= 0)
            keys.push_back(key);
    }
    return keys;
}

int CKWGrafelInternal::NbSelected()
{
    return _selectionManager.valid() ? _selectionManager->GetSelectedCount() : 0;
}

// A result of -1 stands for no selection manager or for a null entry at that index.
int CKWGrafelInternal::SelectedObjVlKey(int index)
{
    if (!_selectionManager.valid())
        return -1;
    CKWOSGObject* object = _selectionManager->GetSelected(index);
    return object ? GetVlKey(object) : -1;
}

// The point is zeroed before any check, so a return of 0 leaves the origin in it and not a stale
// value. Only the return value tells a missing pick from a pick at the origin.
int CKWGrafelInternal::PickedPoint(Point3D& point)
{
    point = Point3D(0.0, 0.0, 0.0);
    if (!_viewerSelector.valid() || !_viewerSelector->IsPointPicked())
        return 0;
    const osg::Vec3f picked = _viewerSelector->GetPickedPoint();
    point = Point3D(picked.x(), picked.y(), picked.z());
    return 1;
}

int CKWGrafelInternal::PickedPoint(Point3D& point, Point3D& direction)
{
    direction = Point3D(0.0, 0.0, 0.0);
    // The one-argument overload also checks the selector, so _viewerSelector can be dereferenced
    // below once it has returned 1.
    if (PickedPoint(point) == 0)
        return 0;
    const osg::Vec3d picked = _viewerSelector->GetPickedDir();
    direction = Point3D(picked.x(), picked.y(), picked.z());
    return 1;
}

// The direction is read only together with a picked point; without one it comes back as zero and
// the result is 0.
int CKWGrafelInternal::PickedDir(Point3D& direction)
{
    Point3D point;
    return PickedPoint(point, direction);
}

int CKWGrafelInternal::PickedPoint2D(pickPoint2D&)
{
    return 0;
}

int CKWGrafelInternal::PickedPoint3D(pickPoint3D&)
{
    return 0;
}

// Returns 1 with the scene object under the position, otherwise 0. When nothing is hit, or there
// is no camera or window size, object keeps its old value; when the hit path holds no scene
// object, it becomes null.
int CKWGrafelInternal::PickObject(int x, int y, CKWOSGObject*& object, bool yIsGl)
{
    osg::Camera* camera = _viewer.valid() ? _viewer->getCamera() : nullptr;
    if (!camera)
        return 0;
    // Doubles throughout: the box edges of a position near the int limits must not overflow.
    double windowY = y;
    if (!yIsGl)
    {
        const osg::GraphicsContext* context = camera->getGraphicsContext();
        if (!context || !context->getTraits())
            return 0;
        // The intersector's window coordinates count y upwards from the bottom, so a y counted
        // from the top is flipped: in a window 600 high, y = 100 becomes 500 and the box spans 495
        // to 505.
        windowY = double(context->getTraits()->height) - double(y);
    }
    const double windowX = x;

    osg::ref_ptr<osgUtil::PolytopeIntersector> intersector =
        new osgUtil::PolytopeIntersector(osgUtil::Intersector::WINDOW, windowX - PICK_HALF_BOX,
                                         windowY - PICK_HALF_BOX, windowX + PICK_HALF_BOX, windowY + PICK_HALF_BOX);
    osgUtil::IntersectionVisitor visitor(intersector.get());
    // The mask has to be set before the camera accepts the visitor, as it decides which nodes the
    // traversal enters.
    visitor.setTraversalMask(MODEL_TRAVERSAL_MASK);
    camera->accept(visitor);

    if (!intersector->containsIntersections())
        return 0;
    // Only the first intersection is looked at; if its path leads to no scene object, later ones
    // are not tried.
    object = FindNearestOSGObject(intersector->getFirstIntersection().nodePath);
    return object ? 1 : 0;
}

// Gives the key of the object detected under the mouse, not of a selected one; -1 if there is none
// or it has no host object behind it.
int CKWGrafelInternal::PickedObject()
{
    if (!_viewerSelector.valid())
        return -1;
    CKWOSGObject* detected = _viewerSelector->GetDynamicDetectedObject();
    if (!detected || !detected->GetKWObject())
        return -1;
    return detected->GetKWObject()->GetVlKey();
}

void CKWGrafelInternal::SetPickMode(int mode)
{
    if (!_viewer.valid())
        return;
    // The mode goes to each pick handler registered on the viewer; handlers of other types fail
    // the cast and are passed over.
    for (const auto& handler : _viewer->getEventHandlers())
    {
        if (CKWOSGPickHandler* pickHandler = dynamic_cast<CKWOSGPickHandler*>(handler.get()))
            pickHandler->SetPickMode(mode);
    }
    RequestRedraw();
}

void CKWGrafelInternal::HilightObject(CKWOSGObject* object)
{
    if (!object)
        return;
    if (_selectionManager.valid())
        _selectionManager->Highlight(object, HILIGHT_COLOR);
    RequestRedraw();
}

// Goes straight to the object, so unlike HilightObject it needs no selection manager.
void CKWGrafelInternal::UnHilightObject(CKWOSGObject* object)
{
    if (object)
        object->Unhighlight();
}

// Returns -1 only for a null object and 0 in every other case.
int CKWGrafelInternal::SelectObject(CKWOSGObject* object)
{
    if (!object)
        return -1;
    if (_selectionManager.valid())
        _selectionManager->Select(object, false);
    RequestRedraw();
    return 0;
}

void CKWGrafelInternal::DeSelectSelList()
{
    if (!_selectionManager.valid())
        return;
    // Deselecting shrinks the list, so the loop takes the current first entry each time instead of
    // counting an index up, which would skip entries. It ends only because Deselect lowers the
    // count.
    while (_selectionManager->GetSelectedCount() > 0)
        _selectionManager->Deselect(_selectionManager->GetSelected(0));
    RequestRedraw();
}

// The flag is handed to SetVisibility as it is: true shows the selected objects, false hides them.
// They stay in the selection list either way.
void CKWGrafelInternal::InvisibleSelList(bool visible)
{
    if (!_selectionManager.valid())
        return;
    for (int i = 0; i < _selectionManager->GetSelectedCount(); ++i)
    {
        CKWOSGObject* object = _selectionManager->GetSelected(i);
        object->SetVisibility(visible);
        object->Update(OSG_UPDATE_VISIBILITY);
    }
    RequestRedraw();
}

void CKWGrafelInternal::TransparentSelList(bool transparent)
{
    if (!_selectionManager.valid())
        return;
    _selectionManager->SetTransparent(transparent);
    RequestRedraw();
}

void CKWGrafelInternal::WireframeSelList(bool wireframe)
{
    if (!_selectionManager.valid())
        return;
    for (int i = 0; i < _selectionManager->GetSelectedCount(); ++i)
    {
        CKWOSGObject* object = _selectionManager->GetSelected(i);
        object->SetWireframe(wireframe);
        // Update follows the setter, with the flag for the polygon mode, so that it works from the
        // new wireframe value.
        object->Update(OSG_UPDATE_POLYGON_MODE);
    }
    RequestRedraw();
}
