// The temporary items family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::DeleteTempOffsetPlane()
{
}

void CKWGrafelInternal::DeleteTempPattern2D()
{
}

void CKWGrafelInternal::ShowSelPt(Point3D& point)
{
}

void CKWGrafelInternal::ClearSelPt()
{
}

int CKWGrafelInternal::CreateTempObject(CKWObject* object)
{
    return 0;
}

int CKWGrafelInternal::DeleteTempObject()
{
    return 0;
}

void CKWGrafelInternal::DeleteTempObject(const CKWObject* object)
{
}

void CKWGrafelInternal::ShowPointSet(const std::vector<Point3D>& points)
{
}

void CKWGrafelInternal::ClearPointSet()
{
}

void CKWGrafelInternal::ShowLineSet(const std::vector<Point3D>& points)
{
}

void CKWGrafelInternal::ClearLineSet()
{
}
