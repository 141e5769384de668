#pragma once
// SelectionManager: the list of scene objects the host has selected, with their selection
// highlight and the transparency switch for all of them at once.
//
// One per view, created by the view's set-up and held by the view's internal object through a
// ref_ptr; the object table and the operators keep plain pointers to it. The lists hold plain
// pointers to scene objects and keep none of them alive: whoever releases a scene object
// deselects it first. After a change it asks the viewer for a redraw, so that on-demand frame
// scheduling shows the change; without a viewer it works the same and asks nothing.

#include <osg/Referenced>
#include <osg/Vec4>
#include <osg/observer_ptr>

#include <vector>

#include "KWV3D_Viewer.h"

class CKWOSGObject;

class SelectionManager : public osg::Referenced
{
public:
    /// The viewer may be null; it is watched, not owned, so it may go before this list.
    explicit SelectionManager(Grafel::KWV3D_Viewer* viewer);

    /// Appends the object unless it is null or already selected; highlights it in dark red
    /// unless `noHighlight` is set.
    void Select(CKWOSGObject* object, bool noHighlight);
    /// Turns the object's highlight on in the colour (keeping a transparent object's own alpha);
    /// an object already highlighted keeps its colour.
    void Highlight(CKWOSGObject* object, const osg::Vec4& color);
    /// Turns the highlight of a selected object off; other objects are left alone.
    void Unhighlight(CKWOSGObject* object);
    /// Unhighlights the object and takes it out of both lists.
    void Deselect(CKWOSGObject* object);
    /// Deselects every selected object.
    void Clear();

    /// Number of selected objects.
    int GetSelectedCount() const { return static_cast<int>(_selected.size()); }
    /// The selected object at the index, null outside 0 … count - 1.
    CKWOSGObject* GetSelected(int index) const;

    /// Switches transparency for every selected object.
    void SetTransparent(bool on);
    /// Appends the object to the secondary list unless it is null or already there.
    void AddToSecondaryList(CKWOSGObject* object);
    /// True for a null object, so that callers never list one; else whether it is selected.
    bool IsSelected(CKWOSGObject* object) const;

    /// The secondary list, in the order of addition.
    const std::vector<CKWOSGObject*>& GetSecondaryList() const { return _secondary; }

protected:
    virtual ~SelectionManager();

    /// Asks the viewer, when there still is one, for a frame.
    void RequestRedraw();

    std::vector<CKWOSGObject*> _selected;
    std::vector<CKWOSGObject*> _secondary;
    osg::observer_ptr<Grafel::KWV3D_Viewer> _viewer;
};
