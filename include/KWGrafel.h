#pragma once
// CKWGrafel: one embeddable 3-D view on a host window.
//
// The host creates one per view with its native window (an X11 Window id here), calls InitOSG
// once, then either starts the rendering thread or calls the static Render for each frame, and
// drives the view with the commands below. The host owns the view; the view owns its hidden
// implementation and its rendering thread. Every method forwards to the implementation, which
// keeps host commands and frame passes apart with the view's lock, so the host may call them
// while the rendering thread runs.
//
// Results are returned, never thrown. Commands before InitOSG do nothing (or return the code
// their family gives for "no view").

#include <atomic>
#include <string>
#include <vector>

#include "GrafelExport.h"
#include "GrafelTypes.h"
#include "Point2D.h"
#include "Point3D.h"

class CKWObject;
class CKWGrafelInternal;
class CRenderingThread;

class GRAFEL_EXPORT CKWGrafel
{
public:
    CKWGrafel(void* hostWindow, int reserved);
    virtual ~CKWGrafel();
    CKWGrafel(const CKWGrafel&) = delete;
    CKWGrafel& operator=(const CKWGrafel&) = delete;

    // ---- Lifetime and frames -----------------------------------------------------------
    void* GetOSGInternal();
    double GetRunMaxFrameRate();
    void SetRunMaxFrameRate(double framesPerSecond);
    void InitOSG(const std::string& unused);
    void EnableAntiAliasing(bool on);
    void StartRenderingThread();
    void PreFrameUpdate();
    void PostFrameUpdate();
    void RequestRedraw();
    int TerminateOSG();
    static void Render(void* view);
    void runEventHandle();

    // ---- Camera manipulation modes -----------------------------------------------------
    void OnCameraPan();
    void OnCameraOrbit();
    void OnCameraTrackball();
    void OnCameraContinuousOrbit();
    void OnCameraVerticalAxisOrbit();
    void SetViewManipulatorEnable(bool enable);

    // ---- Operators ---------------------------------------------------------------------
    void ActivateEventOperator(void* handler);
    void DeactiveEventOperator();
    bool HasOperatorHandler();
    void OnNoSelectEvent();
    void UnlightDynamicDetectedObject();
    void EnablePickZValue(CKWObject* object, bool on);
    void EnableOpDrawPolygon(bool on);
    void GetOpDrawPolygon(std::vector<Point2D>& polygon);
    void ShowMouse(int x, int y);
    void GetMousePos(int& x, int& y);

    // ---- Window and scene markup -------------------------------------------------------
    int UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset);
    void ClearPolyLineOnScreen();
    int DrawPolylineOnWindow(std::vector<Point3D>& points);
    int DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int mode);
    int ClearPolylineOnWindow();
    int DrawPolylineOnSceneGraph(std::vector<Point3D>& points);
    int ClearPolylineOnSceneGraph();
    int DrawCircleOnWindow(int x, int y, float radius);
    int ClearCircleOnWindow();
    void ClearMarkUp();

    // ---- Temporary items ---------------------------------------------------------------
    void DeleteTempOffsetPlane();
    void DeleteTempPattern2D();
    void ShowSelPt(Point3D& point);
    void ClearSelPt();
    int CreateTempObject(CKWObject* object);
    int DeleteTempObject();
    void DeleteTempObject(const CKWObject* object);
    void ShowPointSet(const std::vector<Point3D>& points);
    void ClearPointSet();
    void ShowLineSet(const std::vector<Point3D>& points);
    void ClearLineSet();

    // ---- Background and HUD ------------------------------------------------------------
    void SetBackGroudBmpPath(const std::string& path);
    void SetBackGroudColor(int red, int green, int blue, float alpha);
    void setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment);
    void setHUDTextProperties(float size, unsigned long color, std::string& font);
    bool setPictureOnBackGround(const std::string& path);
    void setDefaultBackGround();

    // ---- Camera and projection ---------------------------------------------------------
    void SetProjView(KWViewType type);
    void SetProjViewNoZoom(KWViewType type);
    void ZoomView();
    void SetViewPos(double x, double y, double scale);
    void GetViewPos(Point2D& corner, double& scale);
    void StartOrthoProjection();
    void StartPerspectProjection();
    void GetCameraLookAt(Point3D& eye, Point3D& center, Point3D& up) const;
    void GetCameraLookAt(Point3D& direction, Point3D& up) const;
    Point3D GetCameraNormal();
    Point3D GetCameraUp();
    void SetCameraLookAt(Point3D direction, Point3D up);
    void SetCameraLookAt(const Point3D& eye, const Point3D& center, const Point3D& up);

    // ---- Window and world conversions --------------------------------------------------
    void DragPoint(const Point3D& point, int x, int y, Point3D& result);
    int Pick2DPoint(int x, int y, Point3D& point);
    void TranslatePointW2NP(Point3D& point, double& length);
    void TranslatePointW2NFP(Point3D& window, Point3D& nearPoint, Point3D& farPoint);
    void ProjectObjectToWindow(const Point3D& point, int& x, int& y);

    // ---- Selection and picking ---------------------------------------------------------
    const std::vector<int>& GetSelVlKeyList();
    int NbSelected();
    int SelectedObjVlKey(int index);
    int PickedPoint(Point3D& point);
    int PickedPoint(Point3D& point, Point3D& normal);
    int PickedDir(Point3D& direction);
    int PickedPoint2D(pickPoint2D& point);
    int PickedPoint3D(pickPoint3D& point);
    int PickObject(int x, int y, bool select, bool highlight);
    int PickedObject();
    void SetPickMode(int mode);
    int GetVlKeyByOsgKey(int osgKey);
    void HilightObject(int key);
    void UnHilightObject(int key);
    int SelectObject(int key);
    void DeSelectSelList();
    void InvisibleSelList(bool invisible);
    void TransparentSelList(bool transparent);
    void WireframeSelList(bool wireframe);

    // ---- Draggers and object transforms ------------------------------------------------
    void TranslateAxisDragger(CKWObject* object);
    void TranslateDirDragger(std::vector<CKWObject*> objects, Point3D direction);
    void TranslateDirAndRotateDragger(std::vector<CKWObject*> objects, Point3D direction);
    void RotateDirDragger(CKWObject* object, Point3D direction);
    void SetTranslationDraggerStep(double step);
    void TrackBallDragger(CKWObject* object);
    void SetRotationDraggerStep(double degrees);
    void Translate2DDragger(CKWObject* object);
    void TrackBall2DDragger(CKWObject* object);
    void TranslateLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z);
    void TrackBallLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z);
    void TransformObjectOnce(CKWObject* object, Point3D center, Point3D from, Point3D to);
    void ClearDraggerObject();
    bool IsExistDragger();
    void TranslateObject(CKWObject* object, float dx, float dy, float dz);
    void RotateObject(CKWObject* object, Point3D center, Point3D axis, float degrees);
    void ResetObjectViewPos(CKWObject* object);
    void GetObjectTranslation(CKWObject* object, float& x, float& y, float& z);
    void GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle);
    void ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& degrees);
    bool MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& degrees,
                            const char* order);

    // ---- Snapshots, plane intersection and draw order ----------------------------------
    void SetPolygonOffsets(CKWObject* object, float factor, float units);
    int GetPlaneMeshIntersection(CKWObject* object, double* const planeNormal, double* const planePoint,
                                 std::vector<std::vector<Point3D>>& polylines, int& count);
    void setModelShowInFront(CKWObject* object);
    int GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit);
    void DrawImage(std::string path);
    void TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D center,
                           Point3D direction, Point3D up, double extent, int width, int height);

    // ---- Host objects ------------------------------------------------------------------
    int UpdateObjectView(CKWObject* object, EOSGUpdateType type);
    void DeleteAllOSGObjects();

private:
    CKWGrafelInternal* _internal;
    void* _hostWindow;
    int _reserved;
    // Read by the rendering thread when it starts.
    std::atomic<double> _maxFrameRate;
    CRenderingThread* _renderingThread;
};
