// The snapshots, plane intersection and draw order family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::SetPolygonOffsets(CKWObject* object, float factor, float units)
{
}

int CKWGrafelInternal::GetPlaneMeshIntersection(CKWObject* object, double* const planePoint, double* const planeNormal, std::vector<std::vector<Point3D>>& polylines, int& count)
{
    return 0;
}

void CKWGrafelInternal::setModelShowInFront(CKWObject* object)
{
}

int CKWGrafelInternal::GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit)
{
    return 0;
}

void CKWGrafelInternal::DrawImage(std::string path)
{
}

void CKWGrafelInternal::TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D eye, Point3D center, Point3D up, double scale, int width, int height)
{
}
