#pragma once
// OSGObjectTable: the map from host-object key to scene object, and the code that hangs scene
// objects into the model layer "3DModelLayer" or, for temporary host objects, "TempLayer".
//
// One per view, created by the view's set-up once the viewer and its layers exist and owned by
// the view's internal object, which deletes it at teardown. The map holds one counted reference
// to each scene object; the layer holds the other through layer -> switch -> transform -> object.
// Everyone else (commands, operators, the selection list) holds plain pointers and must not keep
// them past a removal. Viewer, layers, selection list and owner are borrowed, never owned.

#include <osg/Group>
#include <osg/ref_ptr>

#include <map>
#include <vector>

#include "GrafelTypes.h"
#include "scene/KWOSGObject.h"

class CKWObject;
class CKWGrafelInternal;
class SelectionManager;
namespace Grafel
{
class KWV3D_Viewer;
}

class OSGObjectTable
{
public:
    /// Finds "3DModelLayer" and "TempLayer" in the viewer's scene (creating them when missing).
    explicit OSGObjectTable(Grafel::KWV3D_Viewer* viewer);
    /// Releases the table's references; the layers and the scene objects' nodes stay as they are.
    virtual ~OSGObjectTable();
    OSGObjectTable(const OSGObjectTable&) = delete;
    OSGObjectTable& operator=(const OSGObjectTable&) = delete;

    void SetSelectionManager(SelectionManager* selection) { _selectionManager = selection; }
    SelectionManager* GetSelectionManager() const { return _selectionManager; }
    void SetOwner(CKWGrafelInternal* owner) { _owner = owner; }
    CKWGrafelInternal* GetOwner() const { return _owner; }
    osg::Group* GetModelLayer() const { return _modelLayer; }
    osg::Group* GetTempLayer() const { return _tempLayer; }

    /// Removes (type 9), refreshes and updates, or creates the object's scene object; 0 or -1.
    int UpdateObjectView(CKWObject* object, EOSGUpdateType type);
    /// Makes sure the object has a scene object; its OSG key, or -1 when none can be made.
    int CreateOSGObject(CKWObject* object);
    /// Deselects the object's scene object, takes it out of its layer and forgets it.
    void RemoveOSGObject(CKWObject* object);

    bool HasOSGObject(CKWObject* object) const;
    /// Null for a null or unrecorded object.
    CKWOSGObject* FindOSGObject(CKWObject* object) const;
    /// Null for a negative or unrecorded key.
    CKWOSGObject* FindOSGObjectByVlKey(int key) const;
    /// Null for a negative key or when no recorded object has it.
    CKWOSGObject* FindOSGObjectByOsgKey(int osgKey) const;
    /// The object key the scene object is recorded under: -1 for null, -2 when unrecorded.
    int GetVlKey(CKWOSGObject* object) const;
    /// The object key of the scene object with the OSG key: -1 below 10000, -2 when none has it.
    int GetVlKeyByOsgKey(int osgKey) const;
    /// Appends, in key order, every recorded scene object whose host object reports visible.
    void GetVisibleOSGObjects(std::vector<CKWOSGObject*>& out) const;

    /// Takes the wrapper of every recorded temporary object out of "TempLayer"; the layer's other
    /// items and the map stay. Used before Clear when every scene object goes.
    void DetachTemporaryObjects();
    /// Forgets every scene object (deselecting the selected ones first); their nodes stay in
    /// their layers for the caller to remove.
    void Clear();

    /// Number of recorded scene objects.
    std::size_t GetCount() const { return _objects.size(); }

protected:
    /// The scene object for the host object's kind, or null when the kind has none.
    virtual CKWOSGObject* CreateSceneObjectForType(CKWObject* object);

private:
    /// Hangs the object below a new switch and transform as the layer's last child.
    void HangIntoLayer(CKWOSGObject* sceneObject, CKWObject* object, osg::Group* layer);
    /// Takes the object's wrapper switch out of the layer it was hung into.
    void DetachFromLayer(CKWOSGObject* sceneObject);

    std::map<int, osg::ref_ptr<CKWOSGObject>> _objects;
    Grafel::KWV3D_Viewer* _viewer = nullptr;
    SelectionManager* _selectionManager = nullptr;
    osg::Group* _modelLayer = nullptr;
    osg::Group* _tempLayer = nullptr;
    CKWGrafelInternal* _owner = nullptr;
};
