#pragma once
// CKWGrafelInternal: the hidden implementation behind one CKWGrafel.
//
// Owned by its façade, which creates it in its constructor and deletes it after the rendering
// thread has ended. It owns the viewer, the object table and the scene nodes; the rest of the
// library reaches it only through the façade. Callers hold the scene lock (SceneLock.h) for every
// operation: the façade takes it around each forwarded call, the frame passes around each frame.
//
// The commands are split by family into files: view_setup.cpp (construction, InitOSG, layers,
// teardown), graphics_context.cpp, frame_commands.cpp, and one <family>_commands.cpp for each
// command family (manipulators, camera, conversions, objects, operators, markup, temporary items,
// background and HUD, selection and picking, draggers, snapshots).

#include <osg/Camera>
#include <osg/GraphicsContext>
#include <osg/Group>
#include <osg/Switch>
#include <osg/Timer>
#include <osg/Vec4f>
#include <osg/ref_ptr>
#include <osgGA/GUIEventHandler>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GrafelTypes.h"
#include "KWObserver.h"
#include "KWV3D_Viewer.h"
#include "Point2D.h"
#include "Point3D.h"
#include "interaction/ViewerSelector.h"

class CKWObject;
class CKWOSGObject;
class CKWManipulator;
class CKWTrackballManipulator;
class OSGObjectTable;
class SelectionManager;
class HUDText;
class HUDAnalysis;
class HUDTextHook;
namespace osg
{
class MatrixTransform;
}
namespace osgDragger
{
class DraggerManager;
}
namespace Grafel
{
class OBaseOperator;
class OpMarkupMouse;
class OpPickZValue;
} // namespace Grafel

/// Creates a graphics context from traits. Replaceable so that tests can count and refuse attempts.
using GraphicsContextFactory = std::function<osg::GraphicsContext*(osg::GraphicsContext::Traits*)>;

class CKWGrafelInternal : public CKWObserver
{
public:
    CKWGrafelInternal();
    virtual ~CKWGrafelInternal();
    CKWGrafelInternal(const CKWGrafelInternal&) = delete;
    CKWGrafelInternal& operator=(const CKWGrafelInternal&) = delete;

    // ---- Set-up and teardown (view_setup.cpp) ------------------------------------------
    void SetHostWindow(void* window) { _hostWindow = window; }
    void* GetHostWindow() const { return _hostWindow; }
    /// Null before InitOSG.
    Grafel::KWV3D_Viewer* GetViewer() const { return _viewer.get(); }
    /// Builds the view once; a second call does nothing.
    void InitOSG(const std::string& unused);
    bool IsInitialised() const { return _viewer.valid(); }
    osg::ref_ptr<osg::Camera> CreateBackgroundCamera(std::string path);
    osg::ref_ptr<osg::Camera> CreateOverlayCamera(osg::Camera::RenderOrder order);
    osg::Group* GetSceneRoot() const { return _sceneRoot.get(); }
    osg::Switch* GetModelLayer() const { return _modelLayer.get(); }
    osg::Group* GetTempLayer() const { return _tempLayer.get(); }
    osg::Switch* GetPictureBackground() const { return _pictureBackground.get(); }
    CKWManipulator* GetKeySwitch() const { return _keySwitch.get(); }
    CKWTrackballManipulator* GetTrackball() const { return _trackball.get(); }
    SelectionManager* GetSelectionManager() const { return _selectionManager.get(); }
    OSGObjectTable* GetObjectTable() const { return _objectTable.get(); }

    // ---- Graphics context (graphics_context.cpp) ---------------------------------------
    void EnableAntiAliasing(bool on);
    /// The factory used for every context the view creates; by default OpenSceneGraph's.
    static void SetGraphicsContextFactory(GraphicsContextFactory factory);
    static GraphicsContextFactory GetGraphicsContextFactory();
    /// The main camera's graphics context, null when none could be made.
    osg::GraphicsContext* GetGraphicsContext() const;

    // ---- Frames (frame_commands.cpp) ---------------------------------------------------
    void Frame();
    bool Done() const;
    void RequestRedraw();
    void runEventHandle();
    /// Draws a frame when one is needed (on demand) or always (other schemes).
    void Render();
    void PreFrameUpdate() {}
    void PostFrameUpdate() {}
    int TerminateOSG() { return 0; }

    // ---- Camera manipulation modes (manipulator_commands.cpp) --------------------------
    void SetViewManipulatorEnable(bool enable);
    void OnCameraTrackball();
    void OnCameraContinuousOrbit();
    void OnCameraVerticalAxisOrbit();
    void OnCameraOrbit();
    void OnCameraPan();

    // ---- Camera and projection (camera_commands.cpp) -----------------------------------
    void SetViewFromMinusX();
    void SetViewFromPlusX();
    void SetViewFromPlusZ();
    void SetViewFromMinusZ();
    void SetViewFromMinusY();
    void SetViewFromPlusY();
    void RefitProjection();
    void SetProjViewNoZoom();
    void SetProjViewNoZoom(const osg::Vec3f& direction, const osg::Vec3f& up);
    void ZoomView();
    void SetViewPos(double x, double y, double scale);
    void GetViewPos(Point2D& corner, double& scale);
    void StartOrthoProjection();
    void StartPerspectProjection();
    void GetCameraLookAt(Point3D& eye, Point3D& center, Point3D& up) const;
    void SetCameraLookAt(Point3D direction, Point3D up);
    void SetCameraLookAt(const Point3D& eye, const Point3D& center, const Point3D& up);
    void AlignCameraToAxes(const osg::Vec3f& axis, const osg::Vec3f& upCandidate);
    void SetCameraLookAtPoint(const osg::Vec3f& center, const osg::Vec3f& direction, const osg::Vec3f& up);

    // ---- Window and world conversions (conversion_commands.cpp) ------------------------
    void DragPoint(const Point3D& point, int x, int y, Point3D& result);
    int Pick2DPoint(int x, int y, Point3D& point);
    int Pick2DPoint(int x, int y, Point3D& point, float windowXY[2]);
    void TranslatePointW2NP(Point3D& point, double& length);
    void TranslatePointW2NFP(Point3D& window, Point3D& nearPoint, Point3D& farPoint);
    void ProjectObjectToWindow(const Point3D& point, int& x, int& y);

    // ---- Host objects (object_commands.cpp) --------------------------------------------
    int UpdateObjectView(CKWObject* object, EOSGUpdateType type);
    void DeleteAllOSGObjects();
    CKWOSGObject* FindOSGObject(CKWObject* object);
    CKWOSGObject* FindOSGObjectByVlKey(int key);
    int GetVlKey(CKWOSGObject* object);
    int GetVlKeyByOsgKey(int osgKey);

    // ---- Operators and their activation (operator_commands.cpp) ------------------------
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

    // ---- Window and scene markup (markup_commands.cpp) ---------------------------------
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

    // ---- Temporary items (temp_item_commands.cpp) --------------------------------------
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

    // ---- Background and HUD (background_commands.cpp) ----------------------------------
    void SetBackGroudBmpPath(const std::string& path);
    void SetBackGroudColor(int red, int green, int blue, float alpha);
    void setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment);
    /// The façade has already turned the host's colour word into a colour.
    void setHUDTextProperties(float size, const osg::Vec4& color, const std::string& font);
    bool setPictureOnBackGround(const std::string& path);
    void setDefaultBackGround();
    /// Adds an axis overlay that reads "<background path>axes.osgt"; nothing in the view calls it.
    void InitAxesHUD();
    /// Null before InitOSG.
    HUDText* GetHUDText() const { return _hudText.get(); }
    HUDAnalysis* GetAnalysisLegend() const { return _analysisLegend.get(); }

    // ---- Selection and picking (selection_commands.cpp) --------------------------------
    const std::vector<int>& GetSelVlKeyList();
    int NbSelected();
    int SelectedObjVlKey(int index);
    int PickedPoint(Point3D& point);
    int PickedPoint(Point3D& point, Point3D& normal);
    int PickedDir(Point3D& direction);
    int PickedPoint2D(pickPoint2D& point);
    int PickedPoint3D(pickPoint3D& point);
    /// The scene object in a 5-pixel box around the window point (y from the top unless yIsGl);
    /// 1 when one was hit, else 0 with object unchanged.
    int PickObject(int x, int y, CKWOSGObject*& object, bool yIsGl);
    int PickedObject();
    void SetPickMode(int mode);
    void HilightObject(CKWOSGObject* object);
    /// Switches the object's highlight off; asks for no redraw.
    void UnHilightObject(CKWOSGObject* object);
    int SelectObject(CKWOSGObject* object);
    ViewerSelector* GetViewerSelector() const { return _viewerSelector.get(); }
    void DeSelectSelList();
    void InvisibleSelList(bool invisible);
    void TransparentSelList(bool transparent);
    void WireframeSelList(bool wireframe);

    // ---- Draggers and object transforms (dragger_commands.cpp) -------------------------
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
    /// Both give the angle in radians; the façade turns it into degrees.
    void ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& radians);
    bool MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& radians,
                            const char* order);

    // ---- Snapshots, plane intersection, draw order (snapshot_commands.cpp) -------------
    void SetPolygonOffsets(CKWObject* object, float factor, float units);
    int GetPlaneMeshIntersection(CKWObject* object, double* const planeNormal, double* const planePoint,
                                 std::vector<std::vector<Point3D>>& polylines, int& count);
    void setModelShowInFront(CKWObject* object);
    int GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit);
    void DrawImage(std::string path);
    void TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D center,
                           Point3D direction, Point3D up, double extent, int width, int height);

private:
    // Steps of InitOSG, in their order.
    void InitManipulators();
    void InitSceneLayers();
    void Init2DModelLayer();
    void InitDraggers();
    void InitViewer();
    void InitMarkupOperator();
    void InitHUD();
    void InitViewerSelector();
    // Teardown steps of the families that own state.
    void ForgetZValueOperator();
    void ReleaseViewerSelector();

    /// Makes a context from traits with the multisample fallback: 8, 4, 2, 1, 0 samples.
    osg::ref_ptr<osg::GraphicsContext> CreateContextWithFallback(osg::GraphicsContext::Traits* traits);
    /// The set-up's context in the host window of width × height, with the fallback; null when
    /// none could be made.
    osg::ref_ptr<osg::GraphicsContext> CreateHostWindowContext(int width, int height);
    /// Applies the main camera settings that depend on the context (buffers).
    void AttachContext(osg::GraphicsContext* context);
    /// Makes the context that the set-up could not make because the host window could not be
    /// read yet, once it can; the camera and overlays then take the window's size. Frames call it.
    void CreatePendingContext();
    /// Scene centre and radius for the camera commands; an empty scene is the origin with radius 1.
    void GetSceneBound(osg::Vec3f& center, float& radius) const;
    /// Sets the key switch's home position (automatic home off) and sends the viewer home.
    void SetHomeAndGo(const osg::Vec3f& eye, const osg::Vec3f& center, const osg::Vec3f& up);

    void* _hostWindow = nullptr;
    osg::ref_ptr<Grafel::KWV3D_Viewer> _viewer;
    osg::ref_ptr<CKWTrackballManipulator> _trackball;
    osg::ref_ptr<CKWManipulator> _keySwitch;
    std::unique_ptr<OSGObjectTable> _objectTable;
    osg::ref_ptr<SelectionManager> _selectionManager;
    osg::ref_ptr<osgGA::GUIEventHandler> _currentOperator;
    bool _operatorActive = false;
    std::string _backgroundPath;
    osg::Vec4f _backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool _colorOnly = true;
    osg::ref_ptr<osg::Group> _sceneRoot;
    osg::ref_ptr<osg::Group> _tempLayer;
    osg::ref_ptr<osg::Switch> _pictureBackground;
    osg::ref_ptr<osg::Switch> _modelLayer;
    // Set while the host window could not be read, so the context is still to be made.
    bool _contextPending = false;
    osg::Timer_t _lastContextTry = 0;

    // ---- State of the command families, each added and owned by its family's files -----
    // Operator family:
    /// Makes a library operator current, with the view's window, message number and selection.
    void SetEventOperator(Grafel::OBaseOperator* op);
    // Both live in the viewer's handler list; these only point at them.
    Grafel::OpPickZValue* _zValueOperator = nullptr;
    Grafel::OpMarkupMouse* _markupMouseOperator = nullptr;
    // Selection family:
    osg::ref_ptr<ViewerSelector> _viewerSelector;
    // Background and HUD family:
    osg::ref_ptr<HUDTextHook> _hudTextHook;
    osg::ref_ptr<HUDText> _hudText;
    osg::ref_ptr<HUDAnalysis> _analysisLegend;
    // Dragger family:
    /// The view's reference to the process-wide manager, else the instance (null after exit).
    osgDragger::DraggerManager* GetDraggerManager() const;
    /// Detached already: orients (when given), activates the named dragger and attaches it to the
    /// objects' transforms, then asks for a redraw.
    void AttachDragger(const std::string& name, const std::vector<CKWOSGObject*>& objects,
                       const osg::Matrixd* orientation);
    /// One object: ignores null; detaches everything first, then attaches when it has a scene object.
    void AttachDraggerToObject(const std::string& name, CKWObject* object, const osg::Matrixd* orientation);
    /// Several objects, oriented from +z to the direction; an empty list changes nothing.
    void AttachDraggerToObjects(const std::string& name, const std::vector<CKWObject*>& objects,
                                const Point3D& direction);
    /// One object in the local frame x, y, z; without a scene object the attachment stays.
    void AttachDraggerInFrame(const std::string& name, CKWObject* object, const Point3D& x, const Point3D& y,
                              const Point3D& z);
    /// The wrapper transform of the object's scene object; null for none.
    osg::MatrixTransform* FindObjectTransform(CKWObject* object);
    // Keeps the shared manager, and with it the dragger root in this scene, alive for this view.
    osg::ref_ptr<osgDragger::DraggerManager> _draggerManager;
    // Markup and temporary-item families:
    // Snapshot family:
};
