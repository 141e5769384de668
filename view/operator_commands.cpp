// Operators and their activation: the one current-operator slot (a host operator or the
// polygon-drawing operator), the z-value operator beside it, the markup-mouse operator installed
// by InitOSG, and the small queries around them. Callers hold the scene lock.

#include "view/KWGrafelInternal.h"

#include "view/camera/KWManipulator.h"
#include "KWObject.h"
#include "interaction/OBaseOperator.h"
#include "interaction/OpDrawPolyline.h"
#include "interaction/OpMarkupMouse.h"
#include "interaction/OpPickZValue.h"
#include "interaction/SelectionManager.h"
#include "interaction/ViewerSelector.h"
#include "scene/OSGObjectTable.h"
#include "scene/OSGPeriodicLattice.h"

void CKWGrafelInternal::InitMarkupOperator()
{
    if (!_viewer.valid())
        return;
    StartOrthoProjection();
    _markupMouseOperator = new Grafel::OpMarkupMouse(_viewer.get());
    _viewer->addEventHandler(_markupMouseOperator);
}

void CKWGrafelInternal::ForgetZValueOperator()
{
    // The operator must leave the viewer's list before the viewer goes: its destructor takes
    // its label out of the scene.
    if (_zValueOperator && _viewer.valid())
        _viewer->removeEventHandler(_zValueOperator);
    _zValueOperator = nullptr;
}

void CKWGrafelInternal::ActivateEventOperator(void* handler)
{
    if (!_viewer.valid() || !handler)
        return;
    // The host's operators derive from Grafel::CKWMouseOperator, an OpenSceneGraph event handler.
    osg::ref_ptr<osgGA::GUIEventHandler> op = static_cast<osgGA::GUIEventHandler*>(handler);
    DeactiveEventOperator();
    _viewer->addEventHandler(op.get());
    _currentOperator = op;
    _operatorActive = true;
}

void CKWGrafelInternal::DeactiveEventOperator()
{
    if (!_viewer.valid() || !_currentOperator.valid())
        return;
    _viewer->removeEventHandler(_currentOperator.get());
    _currentOperator = nullptr;
    _operatorActive = false;
    // Removing the polygon operator clears its drawing, which an on-demand view must show.
    RequestRedraw();
}

void CKWGrafelInternal::OnNoSelectEvent()
{
    if (!_viewer.valid())
        return;
    if (_currentOperator.valid())
        _viewer->removeEventHandler(_currentOperator.get());
    _currentOperator = nullptr;
    _operatorActive = false;
    RequestRedraw();
}

bool CKWGrafelInternal::HasOperatorHandler()
{
    return _currentOperator.valid() || _operatorActive;
}

void CKWGrafelInternal::SetEventOperator(Grafel::OBaseOperator* op)
{
    if (!_viewer.valid() || !op)
        return;
    // Held across the swap: the operator may arrive with no other reference.
    osg::ref_ptr<Grafel::OBaseOperator> next = op;
    if (_currentOperator.valid())
        _viewer->removeEventHandler(_currentOperator.get());
    _viewer->addEventHandler(next.get());
    next->SetHostWindow(_hostWindow);
    next->SetMessageId(GetMessageNumber());
    next->SetSelectionManager(_selectionManager.get());
    if (_keySwitch.valid())
        _keySwitch->setEnabled(true);
    _currentOperator = next;
    _operatorActive = true;
    RequestRedraw();
}

void CKWGrafelInternal::EnableOpDrawPolygon(bool on)
{
    if (!on)
    {
        OnNoSelectEvent();
        return;
    }
    if (!_viewer.valid())
        return;
    SetEventOperator(new Grafel::OpDrawPolyline(_viewer.get()));
}

void CKWGrafelInternal::GetOpDrawPolygon(std::vector<Point2D>& polygon)
{
    if (auto* drawing = dynamic_cast<Grafel::OpDrawPolyline*>(_currentOperator.get()))
    {
        // An open polygon leaves the caller's vector as it was.
        std::vector<Point2D> closed;
        drawing->GetPolyline(closed);
        if (!closed.empty())
            polygon.swap(closed);
    }
}

void CKWGrafelInternal::EnablePickZValue(CKWObject* object, bool on)
{
    if (!_viewer.valid())
        return;
    if (!on)
    {
        ForgetZValueOperator();
        RequestRedraw();
        return;
    }
    if (!object || !_objectTable)
        return;
    auto* lattice = dynamic_cast<COSGPeriodicLattice*>(_objectTable->FindOSGObjectByVlKey(object->GetVlKey()));
    if (!lattice)
        return;
    if (!_zValueOperator)
    {
        _zValueOperator = new Grafel::OpPickZValue(_viewer.get());
        _zValueOperator->SetTargetObject(lattice);
        _viewer->addEventHandler(_zValueOperator);
    }
    else
        _zValueOperator->SetTargetObject(lattice);
}

void CKWGrafelInternal::ShowMouse(int x, int y)
{
    if (!_markupMouseOperator)
        return;
    _markupMouseOperator->ShowMouse(x, y);
    RequestRedraw();
}

void CKWGrafelInternal::GetMousePos(int& x, int& y)
{
    if (!_markupMouseOperator)
        return;
    const osg::Vec2i* position = _markupMouseOperator->GetMousePosRef();
    x = position->x();
    y = position->y();
}

void CKWGrafelInternal::UnlightDynamicDetectedObject()
{
    if (_viewerSelector.valid())
        _viewerSelector->UnlightDynamicDetectedObject();
    RequestRedraw();
}
