// The view's commands on host objects: pushes, deletion of all scene objects and the lookups.

#include <osg/Switch>

#include "view/KWGrafelInternal.h"
#include "interaction/SelectionManager.h"
#include "scene/HUDAnalysis.h"
#include "scene/KWOSGObject.h"
#include "scene/OSGObjectTable.h"

int CKWGrafelInternal::UpdateObjectView(CKWObject* object, EOSGUpdateType type)
{
    if (!object)
        return -1;
    // Before InitOSG there is no table: the push is accepted and shows nothing.
    const int result = _objectTable ? _objectTable->UpdateObjectView(object, type) : 0;
    RequestRedraw();
    return result;
}

void CKWGrafelInternal::DeleteAllOSGObjects()
{
    // First, so that the selection list never points at a scene object released below.
    if (_selectionManager)
        _selectionManager->Clear();
    if (_modelLayer)
    {
        _modelLayer->releaseGLObjects();
        _modelLayer->removeChildren(0, _modelLayer->getNumChildren());
    }
    if (_pictureBackground)
    {
        _pictureBackground->releaseGLObjects();
        _pictureBackground->removeChildren(0, _pictureBackground->getNumChildren());
    }
    if (_objectTable)
    {
        // Temporary objects hang in "TempLayer", which is not emptied: only the table's own go.
        _objectTable->DetachTemporaryObjects();
        _objectTable->Clear();
    }
    if (_analysisLegend.valid())
        _analysisLegend->setVisible(false);
}

CKWOSGObject* CKWGrafelInternal::FindOSGObject(CKWObject* object)
{
    return _objectTable ? _objectTable->FindOSGObject(object) : nullptr;
}

CKWOSGObject* CKWGrafelInternal::FindOSGObjectByVlKey(int key)
{
    return _objectTable ? _objectTable->FindOSGObjectByVlKey(key) : nullptr;
}

int CKWGrafelInternal::GetVlKey(CKWOSGObject* object)
{
    return _objectTable ? _objectTable->GetVlKey(object) : -1;
}

int CKWGrafelInternal::GetVlKeyByOsgKey(int osgKey)
{
    return _objectTable ? _objectTable->GetVlKeyByOsgKey(osgKey) : -1;
}
