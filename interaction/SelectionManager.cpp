/*
 * Keeps two lists of plain object pointers and turns a change of selection into highlight state on
 * the object, a colour update and a redraw request. Select guards with IsSelected, lights the
 * object through Highlight and then lists it; Deselect goes the opposite way, and Clear repeats
 * Deselect over the selected list. Highlight does not consult the lists, whereas Unhighlight acts
 * only on an object still in the selected one.
 */
#include "interaction/SelectionManager.h"

#include <algorithm>

#include "scene/KWOSGObject.h"

namespace
{

/// The selection highlight: a dark red.
const osg::Vec4 kSelectionColor(0.7f, 0.0f, 0.0f, 1.0f);

} // namespace

SelectionManager::SelectionManager(Grafel::KWV3D_Viewer* viewer)
    : _viewer(viewer)
{
}

SelectionManager::~SelectionManager() {}

void SelectionManager::Select(CKWOSGObject* object, bool noHighlight)
{
    // A null object stops here too, since IsSelected answers true for it, so the list never
    // receives a null or a duplicate.
    if (IsSelected(object))
        return;
    if (!noHighlight)
        Highlight(object, kSelectionColor);
    _selected.push_back(object);
}

void SelectionManager::Highlight(CKWOSGObject* object, const osg::Vec4& color)
{
    // An object that already shows a highlight (say the view's orange hover colour) keeps it.
    if (!object || object->IsHighlighted())
        return;
    object->SetHighlighted(true);
    if (object->IsTransparent())
        object->SetHighlightColor(osg::Vec4(color.r(), color.g(), color.b(), object->GetAlpha()));
    else
        object->SetHighlightColor(color);
    object->Update(OSG_UPDATE_COLOR);
    RequestRedraw();
}

void SelectionManager::Unhighlight(CKWOSGObject* object)
{
    if (!object)
        return;
    if (std::find(_selected.begin(), _selected.end(), object) == _selected.end())
        return;
    object->SetHighlighted(false);
    object->Update(OSG_UPDATE_COLOR);
    RequestRedraw();
}

void SelectionManager::Deselect(CKWOSGObject* object)
{
    if (!object)
        return;
    auto selected = std::find(_selected.begin(), _selected.end(), object);
    if (selected != _selected.end())
    {
        // Must come before the erase: Unhighlight ignores an object that is no longer in
        // _selected, and its highlight would stay on.
        Unhighlight(object);
        // Unhighlight does not change the list, so the iterator is still good.
        _selected.erase(selected);
    }
    auto secondary = std::find(_secondary.begin(), _secondary.end(), object);
    if (secondary != _secondary.end())
        _secondary.erase(secondary);
    RequestRedraw();
}

// Deselect also takes each object out of the secondary list; an object listed only there stays.
void SelectionManager::Clear()
{
    // Deselect erases the entry, so the next one moves into the same index.
    std::size_t index = 0;
    while (index < _selected.size())
    {
        if (_selected[index])
            Deselect(_selected[index]);
        else
            ++index;
    }
    _selected.clear();
    RequestRedraw();
}

CKWOSGObject* SelectionManager::GetSelected(int index) const
{
    if (index < 0 || index >= GetSelectedCount())
        return nullptr;
    return _selected[static_cast<std::size_t>(index)];
}

void SelectionManager::SetTransparent(bool on)
{
    for (CKWOSGObject* object : _selected)
    {
        if (object)
            object->SetTransparent(on);
    }
    RequestRedraw();
}

void SelectionManager::AddToSecondaryList(CKWOSGObject* object)
{
    if (!object)
        return;
    if (std::find(_secondary.begin(), _secondary.end(), object) == _secondary.end())
        _secondary.push_back(object);
}

bool SelectionManager::IsSelected(CKWOSGObject* object) const
{
    if (!object)
        return true;
    return std::find(_selected.begin(), _selected.end(), object) != _selected.end();
}

void SelectionManager::RequestRedraw()
{
    // The locked reference holds the viewer through the call, so it cannot be destroyed between
    // the test and the request.
    osg::ref_ptr<Grafel::KWV3D_Viewer> viewer;
    if (_viewer.lock(viewer))
        viewer->requestRedraw();
}
