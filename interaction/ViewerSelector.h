#pragma once
// ViewerSelector: gathers scene objects by picking in window coordinates and keeps what it found:
// its own list of picked objects, the object whose hover highlight is on (the dynamically
// detected object), and a picked point and direction.
//
// One per view, created by the view's set-up on the view's viewer and released by the view's
// internal object at teardown; the view holds the only counted reference. It is independent of
// the view's SelectionManager. It watches the scene objects it lists without keeping them alive,
// so an object released by the object table simply drops out of it; callers may hold the
// pointers it returns only for the duration of one command.

#include <osg/Camera>
#include <osg/Referenced>
#include <osg/Vec3d>
#include <osg/Vec3f>
#include <osg/observer_ptr>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>
#include <osgViewer/ViewerBase>

#include <vector>

#include "interaction/PrimitiveBounds.h"

class CKWOSGObject;

namespace Grafel
{
class KWV3D_Viewer;
}

class ViewerSelector : public osg::Referenced
{
public:
    /// A selector without a viewer.
    ViewerSelector();
    /// The viewer is not owned and not read; it only records which view the selector serves.
    explicit ViewerSelector(osgViewer::ViewerBase* viewer);

    /// Hover pass: finds the nearest scene object under the mouse and moves the hover highlight
    /// to it (or off). Never consumes the event, so it always returns false.
    bool DetectDynamicObject(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    /// Switches the hover highlight off and forgets the detected object.
    void UnlightDynamicDetectedObject();

    /// Appends every object met by the window rectangle that is not listed yet, storing the hit
    /// point of the last new one; nothing without a camera.
    void SelectInRect(osg::Camera* camera, int x1, int y1, int x2, int y2);
    /// Appends and returns the first object in a 5-pixel box around the mouse that is not listed
    /// yet; null without a camera or when there is none. Stores no point.
    CKWOSGObject* SelectAtMouse(osg::Camera* camera, const osgGA::GUIEventAdapter& ea);

    /// Appends an object not yet listed, makes it the detected object (its highlight is left as
    /// it is) and sets the picked flag.
    void AddSelected(CKWOSGObject* object);
    /// Empties the list, forgets the detected object without unhighlighting it, clears the flag.
    void ClearSelection();
    /// Number of listed objects.
    int GetSelectedCount() const { return static_cast<int>(_pickedList.size()); }
    /// The listed object at the index; null outside 0 … count - 1.
    CKWOSGObject* GetSelected(int index) const;
    /// True for a null object, so that callers never list one; else whether it is listed.
    bool IsSelected(CKWOSGObject* object) const;

    /// Stores the point and sets the picked flag.
    void SetPickedPoint(const osg::Vec3d& point);
    /// Stores the direction; the picked flag is left alone.
    void SetPickedDir(const osg::Vec3d& direction) { _pickedDir = direction; }
    /// The stored point in single precision.
    osg::Vec3f GetPickedPoint() const;
    /// Whether a pick has stored a point.
    bool IsPointPicked() const { return _pointPicked; }
    /// The stored direction.
    osg::Vec3d GetPickedDir() const { return _pickedDir; }
    /// The object whose hover highlight is on; null when there is none.
    CKWOSGObject* GetDynamicDetectedObject() const;

    /// Object types (bit mask) whose hover highlight the hover pass switches on; all by default.
    void SetKindMask(int mask) { _kindMask = mask; }
    /// The object types whose hover highlight the hover pass switches on.
    int GetKindMask() const { return _kindMask; }

    /// Replaces the blue "SelPoint" marker in the "ConstructLayer" group with one at the point.
    void ShowSelPoint(const osg::Vec3f& point, Grafel::KWV3D_Viewer* viewer);

protected:
    virtual ~ViewerSelector();

    osgViewer::ViewerBase* _viewer = nullptr;
    std::vector<osg::observer_ptr<CKWOSGObject>> _pickedList;
    osg::observer_ptr<CKWOSGObject> _detected;
    bool _pointPicked = false;
    osg::Vec3d _pickedPoint;
    osg::Vec3d _pickedDir;
    int _kindMask = -1;
    /// Kept between hover passes, so that each pass skips what cannot meet its box or ray.
    osg::ref_ptr<Grafel::PrimitiveBounds> _primitiveBounds = new Grafel::PrimitiveBounds;
};
