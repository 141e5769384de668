// The selection and picking family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::InitViewerSelector()
{
    // The hover selector is created on the viewer here once the selection family exists.
}

void CKWGrafelInternal::ReleaseViewerSelector()
{
}

const std::vector<int>& CKWGrafelInternal::GetSelVlKeyList()
{
    return _selectedKeys;
}

int CKWGrafelInternal::NbSelected()
{
    return 0;
}

int CKWGrafelInternal::SelectedObjVlKey(int index)
{
    return 0;
}

int CKWGrafelInternal::PickedPoint(Point3D& point)
{
    return 0;
}

int CKWGrafelInternal::PickedPoint(Point3D& point, Point3D& normal)
{
    return 0;
}

int CKWGrafelInternal::PickedDir(Point3D& direction)
{
    return 0;
}

int CKWGrafelInternal::PickedPoint2D(pickPoint2D& point)
{
    return 0;
}

int CKWGrafelInternal::PickedPoint3D(pickPoint3D& point)
{
    return 0;
}

int CKWGrafelInternal::PickObject(int x, int y, bool select, bool highlight)
{
    return 0;
}

int CKWGrafelInternal::PickedObject()
{
    return 0;
}

void CKWGrafelInternal::SetPickMode(int mode)
{
}

void CKWGrafelInternal::HilightObject(int key)
{
}

void CKWGrafelInternal::UnHilightObject(int key)
{
}

int CKWGrafelInternal::SelectObject(int key)
{
    return 0;
}

void CKWGrafelInternal::DeSelectSelList()
{
}

void CKWGrafelInternal::InvisibleSelList(bool invisible)
{
}

void CKWGrafelInternal::TransparentSelList(bool transparent)
{
}

void CKWGrafelInternal::WireframeSelList(bool wireframe)
{
}
