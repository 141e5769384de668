#include "scene/OSGObjectTable.h"

#include <osg/MatrixTransform>
#include <osg/Switch>

#include "KWObject.h"
#include "KWV3D_Viewer.h"
#include "scene/OSGPeriodicLattice.h"
#include "interaction/SelectionManager.h"
#include "view/toolkit/SceneLookup.h"

OSGObjectTable::OSGObjectTable(Grafel::KWV3D_Viewer* viewer)
    : _viewer(viewer)
{
    _modelLayer = Grafel::FindOrCreateNamedGroup("3DModelLayer", viewer);
    _tempLayer = Grafel::FindOrCreateNamedGroup("TempLayer", viewer);
}

OSGObjectTable::~OSGObjectTable()
{
    // The selection list is not touched here: at teardown the viewer it redraws through is gone.
    _objects.clear();
}

int OSGObjectTable::UpdateObjectView(CKWObject* object, EOSGUpdateType type)
{
    if (!object)
        return -1;
    if (type == OSG_UPDATE_REMOVE)
    {
        RemoveOSGObject(object);
        return 0;
    }
    if (CKWOSGObject* sceneObject = FindOSGObject(object))
    {
        sceneObject->UpdateFromObject(object);
        sceneObject->Update(type);
        return 0;
    }
    // A new scene object is built from the host object's current state; the type is not applied.
    return CreateOSGObject(object) == -1 ? -1 : 0;
}

int OSGObjectTable::CreateOSGObject(CKWObject* object)
{
    if (!object || !_viewer)
        return -1;
    if (CKWOSGObject* existing = FindOSGObject(object))
        return existing->GetOsgKey();

    osg::ref_ptr<CKWOSGObject> sceneObject = CreateSceneObjectForType(object);
    if (!sceneObject)
        return -1;
    sceneObject->UpdateFromObject(object);
    if (!sceneObject->Build())
        return -1; // released with the ref_ptr; nothing recorded, nothing in the scene

    _objects[object->GetVlKey()] = sceneObject;

    osg::Group* layer = nullptr;
    if (object->GetIsTempObject())
        layer = _tempLayer;
    else if (sceneObject->GetWrapFlag() == 1)
        layer = _modelLayer;
    if (layer)
        HangIntoLayer(sceneObject.get(), object, layer);
    return sceneObject->GetOsgKey();
}

void OSGObjectTable::RemoveOSGObject(CKWObject* object)
{
    if (!object)
        return;
    auto entry = _objects.find(object->GetVlKey());
    if (entry == _objects.end())
        return;

    // Keeps the object alive until its wrapper pointers are cleared below.
    osg::ref_ptr<CKWOSGObject> sceneObject = entry->second;
    // Temporary objects too: the selection list must never keep a pointer to a released object.
    if (_selectionManager)
        _selectionManager->Deselect(sceneObject.get());
    DetachFromLayer(sceneObject.get());
    _objects.erase(entry);
}

bool OSGObjectTable::HasOSGObject(CKWObject* object) const
{
    return object && _objects.count(object->GetVlKey()) > 0;
}

CKWOSGObject* OSGObjectTable::FindOSGObject(CKWObject* object) const
{
    if (!object)
        return nullptr;
    auto entry = _objects.find(object->GetVlKey());
    return entry == _objects.end() ? nullptr : entry->second.get();
}

CKWOSGObject* OSGObjectTable::FindOSGObjectByVlKey(int key) const
{
    if (key < 0)
        return nullptr;
    auto entry = _objects.find(key);
    return entry == _objects.end() ? nullptr : entry->second.get();
}

CKWOSGObject* OSGObjectTable::FindOSGObjectByOsgKey(int osgKey) const
{
    if (osgKey < 0)
        return nullptr;
    for (const auto& entry : _objects)
    {
        if (entry.second->GetOsgKey() == osgKey)
            return entry.second.get();
    }
    return nullptr;
}

int OSGObjectTable::GetVlKey(CKWOSGObject* object) const
{
    if (!object)
        return -1;
    for (const auto& entry : _objects)
    {
        if (entry.second.get() == object)
            return entry.first;
    }
    return -2;
}

int OSGObjectTable::GetVlKeyByOsgKey(int osgKey) const
{
    // OSG keys are counted from 10000, so anything lower is an object key or no key at all.
    if (osgKey <= 9999)
        return -1;
    for (const auto& entry : _objects)
    {
        if (entry.second->GetOsgKey() == osgKey)
            return entry.first;
    }
    return -2;
}

void OSGObjectTable::GetVisibleOSGObjects(std::vector<CKWOSGObject*>& out) const
{
    for (const auto& entry : _objects)
    {
        CKWObject* object = entry.second->GetKWObject();
        if (object && object->GetVisibility())
            out.push_back(entry.second.get());
    }
}

void OSGObjectTable::DetachTemporaryObjects()
{
    if (!_tempLayer)
        return;
    for (const auto& entry : _objects)
    {
        if (entry.second->GetParentLayer() == _tempLayer)
            DetachFromLayer(entry.second.get());
    }
}

void OSGObjectTable::Clear()
{
    if (_selectionManager)
    {
        for (const auto& entry : _objects)
        {
            if (_selectionManager->IsSelected(entry.second.get()))
                _selectionManager->Deselect(entry.second.get());
        }
    }
    _objects.clear();
}

CKWOSGObject* OSGObjectTable::CreateSceneObjectForType(CKWObject* object)
{
    if (object->GetType() == KW_OBJECT_PERIODIC_LATTICE)
        return new COSGPeriodicLattice(object);
    return nullptr;
}

void OSGObjectTable::HangIntoLayer(CKWOSGObject* sceneObject, CKWObject* object, osg::Group* layer)
{
    osg::ref_ptr<osg::Switch> wrapper = new osg::Switch;
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
    sceneObject->SetTransform(transform.get());
    sceneObject->SetSwitch(wrapper.get());
    sceneObject->SetParentLayer(layer);
    transform->addChild(sceneObject);
    wrapper->addChild(transform.get(), object->GetVisibility());
    layer->addChild(wrapper.get());
}

void OSGObjectTable::DetachFromLayer(CKWOSGObject* sceneObject)
{
    // The layer the object was hung into, not the one its host's temporary flag names now: the
    // flag may have changed since, and the wrapper would stay drawn in the other layer.
    osg::Group* layer = sceneObject->GetParentLayer();
    osg::Switch* wrapper = sceneObject->GetSwitch();
    if (sceneObject->GetWrapFlag() == 1 && layer && wrapper)
    {
        wrapper->releaseGLObjects();
        layer->removeChild(wrapper);
    }
    // The wrapper nodes go with the layer's reference; the object must not point at them.
    sceneObject->SetSwitch(nullptr);
    sceneObject->SetTransform(nullptr);
    sceneObject->SetParentLayer(nullptr);
}
