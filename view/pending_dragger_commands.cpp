// The draggers and object transforms family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::InitDraggers()
{
    // The shared dragger root joins the scene here once the dragger family exists.
}

void CKWGrafelInternal::TranslateAxisDragger(CKWObject* object)
{
}

void CKWGrafelInternal::TranslateDirDragger(std::vector<CKWObject*> objects, Point3D direction)
{
}

void CKWGrafelInternal::TranslateDirAndRotateDragger(std::vector<CKWObject*> objects, Point3D direction)
{
}

void CKWGrafelInternal::RotateDirDragger(CKWObject* object, Point3D direction)
{
}

void CKWGrafelInternal::SetTranslationDraggerStep(double step)
{
}

void CKWGrafelInternal::TrackBallDragger(CKWObject* object)
{
}

void CKWGrafelInternal::SetRotationDraggerStep(double degrees)
{
}

void CKWGrafelInternal::Translate2DDragger(CKWObject* object)
{
}

void CKWGrafelInternal::TrackBall2DDragger(CKWObject* object)
{
}

void CKWGrafelInternal::TranslateLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z)
{
}

void CKWGrafelInternal::TrackBallLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z)
{
}

void CKWGrafelInternal::TransformObjectOnce(CKWObject* object, Point3D translation, Point3D axis, Point3D angles)
{
}

void CKWGrafelInternal::ClearDraggerObject()
{
}

bool CKWGrafelInternal::IsExistDragger()
{
    return false;
}

void CKWGrafelInternal::TranslateObject(CKWObject* object, float dx, float dy, float dz)
{
}

void CKWGrafelInternal::RotateObject(CKWObject* object, Point3D center, Point3D axis, float degrees)
{
}

void CKWGrafelInternal::ResetObjectViewPos(CKWObject* object)
{
}

void CKWGrafelInternal::GetObjectTranslation(CKWObject* object, float& x, float& y, float& z)
{
}

void CKWGrafelInternal::GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle)
{
}

void CKWGrafelInternal::ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& degrees)
{
}

bool CKWGrafelInternal::MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& degrees, const char* order)
{
    return false;
}
