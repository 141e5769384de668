// The command families that are not built yet: operators, window and scene markup, temporary
// items, background and HUD, selection and picking, draggers and object transforms, snapshots and
// plane intersection. Each answers "nothing done" (0, false, an empty list) and changes nothing,
// so a host that calls them early gets a clean no-op.

#include "KWGrafelInternal.h"

// Gives the host's command interface bodies that do no work: void commands return at once, and the
// others return a constant, except GetSelVlKeyList, which hands out a member of the view.
// Arguments are not read, so null objects, empty vectors and out-of-range indices are accepted
// alike. Output arguments are not written either, so callers must preset them or check the result
// before use. No state passes from one call to the next and no redraw is requested, so the order
// of calls makes no difference.
void CKWGrafelInternal::ActivateEventOperator(void* handler)
{
}

void CKWGrafelInternal::DeactiveEventOperator()
{
}

// Stays false even straight after ActivateEventOperator, because activation records nothing here.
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

// The vector is neither filled nor emptied: points the caller left in it are still there
// afterwards and can be mistaken for a drawn polygon.
void CKWGrafelInternal::GetOpDrawPolygon(std::vector<Point2D>& polygon)
{
}

void CKWGrafelInternal::ShowMouse(int x, int y)
{
}

// Both coordinates keep the caller's values, and there is no result to tell so; uninitialised
// variables stay uninitialised.
void CKWGrafelInternal::GetMousePos(int& x, int& y)
{
}

int CKWGrafelInternal::UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset)
{
    return 0;
}

void CKWGrafelInternal::ClearPolyLineOnScreen()
{
}

int CKWGrafelInternal::DrawPolylineOnWindow(std::vector<Point3D>& points)
{
    return 0;
}

int CKWGrafelInternal::DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int mode)
{
    return 0;
}

int CKWGrafelInternal::ClearPolylineOnWindow()
{
    return 0;
}

int CKWGrafelInternal::DrawPolylineOnSceneGraph(std::vector<Point3D>& points)
{
    return 0;
}

int CKWGrafelInternal::ClearPolylineOnSceneGraph()
{
    return 0;
}

int CKWGrafelInternal::DrawCircleOnWindow(int x, int y, float radius)
{
    return 0;
}

int CKWGrafelInternal::ClearCircleOnWindow()
{
    return 0;
}

void CKWGrafelInternal::ClearMarkUp()
{
}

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

// The object is neither stored nor taken over, so its ownership stays with the caller and no
// DeleteTempObject call is needed to balance this one.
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

void CKWGrafelInternal::SetBackGroudBmpPath(const std::string& path)
{
}

void CKWGrafelInternal::SetBackGroudColor(int red, int green, int blue, float alpha)
{
}

void CKWGrafelInternal::setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment)
{
}

void CKWGrafelInternal::setHUDTextProperties(float size, unsigned long color, std::string& font)
{
}

bool CKWGrafelInternal::setPictureOnBackGround(const std::string& path)
{
    return false;
}

void CKWGrafelInternal::setDefaultBackGround()
{
}

// Returned by reference, so the list has to be a member that outlives the call; a local empty
// vector would leave the caller with a dangling reference. A caller that needs a snapshot must
// copy it.
const std::vector<int>& CKWGrafelInternal::GetSelVlKeyList()
{
    return _selectedKeys;
}

// A constant, not the size of _selectedKeys. A host loop from 0 up to this count runs no times and
// so does not reach SelectedObjVlKey.
int CKWGrafelInternal::NbSelected()
{
    return 0;
}

// There is no range check: index 0, 5 or -1 gives 0 alike, so the result does not prove that an
// object is selected.
int CKWGrafelInternal::SelectedObjVlKey(int index)
{
    return 0;
}

// The point is not written, so the result has to be tested before the point is read.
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

// Stays false after any of the dragger commands above, since they create nothing.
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

// Four outputs and no status: a caller that presets the angle to 0 reads "no rotation", one that
// does not reads its own old values.
void CKWGrafelInternal::GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle)
{
}

// With a void result, the caller cannot tell that axis and degrees were left as passed;
// MakeRotationByAxes does report it, by returning false.
void CKWGrafelInternal::ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& degrees)
{
}

bool CKWGrafelInternal::MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& degrees, const char* order)
{
    return false;
}

void CKWGrafelInternal::SetPolygonOffsets(CKWObject* object, float factor, float units)
{
}

// Neither polylines nor count is reset. A count of 3 on entry is still 3 on return, so a loop over
// it must depend on the result or on a count preset to 0.
int CKWGrafelInternal::GetPlaneMeshIntersection(CKWObject* object, double* const planePoint, double* const planeNormal, std::vector<std::vector<Point3D>>& polylines, int& count)
{
    return 0;
}

void CKWGrafelInternal::setModelShowInFront(CKWObject* object)
{
}

// Zero means no hit, and hit keeps its old value; direction is not changed either, although it is
// passed as non-const.
int CKWGrafelInternal::GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit)
{
    return 0;
}

void CKWGrafelInternal::DrawImage(std::string path)
{
}

// No picture is written and nothing is returned, so a host that goes on to open the path must
// first check that the file exists.
void CKWGrafelInternal::TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D eye, Point3D center, Point3D up, double scale, int width, int height)
{
}
