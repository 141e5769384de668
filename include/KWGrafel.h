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
//
// Coordinates, as the comments below name them (H is the window's height in pixels):
//   host pixels    window pixels from the window's top-left corner, y down (as X counts); a
//                  command that takes a host y works at the window y H - y, so X's pixel row r
//                  is the window point H - r, the top edge of that row;
//   window pixels  window pixels from the window's bottom-left corner, y up (as OpenSceneGraph
//                  counts). An event handed to an operator has ea.getX() = X's column and
//                  ea.getY() = H - 1 - r for X's row r (0 on the bottom row), one below H - r: a
//                  command given (ea.getX(), H - ea.getY()) in host pixels works at the event's
//                  window point, and that is the position GetMousePos reports;
//   world          the scene's coordinates, in the units of the host's objects.
// Angles are in degrees unless a comment says radians. Objects are named by their object key,
// CKWObject::GetVlKey. "Redraws" means the command asks for a frame; under Render the view draws
// only when one was asked for.
//
// The view's window and input: the view draws in a child window of its own that it creates
// inside the host's window and that fills it; the host's window is never changed and stays the
// host's. Mouse input over the view is the child's from the start. The view never takes the X
// input focus on its own: a click (button 1, 2 or 3) into the view gives it the keyboard, and a
// click elsewhere gives the keyboard back; when the child window goes while it holds the
// keyboard, the focus goes back to where it was before (never to None).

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
    /// Keeps the host's window (an X11 Window id) for InitOSG; touches no window yet. The int is
    /// stored and not used.
    CKWGrafel(void* hostWindow, int reserved);
    /// Ends the rendering thread (after its current pass), then tears the view down: destroys the
    /// child window and the view's X connections. The host's window is left as it was; a view
    /// holding the keyboard gives the focus back to where it was before. It may be called from an
    /// event handler of another view or inside a CKWSceneLock block: the thread's pass that waits
    /// for the lock then gives up instead of being waited for. Deleting a view from one of its own
    /// handlers is the host's error: one line goes to stderr, and the view is torn down once the
    /// frame that runs the handler has ended (by the thread that drew it; for a rendering thread,
    /// by a helper thread of the library).
    virtual ~CKWGrafel();
    CKWGrafel(const CKWGrafel&) = delete;
    CKWGrafel& operator=(const CKWGrafel&) = delete;

    // ---- Lifetime and frames -----------------------------------------------------------
    /// The hidden implementation, untyped; the same pointer for the view's whole life. Its type is
    /// not exported: a host can compare the pointer, not use it (nor reach the viewer through it).
    void* GetOSGInternal();
    /// The rendering thread's frame cap as stored, in frames per second; 0 at first.
    double GetRunMaxFrameRate();
    /// Caps the rendering thread's frames per second; 0 or less means no cap. The thread reads
    /// the cap once when it starts: set it before StartRenderingThread.
    void SetRunMaxFrameRate(double framesPerSecond);
    /// Builds the view on the host's window: context, viewer, scene layers, HUD. A second call does
    /// nothing; the string is not used. The window may be mapped before or after: the view draws
    /// once it is.
    void InitOSG(const std::string& unused);
    /// Multisampling on (8 samples, fewer where the display offers no more) or off, by a new
    /// graphics context that the next frame draws with; the old context stays if none can be made.
    /// The new context comes with a new child window, sized to the host window's current size, in
    /// place of the old one; the host's window is not changed, and a view holding the keyboard
    /// keeps it.
    void EnableAntiAliasing(bool on);
    /// Starts the view's rendering thread, which draws a frame per pass (capped by
    /// SetRunMaxFrameRate) and runs the event handlers; a second call does nothing.
    void StartRenderingThread();
    /// Called by the rendering thread before each frame; does nothing.
    void PreFrameUpdate();
    /// Called by the rendering thread after each frame; does nothing.
    void PostFrameUpdate();
    /// Asks for a frame: the rendering thread's next pass or the next Render draws the change.
    void RequestRedraw();
    /// Does nothing; returns 0.
    int TerminateOSG();
    /// Draws one frame of `view` (a CKWGrafel*) on the calling thread, event handlers included,
    /// when one is needed: a redraw was asked for or window events are pending. A null view is
    /// ignored. Use it instead of the rendering thread, not beside it.
    static void Render(void* view);
    /// Hands the window events pending at the call to the event handlers (camera, operators,
    /// draggers) on the calling thread; draws nothing.
    void runEventHandle();

    // ---- Camera manipulation modes -----------------------------------------------------
    // How the user moves the camera (the view's one manipulator, a trackball reworked for maps):
    // Space held with a left drag pans, the scene following the pointer. A wheel step forward
    // zooms in by a tenth, backward out by a tenth, and releasing the middle button zooms in
    // tenfold: about the point under the cursor in an orthographic projection, towards the point
    // looked at in a perspective. Nothing turns the camera with the mouse: the right button and
    // drags without Space move nothing, and Space does not send the camera home. Space reaches
    // the view only while it has the keyboard (a click into the view gives it). The camera and
    // projection commands further down place the camera.

    /// Changes nothing: the trackball stays in charge (no pan manipulator is registered).
    void OnCameraPan();
    /// Changes nothing: the trackball stays in charge (no orbit manipulator is registered).
    void OnCameraOrbit();
    /// The trackball with throwing off and the vertical axis free; the mouse does what the note
    /// above says and turns nothing.
    void OnCameraTrackball();
    /// The trackball with throwing on: a Space + left pan released while the pointer still moves
    /// goes on sliding by its last step every frame while Space is held (again whenever Space is
    /// pressed anew) until the next button press. Turns nothing; the vertical-axis setting stays.
    void OnCameraContinuousOrbit();
    /// The trackball with throwing off and the vertical axis fixed, which only a turn would use:
    /// the mouse does what the note above says and turns nothing.
    void OnCameraVerticalAxisOrbit();
    /// Off: the mouse no longer moves the camera; operators, which see each event before the
    /// camera, still get every one. On: the camera follows the mouse again from where it is.
    void SetViewManipulatorEnable(bool enable);

    // ---- Operators ---------------------------------------------------------------------
    /// Makes `handler` (a Grafel::CKWMouseOperator*, or any osgGA::GUIEventHandler*) the current
    /// operator, removing the one before; the view holds a reference while it is current. Null, or
    /// before InitOSG: nothing. From inside the current operator's handler it applies from the next event.
    void ActivateEventOperator(void* handler);
    /// Removes the current operator, host's or polygon-drawing; may be called from inside its own
    /// handler (it then sees no further event).
    void DeactiveEventOperator();
    /// True while a current operator is installed.
    bool HasOperatorHandler();
    /// Removes the current operator, as DeactiveEventOperator does.
    void OnNoSelectEvent();
    /// Clears the hover highlight of the object under the mouse, if any; redraws.
    void UnlightDynamicDetectedObject();
    /// On: as the mouse moves, labels the value of the node of `object` (a lattice the view shows)
    /// nearest the mouse when it lies within 5 pixels; another lattice retargets it. Off: removes it.
    void EnablePickZValue(CKWObject* object, bool on);
    /// On: a new polygon-drawing operator becomes the current operator (left clicks add vertices, a
    /// click within 5 pixels of the first closes) and camera manipulation is switched on. Off:
    /// removes the current operator, whichever it is.
    void EnableOpDrawPolygon(bool on);
    /// Replaces `polygon` with the closed polygon of the polygon-drawing operator, world x and y,
    /// the first vertex repeated at the end; left as it was while the polygon is open or no
    /// polygon-drawing operator is current.
    void GetOpDrawPolygon(std::vector<Point2D>& polygon);
    /// Shows an arrow cursor with its tip at host pixel (x, y) until the mouse next moves over the view.
    void ShowMouse(int x, int y);
    /// The pointer's position at its last motion over the view, buttons held or not: x is X's
    /// column and y is X's row + 1 (H - ea.getY() of the motion event, 1 to H), the host pixel
    /// that addresses the event's window point. (0, 0) before the mouse has moved; before InitOSG
    /// x and y are left as they are.
    void GetMousePos(int& x, int& y);

    // ---- Window and scene markup -------------------------------------------------------
    // The window polylines of UpdatePolyLineOnScreen, DrawPolylineOnWindow and
    // DrawPolylineOnMFCWindow share one slot: each draw, and ClearPolylineOnWindow, removes what
    // the slot held.

    /// Draws each polyline closed, in host pixels with `offset` added to every point, replacing
    /// the earlier ones; empty polylines are skipped. 0 (also before InitOSG); -1 if the slot
    /// cannot be made.
    int UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset);
    /// Empties the markup-rectangle group; leaves the polylines of UpdatePolyLineOnScreen.
    void ClearPolyLineOnScreen();
    /// Draws an open white polyline in window pixels (y from the bottom), replacing the slot's
    /// content; fewer than two points only clear. 1, or 0 before InitOSG.
    int DrawPolylineOnWindow(std::vector<Point3D>& points);
    /// As DrawPolylineOnWindow, in host pixels (y from the top); style 1 draws a thin line, 2 a
    /// blue one, any other a white one. 1, or 0 before InitOSG.
    int DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int style);
    /// Removes what the window-polyline slot holds; 1 when something was removed, else 0.
    int ClearPolylineOnWindow();
    /// Draws an open polyline in world coordinates over the scene, replacing the earlier one. 1, or
    /// 0 before InitOSG.
    int DrawPolylineOnSceneGraph(std::vector<Point3D>& points);
    /// Removes the scene polyline; 1 when one was removed, else 0.
    int ClearPolylineOnSceneGraph();
    /// Draws the circle marker centred on host pixel (x, y) with a radius in pixels; one marker,
    /// which a later call moves. 1, or 0 before InitOSG.
    int DrawCircleOnWindow(int x, int y, float radius);
    /// Removes the circle marker; 1 (also when there was none), or 0 before InitOSG.
    int ClearCircleOnWindow();
    /// Removes the freehand markup, which nothing in the view draws: in effect a redraw.
    void ClearMarkUp();

    // ---- Temporary items ---------------------------------------------------------------
    /// Removes the temporary node "TempOffsetPlane", which nothing in the view creates; redraws.
    void DeleteTempOffsetPlane();
    /// Removes the temporary node "TempPatternNode", which nothing in the view creates; redraws.
    void DeleteTempPattern2D();
    /// Marks a world point with a blue 10-pixel dot, replacing the earlier mark.
    void ShowSelPt(Point3D& point);
    /// Removes the selected-point mark.
    void ClearSelPt();
    /// Does nothing and returns 0: temporary host objects are shown through UpdateObjectView.
    int CreateTempObject(CKWObject* object);
    /// Removes the temporary node "SplineCurvePoints", which nothing in the view creates; 1 when
    /// one was removed, else 0.
    int DeleteTempObject();
    /// Asks the object's scene object to drop its temporary parts (a lattice has none); the object
    /// stays shown.
    void DeleteTempObject(const CKWObject* object);
    /// Shows world points as green 10-pixel dots, replacing the earlier set; an empty list keeps it.
    void ShowPointSet(const std::vector<Point3D>& points);
    /// Removes the point set.
    void ClearPointSet();
    /// Shows green segments between world points 0-1, 2-3, ..., replacing the earlier set; an odd
    /// last point is not used and an empty list keeps the earlier set.
    void ShowLineSet(const std::vector<Point3D>& points);
    /// Removes the line set.
    void ClearLineSet();

    // ---- Background and HUD ------------------------------------------------------------
    // A background shows the colour or picture set when it is built: by InitOSG, and by
    // setPictureOnBackGround after it. The setters change no background already built.

    /// The picture file for backgrounds built from now on; they show the picture, not the colour.
    void SetBackGroudBmpPath(const std::string& path);
    /// The colour, 0-255 per channel with alpha 0-1, for backgrounds built from now on; they show
    /// the colour, not the picture.
    void SetBackGroudColor(int red, int green, int blue, float alpha);
    /// Sets the text (at most 255 characters) and alignment of one corner; a corner outside the
    /// enum or a null text is ignored, an unknown alignment gives LEFT_BASE_LINE.
    void setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment);
    /// Character size in pixels and colour 0x00BBGGRR of the corner texts, applied by the next
    /// setHUDText (the top-left text keeps its first size). The font name is kept, not applied.
    void setHUDTextProperties(float size, unsigned long color, std::string& font);
    /// Shows a background built now over the view's own: the picture at `path` after
    /// SetBackGroudBmpPath, the colour after SetBackGroudColor or by default. A picture that
    /// cannot be read prints "read image failure" and a line end on standard output (and
    /// OpenSceneGraph's reader may warn on standard error, such as "Error reading file <path>:
    /// file not found"). The first call then still shows a background, of the colour, and returns
    /// true. A later call reads `path` first, a colour set or not: when it cannot, it returns
    /// false and shows again the background built before. False, printing nothing, before InitOSG.
    bool setPictureOnBackGround(const std::string& path);
    /// Hides what setPictureOnBackGround shows; the view's own background shows again.
    void setDefaultBackGround();

    // ---- Camera and projection ---------------------------------------------------------
    // The camera commands set the camera's home position and send it home; the camera's view
    // matrix follows at the next frame, and the read-outs report the camera as the last frame left it.
    // The refit of SetProjView, ZoomView and SetCameraLookAt(direction, up) does not fit the scene
    // into the window. An orthographic projection gets half the radius r of the scene's bounding
    // sphere as its half-height, keeping the width-to-height ratio its extents had: the window
    // shows a height of r. A flat map spans about 2 r along its diagonal, so it overflows: a
    // 3000 x 2000 lattice (r about 1800) in a 640 x 480 window shows about 2400 x 1800 world units
    // about its centre. A perspective keeps its ratio and gets 30 degrees, which shows the sphere's
    // whole height from 4 r away but, from r away (VIEW_FROM_PLUS_Z, ZoomView), a height of about
    // 0.54 r. SetViewPos shows a chosen rectangle.

    /// A standard view: the eye four radii from the centre of the scene's bounding sphere on the
    /// side the value names (one radius for VIEW_FROM_PLUS_Z), then the refit above; other values
    /// do nothing.
    void SetProjView(KWViewType type);
    /// Turns the camera to look from the side the value names, keeping its distance and projection.
    void SetProjViewNoZoom(KWViewType type);
    /// Looks at the centre of the scene's bounding sphere from the side the eye is on, one radius
    /// away, then the refit above.
    void ZoomView();
    /// Map placement, W x H being the window and s `scale`: looks down -z with y up, from 100 world
    /// units above, at the world point (x + W s / 2, y - H s / 2), which comes to the window's
    /// centre. With an orthographic projection the extents become W s by H s, so the window's
    /// top-left corner shows world (x, y) and a pixel is s world units. A perspective is kept, and
    /// the corner shows what it makes of that place, not (x, y).
    void SetViewPos(double x, double y, double scale);
    /// The world point under the window's top-left corner and, with an orthographic projection
    /// only, the scale in world units per pixel; before InitOSG both are left as they are.
    void GetViewPos(Point2D& corner, double& scale);
    /// Switches to an orthographic projection; from a perspective the extents are those of its
    /// near plane, small until a refit or standard view.
    void StartOrthoProjection();
    /// Switches to a perspective of 30 degrees with the orthographic projection's aspect and planes.
    void StartPerspectProjection();
    /// The eye, the point one world unit in front of it, and the unit up vector.
    void GetCameraLookAt(Point3D& eye, Point3D& center, Point3D& up) const;
    /// The unit look direction (from the eye forward) and the unit up vector.
    void GetCameraLookAt(Point3D& direction, Point3D& up) const;
    /// The unit look direction, from the eye forward.
    Point3D GetCameraNormal();
    /// The unit up vector of the camera.
    Point3D GetCameraUp();
    /// Puts the eye four scene radii from the scene's centre along `direction` (which points from
    /// the centre to the eye, against GetCameraNormal), with `up`, and refits.
    void SetCameraLookAt(Point3D direction, Point3D up);
    /// Puts the camera at `eye` looking at `center` with `up`, all in world coordinates; no refit.
    void SetCameraLookAt(const Point3D& eye, const Point3D& center, const Point3D& up);

    // ---- Window and world conversions --------------------------------------------------
    // Before InitOSG there is no window to convert from: the outputs are left as they are.

    /// Changes nothing, neither its arguments nor the view.
    void DragPoint(const Point3D& point, int x, int y, Point3D& result);
    /// `point` := the world point on the near plane under host pixel (x, y), marked as the
    /// selected point (ShowSelPt). 1, or 0 (nothing written or shown) before InitOSG.
    int Pick2DPoint(int x, int y, Point3D& point);
    /// In: `point` x, y a host pixel, `length` a distance in pixels. Out: `point` the world point
    /// on the near plane under it, `length` the world length of that many pixels along the window's x.
    void TranslatePointW2NP(Point3D& point, double& length);
    /// The world points on the near and far planes under the host pixel `window` (x, y). `window.y`
    /// is flipped in place to the window y (H - y), so a second call converts another pixel.
    void TranslatePointW2NFP(Point3D& window, Point3D& nearPoint, Point3D& farPoint);
    /// The host pixel of a world point, truncated to whole pixels.
    void ProjectObjectToWindow(const Point3D& point, int& x, int& y);

    // ---- Selection and picking ---------------------------------------------------------
    /// The keys of the selected objects in selection order. One list per calling thread, which
    /// every call on that thread (from any view) refills: copy it to keep it. It lives until the
    /// thread ends.
    const std::vector<int>& GetSelVlKeyList();
    /// The number of selected objects.
    int NbSelected();
    /// The key of the selected object at `index` (from 0); -1 for an index outside the selection.
    int SelectedObjVlKey(int index);
    /// The point of the last hover pick: 1 and the point, or 0 and (0, 0, 0). The view itself runs
    /// no hover pick, so this gives 0.
    int PickedPoint(Point3D& point);
    /// As PickedPoint, with the picked direction; both (0, 0, 0) and 0 without a picked point.
    int PickedPoint(Point3D& point, Point3D& direction);
    /// The picked direction alone, as PickedPoint gives it.
    int PickedDir(Point3D& direction);
    /// Returns 0 and leaves the record as it is.
    int PickedPoint2D(pickPoint2D& point);
    /// Returns 0 and leaves the record as it is.
    int PickedPoint3D(pickPoint3D& point);
    /// The key of the object hit within 5 pixels of (x, y), or -1 for none. The position is in
    /// host pixels, or in window pixels (y from the bottom) when `yIsGl` is true. With `select`
    /// true a hit replaces the whole selection.
    int PickObject(int x, int y, bool select, bool yIsGl);
    /// The key of the object the hover pick highlighted, -1 for none; the view runs no hover pick.
    int PickedObject();
    /// Sets the pick mode of the pick handlers among the view's event handlers (the view installs
    /// none); redraws.
    void SetPickMode(int mode);
    /// The key of the object whose scene object has the scene key `osgKey` (counted from 10000):
    /// -1 for keys below 10000, -2 when no scene object has it.
    int GetVlKeyByOsgKey(int osgKey);
    /// Highlights the object in orange, selected or not (a lattice shows no highlight colour);
    /// unknown keys are ignored.
    void HilightObject(int key);
    /// Removes the object's highlight; requests no redraw (call RequestRedraw to show it).
    void UnHilightObject(int key);
    /// Adds the object to the selection, with the selection highlight. Returns 0, also for an
    /// unknown key, which changes nothing.
    int SelectObject(int key);
    /// Empties the selection, removing the highlights.
    void DeSelectSelList();
    /// Shows (true) or hides (false) every selected object, writing its host object's visibility; on
    /// a lattice only the surface follows, the other parts keep their own switches.
    void InvisibleSelList(bool visible);
    /// Draws every selected object see-through with its host object's transparency degree, or opaque.
    void TransparentSelList(bool transparent);
    /// Sets the wireframe flag of every selected object and its host object; a lattice ignores it.
    void WireframeSelList(bool wireframe);

    // ---- Draggers and object transforms ------------------------------------------------
    // The draggers are shared by every view in the process: attaching one detaches whatever any
    // view had attached. A dragger moves its objects' transforms, as the transform commands do.
    // An object without a scene object, or null, is ignored by the transform commands.

    /// Attaches the move dragger (three axes and their planes) to the object; null changes
    /// nothing, an object the view does not show only detaches.
    void TranslateAxisDragger(CKWObject* object);
    /// Attaches the move-along-a-direction dragger to all the objects, its axis along `direction`.
    /// An empty vector or a zero-length direction changes nothing.
    void TranslateDirDragger(std::vector<CKWObject*> objects, Point3D direction);
    /// As TranslateDirDragger, with a ring for turning about the direction too.
    void TranslateDirAndRotateDragger(std::vector<CKWObject*> objects, Point3D direction);
    /// Attaches the ring dragger that turns the object about `direction`.
    void RotateDirDragger(CKWObject* object, Point3D direction);
    /// The move dragger's snapping step in world units; 0 snaps nothing.
    void SetTranslationDraggerStep(double step);
    /// Attaches the trackball rotate dragger to the object; as TranslateAxisDragger otherwise.
    void TrackBallDragger(CKWObject* object);
    /// The rotate dragger's snapping step in degrees; 0 snaps nothing.
    void SetRotationDraggerStep(double degrees);
    /// Attaches the move dragger in the window's frame: x to the right, y up the window, z into it.
    void Translate2DDragger(CKWObject* object);
    /// Attaches the rotate dragger in the window's frame, as Translate2DDragger.
    void TrackBall2DDragger(CKWObject* object);
    /// Attaches the move dragger with its axes along the world vectors x, y, z; an object the view
    /// does not show leaves the current attachment alone.
    void TranslateLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z);
    /// Attaches the rotate dragger with its axes along x, y, z, as TranslateLocalCordDragger.
    void TrackBallLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y, const Point3D& z);
    /// Replaces the object's transform with the rotation that turns `from` onto `to` about the
    /// world point `center`; a zero-length vector changes nothing. Requests no redraw.
    void TransformObjectOnce(CKWObject* object, Point3D center, Point3D from, Point3D to);
    /// Detaches every dragger, in every view.
    void ClearDraggerObject();
    /// True while a dragger is attached (also to no object, after TranslateDirDragger found none).
    bool IsExistDragger();
    /// Moves the object by (dx, dy, dz) world units, after its current transform.
    void TranslateObject(CKWObject* object, float dx, float dy, float dz);
    /// Turns the object by `degrees` about the axis through the world point `center`, after its
    /// current transform. An axis of no length, or a NaN or infinite axis, angle or centre,
    /// changes nothing.
    void RotateObject(CKWObject* object, Point3D center, Point3D axis, float degrees);
    /// Returns the object's transform to identity.
    void ResetObjectViewPos(CKWObject* object);
    /// The translation of the object's transform, in world units.
    void GetObjectTranslation(CKWObject* object, float& x, float& y, float& z);
    /// The rotation of the object's transform as axis (x, y, z) and angle in radians; identity gives
    /// axis (0, 0, 1) and angle 0.
    void GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle);
    /// The rotation that turns +z onto `direction`, as an axis and an angle in degrees; +z itself,
    /// and a direction of no length or with a NaN or infinite part, give axis (0, 0, 1) and angle 0.
    void ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& degrees);
    /// The rotation that carries the world axes onto the frame x, y, z, as an axis and an angle in
    /// degrees. `order` (a permutation of "XYZ") names the axis kept first, the second kept in its
    /// plane; axes too short or parallel are passed over. False only for an unusable order.
    bool MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis, double& degrees,
                            const char* order);

    // ---- Snapshots, plane intersection and draw order ----------------------------------
    /// Puts a polygon offset (factor, units, as glPolygonOffset) on the object, to decide which of
    /// two coincident surfaces shows; redraws.
    void SetPolygonOffsets(CKWObject* object, float factor, float units);
    /// Appends to `polylines` the lines where the plane through planePoint[3] with normal
    /// planeNormal[3] cuts the object, in the object's own coordinates; `count` := the number
    /// appended. 1 when the plane meets the object; -1 when not, for a null argument, a zero normal
    /// or an object that cannot be shown. Sets the host object invisible and creates its scene
    /// object, hidden, if there was none.
    int GetPlaneMeshIntersection(CKWObject* object, double* const planeNormal, double* const planePoint,
                                 std::vector<std::vector<Point3D>>& polylines, int& count);
    /// Draws the object in front of surfaces lying in the same place; requests no redraw.
    void setModelShowInFront(CKWObject* object);
    /// `direction` is normalised in place; `hit` := the first point of the object on the segment of
    /// length 1 from `origin` along it, in the object's coordinates (left as it is without one).
    /// 0 when the view does not show the object, else 1.
    int GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit);
    /// Does nothing.
    void DrawImage(std::string path);
    /// Renders the objects into an image file of width x height pixels, its format chosen by the
    /// extension: eye at center + direction x the objects' bound radius, looking at `center`,
    /// `extent` the picture's half-height in world units. It draws off screen into a pixel buffer
    /// with an alpha channel, so no window appears, on white of alpha 0, which a PNG keeps: the
    /// background is transparent. The call blocks the calling thread, holding the scene lock (no
    /// view draws a frame, no other command runs) until the file is written. An empty path
    /// writes nothing.
    void TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D center,
                           Point3D direction, Point3D up, double extent, int width, int height);

    // ---- Host objects ------------------------------------------------------------------
    /// Pushes a change of a host object. The first push creates its scene object from the object
    /// as it is, whatever the type, and shows every part of a lattice until a push of type
    /// OSG_UPDATE_VISIBILITY or OSG_UPDATE_ALL applies the host's switches; OSG_UPDATE_REMOVE
    /// removes it. 0 (also before InitOSG); -1 for null or an object that cannot be shown.
    int UpdateObjectView(CKWObject* object, EOSGUpdateType type);
    /// Removes every object's scene object and the background picture, empties the selection and
    /// hides the analysis legend. The host objects stay the host's.
    void DeleteAllOSGObjects();

private:
    CKWGrafelInternal* _internal;
    // What the host passed at construction; the implementation object keeps its own copy.
    [[maybe_unused]] void* _hostWindow;
    [[maybe_unused]] int _reserved;
    // Read by the rendering thread when it starts.
    std::atomic<double> _maxFrameRate;
    CRenderingThread* _renderingThread;
};

/// Holds the scene lock for a block of host code, from construction to destruction.
///
/// Every command and every frame pass of every view holds this one process-wide lock, so while a
/// CKWSceneLock lives no view draws a frame or runs its event handlers, on its rendering thread or
/// in another thread's Render. A host whose views have rendering threads changes, inside such a
/// block, the objects that the views read while they handle events: the lattice given to
/// EnablePickZValue (its TsPeriodicLattice, read at every mouse move over the view) and whatever
/// the host's own operators read in their handlers. The lock is recursive: the view's commands
/// may be called inside the block, and a handler, which runs with the lock held, may open one.
/// Frames wait for the block to end, so keep it short. A view may be deleted inside a block.
class GRAFEL_EXPORT CKWSceneLock
{
public:
    CKWSceneLock();
    ~CKWSceneLock();
    CKWSceneLock(const CKWSceneLock&) = delete;
    CKWSceneLock& operator=(const CKWSceneLock&) = delete;
};
