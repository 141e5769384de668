// The exported façade: every command forwards to the implementation object while holding the
// scene lock (Grafel::Locked), so host commands never overlap a frame pass. The few methods that
// do more say so.

#include "KWGrafel.h"

#include "view/FramePass.h"
#include "view/KWGrafelInternal.h"
#include "view/RenderingThread.h"
#include "view/SceneLock.h"
#include "view/ViewTeardown.h"
#include "view/camera/ScreenFrame.h"
#include "view/camera/StandardViews.h"

// Construction creates the implementation object but no viewer: GetViewer() stays null until
// InitOSG. A null _renderingThread means that StartRenderingThread has not run yet.
CKWGrafel::CKWGrafel(void* hostWindow, int reserved)
    : _internal(new CKWGrafelInternal), _hostWindow(hostWindow), _reserved(reserved), _maxFrameRate(0.0),
      _renderingThread(nullptr)
{
    // InitOSG takes no window argument, so the implementation has to know the window before that
    // call.
    _internal->SetHostWindow(hostWindow);
}

CKWGrafel::~CKWGrafel()
{
    Grafel::DestroyView(this, _internal, _renderingThread);
    _renderingThread = nullptr;
    _internal = nullptr;
}

// The pointer comes back untyped and without the lock. Callers cast it to CKWGrafelInternal, as
// Render does, and work outside the protection that the forwarding commands give. The view keeps
// ownership and deletes the object in its destructor.
void* CKWGrafel::GetOSGInternal()
{
    return _internal;
}

double CKWGrafel::GetRunMaxFrameRate()
{
    return _maxFrameRate;
}

// The value is kept in the façade exactly as given, with no range check: 0.0 is the starting value
// and -3.5 reads back as -3.5. Nothing is forwarded to the implementation object.
void CKWGrafel::SetRunMaxFrameRate(double framesPerSecond)
{
    _maxFrameRate = framesPerSecond;
}

void CKWGrafel::StartRenderingThread()
{
    // A second call returns here, so a view has at most one rendering thread and the pointer to a
    // running one is not overwritten.
    if (_renderingThread)
        return;
    // The thread receives a bare pointer to this view, so it must end before the view does. The
    // destructor ensures that by deleting the thread first. The member is set before start(), so
    // it is already in place when the thread begins to run.
    _renderingThread = new CRenderingThread(this);
    _renderingThread->start();
}

void CKWGrafel::Render(void* view)
{
    if (!view)
        return;
    auto* internal = static_cast<CKWGrafelInternal*>(static_cast<CKWGrafel*>(view)->GetOSGInternal());
    if (!internal)
        return;
    // The pass first, then the lock: see FramePass.h for a view that its own handler deletes.
    Grafel::FramePass pass(static_cast<CKWGrafel*>(view));
    Grafel::FrameLock lock;
    internal->Render();
}

void CKWGrafel::SetProjView(KWViewType type)
{
    // Locked gives back an object that is used like a pointer and holds the lock for as long as it
    // lives. Kept in a named variable, it holds the lock to the end of the function; in the
    // one-line forwards it is a temporary and lasts only until the statement ends.
    auto internal = Grafel::Locked(_internal);
    switch (type)
    {
    case VIEW_FROM_MINUS_X: internal->SetViewFromMinusX(); break;
    case VIEW_FROM_PLUS_X: internal->SetViewFromPlusX(); break;
    case VIEW_FROM_PLUS_Z: internal->SetViewFromPlusZ(); break;
    case VIEW_FROM_MINUS_Z: internal->SetViewFromMinusZ(); break;
    case VIEW_FROM_MINUS_Y: internal->SetViewFromMinusY(); break;
    case VIEW_FROM_PLUS_Y: internal->SetViewFromPlusY(); break;
    // A type other than the six axis views leaves the camera as it is.
    default: break;
    }
}

void CKWGrafel::SetProjViewNoZoom(KWViewType type)
{
    osg::Vec3f direction, up;
    // The lookup fills direction and up and reports whether the type has a standard direction. It
    // works on local variables, so the lock is taken only when there is a camera change to make.
    if (GetStandardViewDirection(type, direction, up))
        Grafel::Locked(_internal)->SetProjViewNoZoom(direction, up);
}

void CKWGrafel::GetCameraLookAt(Point3D& eye, Point3D& center, Point3D& up) const
{
    Grafel::Locked(_internal)->GetCameraLookAt(eye, center, up);
}

void CKWGrafel::GetCameraLookAt(Point3D& direction, Point3D& up) const
{
    Point3D eye, center;
    // The three-point overload takes and releases the lock itself, so the arithmetic below runs on
    // local copies without it.
    GetCameraLookAt(eye, center, up);
    // The direction runs from the eye into the scene and is then scaled to length 1. With the eye
    // at (0, 0, 10) and the center at the origin, the difference is (0, 0, -10) and the result (0,
    // 0, -1). The up vector is passed on as the camera reports it.
    direction = center - eye;
    direction.Normalize();
}

// The result is the unit viewing direction, pointing away from the eye and not back toward it.
// Hosts that want a normal facing the viewer have to negate it.
Point3D CKWGrafel::GetCameraNormal()
{
    Point3D direction, up;
    GetCameraLookAt(direction, up);
    return direction;
}

Point3D CKWGrafel::GetCameraUp()
{
    Point3D direction, up;
    GetCameraLookAt(direction, up);
    return up;
}

int CKWGrafel::Pick2DPoint(int x, int y, Point3D& point)
{
    // One lock spans the pick and the marker, so no frame pass can run between finding the point
    // and showing it.
    auto internal = Grafel::Locked(_internal);
    const int result = internal->Pick2DPoint(x, y, point);
    // Without a window nothing was picked: the caller's point is untouched and marks nothing.
    if (result)
        internal->ShowSelPt(point);
    return result;
}

void CKWGrafel::InitOSG(const std::string& unused)
{
    // Commands issued before this call find no viewer. Calling it again keeps the viewer and scene
    // root of the first call.
    Grafel::Locked(_internal)->InitOSG(unused);
}

void CKWGrafel::EnableAntiAliasing(bool on)
{
    Grafel::Locked(_internal)->EnableAntiAliasing(on);
}

void CKWGrafel::PreFrameUpdate()
{
    // PreFrameUpdate and PostFrameUpdate each take the lock for themselves. It is not held from
    // one to the other, so other commands or a frame may come in between.
    Grafel::Locked(_internal)->PreFrameUpdate();
}

void CKWGrafel::PostFrameUpdate()
{
    Grafel::Locked(_internal)->PostFrameUpdate();
}

void CKWGrafel::RequestRedraw()
{
    Grafel::Locked(_internal)->RequestRedraw();
}

int CKWGrafel::TerminateOSG()
{
    return Grafel::Locked(_internal)->TerminateOSG();
}

void CKWGrafel::runEventHandle()
{
    Grafel::FramePass pass(this);
    Grafel::Locked(_internal)->runEventHandle();
}

// ---- Camera manipulation modes ---------------------------------------------------------

void CKWGrafel::OnCameraPan()
{
    Grafel::Locked(_internal)->OnCameraPan();
}

void CKWGrafel::OnCameraOrbit()
{
    Grafel::Locked(_internal)->OnCameraOrbit();
}

void CKWGrafel::OnCameraTrackball()
{
    Grafel::Locked(_internal)->OnCameraTrackball();
}

void CKWGrafel::OnCameraContinuousOrbit()
{
    Grafel::Locked(_internal)->OnCameraContinuousOrbit();
}

void CKWGrafel::OnCameraVerticalAxisOrbit()
{
    Grafel::Locked(_internal)->OnCameraVerticalAxisOrbit();
}

void CKWGrafel::SetViewManipulatorEnable(bool enable)
{
    Grafel::Locked(_internal)->SetViewManipulatorEnable(enable);
}

// ---- Operators -------------------------------------------------------------------------

void CKWGrafel::ActivateEventOperator(void* handler)
{
    // The handler travels as void*, so the compiler cannot check its type. An operator derived
    // from Grafel::CKWMouseOperator is what the click tests pass.
    Grafel::Locked(_internal)->ActivateEventOperator(handler);
}

void CKWGrafel::DeactiveEventOperator()
{
    Grafel::Locked(_internal)->DeactiveEventOperator();
}

bool CKWGrafel::HasOperatorHandler()
{
    // The answer describes the moment of the call: the lock is already released when the host
    // reads it.
    return Grafel::Locked(_internal)->HasOperatorHandler();
}

void CKWGrafel::OnNoSelectEvent()
{
    Grafel::Locked(_internal)->OnNoSelectEvent();
}

void CKWGrafel::UnlightDynamicDetectedObject()
{
    Grafel::Locked(_internal)->UnlightDynamicDetectedObject();
}

void CKWGrafel::EnablePickZValue(CKWObject* object, bool on)
{
    Grafel::Locked(_internal)->EnablePickZValue(object, on);
}

void CKWGrafel::EnableOpDrawPolygon(bool on)
{
    Grafel::Locked(_internal)->EnableOpDrawPolygon(on);
}

void CKWGrafel::GetOpDrawPolygon(std::vector<Point2D>& polygon)
{
    Grafel::Locked(_internal)->GetOpDrawPolygon(polygon);
}

void CKWGrafel::ShowMouse(int x, int y)
{
    Grafel::Locked(_internal)->ShowMouse(x, y);
}

void CKWGrafel::GetMousePos(int& x, int& y)
{
    Grafel::Locked(_internal)->GetMousePos(x, y);
}

// ---- Window and scene markup -----------------------------------------------------------

int CKWGrafel::UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset)
{
    return Grafel::Locked(_internal)->UpdatePolyLineOnScreen(polylines, offset);
}

void CKWGrafel::ClearPolyLineOnScreen()
{
    Grafel::Locked(_internal)->ClearPolyLineOnScreen();
}

int CKWGrafel::DrawPolylineOnWindow(std::vector<Point3D>& points)
{
    return Grafel::Locked(_internal)->DrawPolylineOnWindow(points);
}

int CKWGrafel::DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int style)
{
    return Grafel::Locked(_internal)->DrawPolylineOnMFCWindow(points, style);
}

int CKWGrafel::ClearPolylineOnWindow()
{
    return Grafel::Locked(_internal)->ClearPolylineOnWindow();
}

int CKWGrafel::DrawPolylineOnSceneGraph(std::vector<Point3D>& points)
{
    return Grafel::Locked(_internal)->DrawPolylineOnSceneGraph(points);
}

int CKWGrafel::ClearPolylineOnSceneGraph()
{
    return Grafel::Locked(_internal)->ClearPolylineOnSceneGraph();
}

int CKWGrafel::DrawCircleOnWindow(int x, int y, float radius)
{
    return Grafel::Locked(_internal)->DrawCircleOnWindow(x, y, radius);
}

int CKWGrafel::ClearCircleOnWindow()
{
    return Grafel::Locked(_internal)->ClearCircleOnWindow();
}

void CKWGrafel::ClearMarkUp()
{
    Grafel::Locked(_internal)->ClearMarkUp();
}

// ---- Temporary items -------------------------------------------------------------------

void CKWGrafel::DeleteTempOffsetPlane()
{
    Grafel::Locked(_internal)->DeleteTempOffsetPlane();
}

void CKWGrafel::DeleteTempPattern2D()
{
    Grafel::Locked(_internal)->DeleteTempPattern2D();
}

void CKWGrafel::ShowSelPt(Point3D& point)
{
    Grafel::Locked(_internal)->ShowSelPt(point);
}

void CKWGrafel::ClearSelPt()
{
    Grafel::Locked(_internal)->ClearSelPt();
}

int CKWGrafel::CreateTempObject(CKWObject* object)
{
    return Grafel::Locked(_internal)->CreateTempObject(object);
}

int CKWGrafel::DeleteTempObject()
{
    return Grafel::Locked(_internal)->DeleteTempObject();
}

void CKWGrafel::DeleteTempObject(const CKWObject* object)
{
    Grafel::Locked(_internal)->DeleteTempObject(object);
}

void CKWGrafel::ShowPointSet(const std::vector<Point3D>& points)
{
    Grafel::Locked(_internal)->ShowPointSet(points);
}

void CKWGrafel::ClearPointSet()
{
    Grafel::Locked(_internal)->ClearPointSet();
}

void CKWGrafel::ShowLineSet(const std::vector<Point3D>& points)
{
    Grafel::Locked(_internal)->ShowLineSet(points);
}

void CKWGrafel::ClearLineSet()
{
    Grafel::Locked(_internal)->ClearLineSet();
}

// ---- Background and HUD ----------------------------------------------------------------

void CKWGrafel::SetBackGroudBmpPath(const std::string& path)
{
    Grafel::Locked(_internal)->SetBackGroudBmpPath(path);
}

void CKWGrafel::SetBackGroudColor(int red, int green, int blue, float alpha)
{
    Grafel::Locked(_internal)->SetBackGroudColor(red, green, blue, alpha);
}

void CKWGrafel::setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment)
{
    Grafel::Locked(_internal)->setHUDText(text, corner, alignment);
}

namespace
{
/// The host's colour word: red in bits 0-7, green in 8-15, blue in 16-23; the top byte is ignored.
osg::Vec4 HUDColorFromWord(unsigned long word)
{
    // Dividing by 255.0 keeps the fraction that integer division would drop. For 0x000080FF, red
    // is 255 / 255 = 1.0, green is 128 / 255, about 0.502, and blue is 0. Alpha is always 1, so
    // the word cannot make the text transparent.
    return osg::Vec4(static_cast<float>((word & 0xff) / 255.0), static_cast<float>(((word >> 8) & 0xff) / 255.0),
                     static_cast<float>(((word >> 16) & 0xff) / 255.0), 1.0f);
}
} // namespace

// The font is a non-const reference, so the host needs a std::string variable; a literal or a
// temporary does not bind to it.
void CKWGrafel::setHUDTextProperties(float size, unsigned long color, std::string& font)
{
    Grafel::Locked(_internal)->setHUDTextProperties(size, HUDColorFromWord(color), font);
}

bool CKWGrafel::setPictureOnBackGround(const std::string& path)
{
    return Grafel::Locked(_internal)->setPictureOnBackGround(path);
}

void CKWGrafel::setDefaultBackGround()
{
    Grafel::Locked(_internal)->setDefaultBackGround();
}

void CKWGrafel::ZoomView()
{
    Grafel::Locked(_internal)->ZoomView();
}

void CKWGrafel::SetViewPos(double x, double y, double scale)
{
    Grafel::Locked(_internal)->SetViewPos(x, y, scale);
}

void CKWGrafel::GetViewPos(Point2D& corner, double& scale)
{
    Grafel::Locked(_internal)->GetViewPos(corner, scale);
}

void CKWGrafel::StartOrthoProjection()
{
    Grafel::Locked(_internal)->StartOrthoProjection();
}

void CKWGrafel::StartPerspectProjection()
{
    Grafel::Locked(_internal)->StartPerspectProjection();
}

// The number of arguments selects the overload: two points are a direction and an up vector, three
// are eye, center and up. Leaving out one argument of the longer form still compiles but means
// something else.
void CKWGrafel::SetCameraLookAt(Point3D direction, Point3D up)
{
    Grafel::Locked(_internal)->SetCameraLookAt(direction, up);
}

void CKWGrafel::SetCameraLookAt(const Point3D& eye, const Point3D& center, const Point3D& up)
{
    Grafel::Locked(_internal)->SetCameraLookAt(eye, center, up);
}

// ---- Window and world conversions ------------------------------------------------------

void CKWGrafel::DragPoint(const Point3D& point, int x, int y, Point3D& result)
{
    Grafel::Locked(_internal)->DragPoint(point, x, y, result);
}

void CKWGrafel::TranslatePointW2NP(Point3D& point, double& length)
{
    Grafel::Locked(_internal)->TranslatePointW2NP(point, length);
}

void CKWGrafel::TranslatePointW2NFP(Point3D& window, Point3D& nearPoint, Point3D& farPoint)
{
    Grafel::Locked(_internal)->TranslatePointW2NFP(window, nearPoint, farPoint);
}

// The window position comes back in whole pixels, because x and y are integers.
void CKWGrafel::ProjectObjectToWindow(const Point3D& point, int& x, int& y)
{
    Grafel::Locked(_internal)->ProjectObjectToWindow(point, x, y);
}

// ---- Selection and picking -------------------------------------------------------------

const std::vector<int>& CKWGrafel::GetSelVlKeyList()
{
    return Grafel::Locked(_internal)->GetSelVlKeyList();
}

int CKWGrafel::NbSelected()
{
    return Grafel::Locked(_internal)->NbSelected();
}

int CKWGrafel::SelectedObjVlKey(int index)
{
    return Grafel::Locked(_internal)->SelectedObjVlKey(index);
}

int CKWGrafel::PickedPoint(Point3D& point)
{
    return Grafel::Locked(_internal)->PickedPoint(point);
}

int CKWGrafel::PickedPoint(Point3D& point, Point3D& direction)
{
    return Grafel::Locked(_internal)->PickedPoint(point, direction);
}

int CKWGrafel::PickedDir(Point3D& direction)
{
    return Grafel::Locked(_internal)->PickedDir(direction);
}

int CKWGrafel::PickedPoint2D(pickPoint2D& point)
{
    return Grafel::Locked(_internal)->PickedPoint2D(point);
}

int CKWGrafel::PickedPoint3D(pickPoint3D& point)
{
    return Grafel::Locked(_internal)->PickedPoint3D(point);
}

int CKWGrafel::PickObject(int x, int y, bool select, bool yIsGl)
{
    // The pick, the change of selection and the key lookup share one lock, so no frame shows the
    // old selection cleared and the new one still missing.
    auto internal = Grafel::Locked(_internal);
    CKWOSGObject* object = nullptr;
    // Only a result of 1 counts as a hit for selecting. The object pointer starts out null, so it
    // is not used for selection after any other result.
    if (internal->PickObject(x, y, object, yIsGl) == 1 && select)
    {
        // Clearing first makes the picked object replace the selection. A miss skips this block
        // and leaves the earlier selection in place.
        internal->DeSelectSelList();
        internal->SelectObject(object);
    }
    // The key is looked up whether or not the object was selected, so a host can pass select as
    // false merely to ask what lies under a position.
    return internal->GetVlKey(object);
}

int CKWGrafel::PickedObject()
{
    return Grafel::Locked(_internal)->PickedObject();
}

void CKWGrafel::SetPickMode(int mode)
{
    Grafel::Locked(_internal)->SetPickMode(mode);
}

int CKWGrafel::GetVlKeyByOsgKey(int osgKey)
{
    return Grafel::Locked(_internal)->GetVlKeyByOsgKey(osgKey);
}

void CKWGrafel::HilightObject(int key)
{
    auto internal = Grafel::Locked(_internal);
    // Hosts name objects by integer key, and each call looks the object up afresh under the lock.
    // A key without an object is ignored.
    if (CKWOSGObject* object = internal->FindOSGObjectByVlKey(key))
        internal->HilightObject(object);
}

void CKWGrafel::UnHilightObject(int key)
{
    auto internal = Grafel::Locked(_internal);
    if (CKWOSGObject* object = internal->FindOSGObjectByVlKey(key))
        internal->UnHilightObject(object);
}

int CKWGrafel::SelectObject(int key)
{
    auto internal = Grafel::Locked(_internal);
    CKWOSGObject* object = internal->FindOSGObjectByVlKey(key);
    // 0 is the answer for a key that has no object; otherwise the result of the implementation is
    // passed through.
    return object ? internal->SelectObject(object) : 0;
}

void CKWGrafel::DeSelectSelList()
{
    Grafel::Locked(_internal)->DeSelectSelList();
}

void CKWGrafel::InvisibleSelList(bool visible)
{
    Grafel::Locked(_internal)->InvisibleSelList(visible);
}

void CKWGrafel::TransparentSelList(bool transparent)
{
    Grafel::Locked(_internal)->TransparentSelList(transparent);
}

void CKWGrafel::WireframeSelList(bool wireframe)
{
    Grafel::Locked(_internal)->WireframeSelList(wireframe);
}

// ---- Draggers and object transforms ----------------------------------------------------

void CKWGrafel::TranslateAxisDragger(CKWObject* object)
{
    Grafel::Locked(_internal)->TranslateAxisDragger(object);
}

// The vector is the method's own copy, so the host may change its list afterwards. Only the
// pointers are copied, not the objects they point to.
void CKWGrafel::TranslateDirDragger(std::vector<CKWObject*> objects, Point3D direction)
{
    Grafel::Locked(_internal)->TranslateDirDragger(objects, direction);
}

void CKWGrafel::TranslateDirAndRotateDragger(std::vector<CKWObject*> objects, Point3D direction)
{
    Grafel::Locked(_internal)->TranslateDirAndRotateDragger(objects, direction);
}

void CKWGrafel::RotateDirDragger(CKWObject* object, Point3D direction)
{
    Grafel::Locked(_internal)->RotateDirDragger(object, direction);
}

void CKWGrafel::SetTranslationDraggerStep(double step)
{
    Grafel::Locked(_internal)->SetTranslationDraggerStep(step);
}

void CKWGrafel::TrackBallDragger(CKWObject* object)
{
    Grafel::Locked(_internal)->TrackBallDragger(object);
}

void CKWGrafel::SetRotationDraggerStep(double degrees)
{
    Grafel::Locked(_internal)->SetRotationDraggerStep(degrees);
}

void CKWGrafel::Translate2DDragger(CKWObject* object)
{
    Point3D direction, up, x, y, z;
    // The camera is read once, so the axes describe the view at the time of this call. This method
    // holds no lock of its own: reading the camera and creating the dragger each lock separately,
    // and the frame computation between them uses only local points.
    GetCameraLookAt(direction, up);
    Grafel::ComputeScreenFrame(direction, up, x, y, z);
    TranslateLocalCordDragger(object, x, y, z);
}

void CKWGrafel::TrackBall2DDragger(CKWObject* object)
{
    Point3D direction, up, x, y, z;
    // Takes the same route as Translate2DDragger up to the axes, then hands them to the trackball
    // variant.
    GetCameraLookAt(direction, up);
    Grafel::ComputeScreenFrame(direction, up, x, y, z);
    TrackBallLocalCordDragger(object, x, y, z);
}

// A host can supply axes of its own here; Translate2DDragger comes through the same path with axes
// derived from the screen.
void CKWGrafel::TranslateLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z)
{
    Grafel::Locked(_internal)->TranslateLocalCordDragger(object, x, y, z);
}

void CKWGrafel::TrackBallLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z)
{
    Grafel::Locked(_internal)->TrackBallLocalCordDragger(object, x, y, z);
}

void CKWGrafel::TransformObjectOnce(CKWObject* object, Point3D center, Point3D from, Point3D to)
{
    Grafel::Locked(_internal)->TransformObjectOnce(object, center, from, to);
}

void CKWGrafel::ClearDraggerObject()
{
    Grafel::Locked(_internal)->ClearDraggerObject();
}

bool CKWGrafel::IsExistDragger()
{
    return Grafel::Locked(_internal)->IsExistDragger();
}

void CKWGrafel::TranslateObject(CKWObject* object, float dx, float dy, float dz)
{
    Grafel::Locked(_internal)->TranslateObject(object, dx, dy, dz);
}

void CKWGrafel::RotateObject(CKWObject* object, Point3D center, Point3D axis, float degrees)
{
    Grafel::Locked(_internal)->RotateObject(object, center, axis, degrees);
}

void CKWGrafel::ResetObjectViewPos(CKWObject* object)
{
    Grafel::Locked(_internal)->ResetObjectViewPos(object);
}

void CKWGrafel::GetObjectTranslation(CKWObject* object, float& x, float& y, float& z)
{
    Grafel::Locked(_internal)->GetObjectTranslation(object, x, y, z);
}

void CKWGrafel::GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle)
{
    Grafel::Locked(_internal)->GetObjectRotation(object, x, y, z, angle);
}

void CKWGrafel::ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& degrees)
{
    // The internal twin answers in radians.
    Grafel::Locked(_internal)->ConvertDirToAngleAxis(direction, axis, degrees);
    // The same variable holds radians until this line and is converted in place, so pi / 2 becomes
    // 90. The lock is already released, which is fine because only the caller's variable is
    // touched.
    degrees = osg::RadiansToDegrees(degrees);
}

bool CKWGrafel::MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& degrees,
                                   const char* order)
{
    // The internal twin answers in radians.
    const bool done = Grafel::Locked(_internal)->MakeRotationByAxes(x, y, z, axis, degrees, order);
    degrees = osg::RadiansToDegrees(degrees);
    // The result is kept in a variable so that the angle can be converted before returning.
    // Returning the call directly would hand the host radians.
    return done;
}

// ---- Snapshots, plane intersection and draw order --------------------------------------

void CKWGrafel::SetPolygonOffsets(CKWObject* object, float factor, float units)
{
    Grafel::Locked(_internal)->SetPolygonOffsets(object, factor, units);
}

// The const applies to the two pointers and not to the doubles behind them, so the signature does
// not promise that the host's arrays stay unchanged.
int CKWGrafel::GetPlaneMeshIntersection(CKWObject* object, double* const planeNormal, double* const planePoint,
                                        std::vector<std::vector<Point3D>>& polylines, int& count)
{
    return Grafel::Locked(_internal)->GetPlaneMeshIntersection(object, planeNormal, planePoint, polylines, count);
}

void CKWGrafel::setModelShowInFront(CKWObject* object)
{
    Grafel::Locked(_internal)->setModelShowInFront(object);
}

// The origin is read-only, but direction is a non-const reference: the host must pass a variable,
// and the signature allows it to be modified.
int CKWGrafel::GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit)
{
    return Grafel::Locked(_internal)->GetIntersectPt(object, origin, direction, hit);
}

void CKWGrafel::DrawImage(std::string path)
{
    Grafel::Locked(_internal)->DrawImage(path);
}

void CKWGrafel::TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D center,
                                  Point3D direction, Point3D up, double extent, int width, int height)
{
    // The lock is held for the whole call, so frame passes wait until the picture has been dealt
    // with.
    Grafel::Locked(_internal)->TakeObjectPicture(objects, path, center, direction, up, extent, width, height);
}

// ---- Host objects ----------------------------------------------------------------------

int CKWGrafel::UpdateObjectView(CKWObject* object, EOSGUpdateType type)
{
    // Because the update runs under the lock, a frame pass sees the object either before or after
    // the change, not halfway through it.
    return Grafel::Locked(_internal)->UpdateObjectView(object, type);
}

void CKWGrafel::DeleteAllOSGObjects()
{
    // The removal is one locked step, so no frame is drawn while only some of the objects are
    // gone.
    Grafel::Locked(_internal)->DeleteAllOSGObjects();
}
