// The operators and their activation family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::ForgetZValueOperator()
{
}

void CKWGrafelInternal::InitMarkupOperator()
{
    StartOrthoProjection();
    // The markup-mouse operator is added to the viewer here once the operator family exists.
}

void CKWGrafelInternal::ActivateEventOperator(void* handler)
{
}

void CKWGrafelInternal::DeactiveEventOperator()
{
}

bool CKWGrafelInternal::HasOperatorHandler()
{
    return false;
}

void CKWGrafelInternal::OnNoSelectEvent()
{
}

void CKWGrafelInternal::UnlightDynamicDetectedObject()
{
}

void CKWGrafelInternal::EnablePickZValue(CKWObject* object, bool on)
{
}

void CKWGrafelInternal::EnableOpDrawPolygon(bool on)
{
}

void CKWGrafelInternal::GetOpDrawPolygon(std::vector<Point2D>& polygon)
{
}

void CKWGrafelInternal::ShowMouse(int x, int y)
{
}

void CKWGrafelInternal::GetMousePos(int& x, int& y)
{
}
