// Bad input on every exported call: null pointers, empty and one-element lists, out-of-range
// indices, enums and keys, NaN and infinite coordinates, degenerate lattices and host colour data
// shorter than the lattice, unreadable file names. Each call gives its family's coded result, and
// the view keeps working afterwards: it draws frames and shows a lattice pushed next.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "view/KWGrafelInternal.h"

namespace
{

// At namespace scope, so the table's captureless lambdas can use these values directly. NaN is
// unequal even to itself, so a result that may be NaN cannot be tested with ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// For parameters of type float, such as radii, text sizes and angles.
const float NaNf = std::numeric_limits<float>::quiet_NaN();

/// Host objects the calls are given; they outlive the view, as a host's objects do.
struct BadInputs
{
    // Member initialisers have already run, so every lattice exists under its key here. The body
    // gives most of them awkward data; `empty` and `neverPushed` are left as constructed.
    BadInputs()
    {
        // One row, then one column: the five values match the grid, so the count is right, but
        // there is no second row or column to form a cell with.
        oneRow.Data().SetGrid(1, 5, Point2D(0, 0), Point2D(40, 10), std::vector<double>(5, 1.0));
        oneColumn.Data().SetGrid(5, 1, Point2D(0, 0), Point2D(10, 40), std::vector<double>(5, 1.0));
        // Refused by the lattice (a count that does not match): an empty lattice.
        mismatched.Data().SetGrid(3, 3, Point2D(0, 0), Point2D(10, 10), std::vector<double>(4, 1.0));

        // The 16 heights match the 4 x 4 grid, so what is wrong here lies in the colours alone:
        // arrays of 3 and 5 floats are shorter than the grid even at one float per node.
        shortColours.Data().SetGrid(4, 4, Point2D(0, 0), Point2D(30, 30), std::vector<double>(16, 2.0));
        shortColours.Data().SetColorData(std::vector<float>(3, 0.5f));
        shortColours.Data().SetColorData2(std::vector<float>(5, 0.5f));
        // A dirty rectangle reaching past the grid, with colours for one node only.
        shortColours.Data().SetDirtyColorData(0, 10, 2, 1000, std::vector<float>(4, 0.25f));

        TsPeriodicLattice& odd = nonFinite.Data();
        // Nine values for nine nodes, so the count matches. Three are NaN, two are infinite and
        // four are ordinary, which puts finite and non-finite nodes side by side in every cell.
        odd.SetGrid(3, 3, Point2D(0, 0), Point2D(20, 20), {NaN, 1, Inf, -Inf, NaN, 2, 3, NaN, 4});
        odd.SetIsoplethLevels(0.0, 1.0, 5, 2);
        // Two faults but one flag, and the second fault has no points at all, so neither list
        // length can be assumed from the other.
        odd.SetFaults({{Point2D(NaN, 0), Point2D(Inf, -Inf)}, {}}, {true});
        // A boundary line of a single point, then one whose two points are both NaN.
        odd.SetBoundary({{Point2D(0, 0)}, {Point2D(NaN, NaN), Point2D(NaN, NaN)}});
        odd.SetOtherLines({{}});
        // A ring that is closed, its last point repeating the first, but with infinite coordinates
        // on every vertex.
        odd.SetLayer(40, NaN, true, {{Point2D(Inf, 0), Point2D(0, Inf), Point2D(Inf, 0)}});
        // The first control point has no usable position, numbers or text. The second has a good
        // position but a 300-character text, so long labels are tried apart from bad coordinates.
        odd.SetControlPoints({ControlPoint2d(Point2D(NaN, Inf), NaNf, NaNf, ""),
                              ControlPoint2d(Point2D(5, 5), 1.0f, 0.0f, std::string(300, 'w'))});
        odd.SetDecimalNumber(1000);
        nonFinite.SetWellTxtSize(NaNf);
        nonFinite.SetShowVertex(true);
    }

    // Passed as input arguments. Where a call also writes to its point, the table assigns this
    // value to out1 first and passes out1, so these constants keep their values for later rows.
    Point3D nanPoint{NaN, NaN, NaN};
    Point3D infPoint{Inf, -Inf, Inf};
    Point3D zero{0, 0, 0};
    // Output arguments shared by the whole table. Nothing resets them between rows, so a row that
    // needs a particular starting value assigns it in its own expression.
    Point3D out1, out2, out3;
    Point2D out2D;
    // Starts as NaN and is also handed to calls that may read it, so it can be bad input as well
    // as a place for a result.
    double length = NaN;
    double degrees = 0.0;
    int x = 0, y = 0, count = 0;
    float fx = 0, fy = 0, fz = 0, fa = 0;
    pickPoint2D pick2D;
    pickPoint3D pick3D;
    std::string emptyPath;
    std::string missingPath = "/nonexistent/grafel/none.png";
    std::vector<Point3D> noPoints;
    std::vector<Point3D> onePoint{Point3D(1, 2, 3)};
    // Two points, enough to make a polyline, so the bad coordinates get past a check on the number
    // of points; onePoint and noPoints are there for that check.
    std::vector<Point3D> badPoints{Point3D(NaN, NaN, NaN), Point3D(Inf, -Inf, Inf)};
    std::vector<std::vector<Point3D>> noLines;
    std::vector<std::vector<Point3D>> oneLine{{Point3D(1, 2, 3)}};
    std::vector<std::vector<Point3D>> lines;
    std::vector<Point2D> polygon;
    std::vector<CKWObject*> noObjects;
    // Not empty, so a test for an empty list does not catch it and each null entry has to be dealt
    // with on its own.
    std::vector<CKWObject*> nullObjects{nullptr, nullptr};

    // The keys 201 to 209 are all different, and differ from the 300 of the fixture's sample
    // lattice, so no object can be taken for another one in the view.
    VLPeriodicLattice empty{201};
    VLPeriodicLattice oneRow{202};
    VLPeriodicLattice oneColumn{203};
    VLPeriodicLattice mismatched{204};
    VLPeriodicLattice shortColours{205};
    VLPeriodicLattice nonFinite{206};
    // Well formed but never given to the view as an update. The one push it appears in is a
    // removal, which must give 0 for an object the view does not know.
    VLPeriodicLattice neverPushed{207};
    // These two are of kinds the view does not show. A push is accepted with 0 before InitOSG, but
    // refused with -1 afterwards.
    CKWObject unknownKind{208, KW_OBJECT_UNKNOWN};
    CKWObject pointSet{209, KW_OBJECT_POINT_SET};
};

using Call = std::function<int(CKWGrafel&, BadInputs&)>;

/// One call and its result before and after InitOSG; calls without a result give 0. The calls run
/// in table order on one view, so a clear call's result follows from the draw calls above it.
struct BadCall
{
    // Printed when the row's result differs; it is the only thing that tells one row of the loop
    // from another.
    const char* name;
    Call call;
    // The result expected on a view without InitOSG. Many rows differ from `after`: drawing a
    // polyline gives 0 before and 1 after, and looking up an unknown key gives -1 before and -2
    // after.
    int before;
    int after;
};

// Wraps an expression in a lambda in which `v` is the view and `in` the shared inputs, and turns
// its result into an int: true becomes 1, and a list's size its count. Commas must stay inside
// parentheses, or the preprocessor would split the argument in two.
#define CALL(expr) [](CKWGrafel& v, BadInputs& in) -> int { return static_cast<int>(expr); }
// For calls without a result, or whose result is not checked: the row passes with 0 once the call
// returns, so what it tests is that the call comes back at all.
#define DO(expr) [](CKWGrafel& v, BadInputs& in) -> int { expr; return 0; }

// Lets a row pass any int where the enum is expected, such as -1, 1000 or INT_MIN, which a host
// could send across the interface.
EOSGUpdateType UpdateType(int value)
{
    return static_cast<EOSGUpdateType>(value);
}

// The same for view directions, so that values such as -1, 6 and INT_MAX can be passed.
KWViewType ViewType(int value)
{
    return static_cast<KWViewType>(value);
}

// StartRenderingThread and InitOSG are left out: they choose how the view runs, which the
// check after the calls relies on; the concurrency tests drive the thread.
const BadCall kCalls[] = {
    // Lifetime and frames.
    {"GetOSGInternal", CALL(v.GetOSGInternal() != nullptr), 1, 1},
    {"SetRunMaxFrameRate NaN", DO(v.SetRunMaxFrameRate(NaN)), 0, 0},
    {"SetRunMaxFrameRate -inf", DO(v.SetRunMaxFrameRate(-Inf)), 0, 0},
    {"GetRunMaxFrameRate", CALL(v.GetRunMaxFrameRate() == -Inf), 1, 1},
    {"EnableAntiAliasing on", DO(v.EnableAntiAliasing(true)), 0, 0},
    {"EnableAntiAliasing off", DO(v.EnableAntiAliasing(false)), 0, 0},
    {"PreFrameUpdate", DO(v.PreFrameUpdate()), 0, 0},
    {"PostFrameUpdate", DO(v.PostFrameUpdate()), 0, 0},
    {"RequestRedraw", DO(v.RequestRedraw()), 0, 0},
    {"TerminateOSG", CALL(v.TerminateOSG()), 0, 0},
    {"Render null view", DO(CKWGrafel::Render(nullptr)), 0, 0},
    {"runEventHandle", DO(v.runEventHandle()), 0, 0},

    // Camera manipulation modes.
    {"OnCameraPan", DO(v.OnCameraPan()), 0, 0},
    {"OnCameraOrbit", DO(v.OnCameraOrbit()), 0, 0},
    {"OnCameraContinuousOrbit", DO(v.OnCameraContinuousOrbit()), 0, 0},
    {"OnCameraVerticalAxisOrbit", DO(v.OnCameraVerticalAxisOrbit()), 0, 0},
    {"OnCameraTrackball", DO(v.OnCameraTrackball()), 0, 0},
    {"SetViewManipulatorEnable off", DO(v.SetViewManipulatorEnable(false)), 0, 0},
    {"SetViewManipulatorEnable on", DO(v.SetViewManipulatorEnable(true)), 0, 0},

    // Operators.
    {"ActivateEventOperator null", DO(v.ActivateEventOperator(nullptr)), 0, 0},
    {"HasOperatorHandler", CALL(v.HasOperatorHandler()), 0, 0},
    {"DeactiveEventOperator", DO(v.DeactiveEventOperator()), 0, 0},
    {"OnNoSelectEvent", DO(v.OnNoSelectEvent()), 0, 0},
    {"UnlightDynamicDetectedObject", DO(v.UnlightDynamicDetectedObject()), 0, 0},
    {"EnablePickZValue null", DO(v.EnablePickZValue(nullptr, true)), 0, 0},
    {"EnablePickZValue never pushed", DO(v.EnablePickZValue(&in.neverPushed, true)), 0, 0},
    {"EnableOpDrawPolygon", DO(v.EnableOpDrawPolygon(true)), 0, 0},
    {"GetOpDrawPolygon", DO(v.GetOpDrawPolygon(in.polygon)), 0, 0},
    {"EnableOpDrawPolygon off", DO(v.EnableOpDrawPolygon(false)), 0, 0},
    {"ShowMouse out of window", DO(v.ShowMouse(INT_MIN, INT_MAX)), 0, 0},
    {"GetMousePos", DO(v.GetMousePos(in.x, in.y)), 0, 0},

    // Window and scene markup: the draw calls answer 1 once the view is set up, whatever they
    // were given.
    {"ClearPolylineOnWindow nothing drawn", CALL(v.ClearPolylineOnWindow()), 0, 0},
    {"UpdatePolyLineOnScreen none", CALL(v.UpdatePolyLineOnScreen(in.noLines, in.nanPoint)), 0, 0},
    {"UpdatePolyLineOnScreen one point", CALL(v.UpdatePolyLineOnScreen(in.oneLine, in.infPoint)), 0, 0},
    {"ClearPolyLineOnScreen", DO(v.ClearPolyLineOnScreen()), 0, 0},
    {"DrawPolylineOnWindow empty", CALL(v.DrawPolylineOnWindow(in.noPoints)), 0, 1},
    {"DrawPolylineOnWindow one point", CALL(v.DrawPolylineOnWindow(in.onePoint)), 0, 1},
    {"DrawPolylineOnMFCWindow mode -1", CALL(v.DrawPolylineOnMFCWindow(in.badPoints, -1)), 0, 1},
    // Removes the two-point polyline of the call above.
    {"ClearPolylineOnWindow", CALL(v.ClearPolylineOnWindow()), 0, 1},
    {"DrawPolylineOnSceneGraph non-finite", CALL(v.DrawPolylineOnSceneGraph(in.badPoints)), 0, 1},
    {"ClearPolylineOnSceneGraph", CALL(v.ClearPolylineOnSceneGraph()), 0, 1},
    {"DrawCircleOnWindow NaN radius", CALL(v.DrawCircleOnWindow(-1, INT_MAX, NaNf)), 0, 1},
    // The window height minus the lowest row does not fit an int.
    {"DrawCircleOnWindow lowest row", CALL(v.DrawCircleOnWindow(INT_MAX, INT_MIN, 5.0f)), 0, 1},
    {"ClearCircleOnWindow", CALL(v.ClearCircleOnWindow()), 0, 1},
    {"ClearMarkUp", DO(v.ClearMarkUp()), 0, 0},

    // Temporary items.
    {"DeleteTempOffsetPlane", DO(v.DeleteTempOffsetPlane()), 0, 0},
    {"DeleteTempPattern2D", DO(v.DeleteTempPattern2D()), 0, 0},
    {"ShowSelPt NaN", DO(v.ShowSelPt(in.nanPoint)), 0, 0},
    {"ClearSelPt", DO(v.ClearSelPt()), 0, 0},
    {"CreateTempObject null", CALL(v.CreateTempObject(nullptr)), 0, 0},
    {"CreateTempObject unknown kind", CALL(v.CreateTempObject(&in.unknownKind)), 0, 0},
    {"DeleteTempObject", CALL(v.DeleteTempObject()), 0, 0},
    {"DeleteTempObject null", DO(v.DeleteTempObject(static_cast<const CKWObject*>(nullptr))), 0, 0},
    {"DeleteTempObject never pushed", DO(v.DeleteTempObject(static_cast<const CKWObject*>(&in.neverPushed))), 0, 0},
    {"ShowPointSet empty", DO(v.ShowPointSet(in.noPoints)), 0, 0},
    {"ShowPointSet non-finite", DO(v.ShowPointSet(in.badPoints)), 0, 0},
    {"ClearPointSet", DO(v.ClearPointSet()), 0, 0},
    {"ShowLineSet one point", DO(v.ShowLineSet(in.onePoint)), 0, 0},
    {"ClearLineSet", DO(v.ClearLineSet()), 0, 0},

    // Background and HUD.
    {"SetBackGroudBmpPath empty", DO(v.SetBackGroudBmpPath(in.emptyPath)), 0, 0},
    {"SetBackGroudBmpPath missing", DO(v.SetBackGroudBmpPath(in.missingPath)), 0, 0},
    {"SetBackGroudColor out of range", DO(v.SetBackGroudColor(-1, 256, INT_MAX, NaNf)), 0, 0},
    {"setHUDText null", DO(v.setHUDText(nullptr, static_cast<HUDTextWinPos>(-1), static_cast<TextAlignmentType>(99))), 0, 0},
    {"setHUDTextProperties", DO(v.setHUDTextProperties(NaNf, ~0ul, in.emptyPath)), 0, 0},
    // The first call builds a bare camera whatever the path; the second reads the file and fails.
    {"setPictureOnBackGround empty", CALL(v.setPictureOnBackGround(in.emptyPath)), 0, 1},
    {"setPictureOnBackGround missing", CALL(v.setPictureOnBackGround(in.missingPath)), 0, 0},
    {"setDefaultBackGround", DO(v.setDefaultBackGround()), 0, 0},

    // Camera and projection.
    {"SetProjView -1", DO(v.SetProjView(ViewType(-1))), 0, 0},
    {"SetProjView 6", DO(v.SetProjView(ViewType(6))), 0, 0},
    {"SetProjView INT_MAX", DO(v.SetProjView(ViewType(INT_MAX))), 0, 0},
    {"SetProjViewNoZoom -1", DO(v.SetProjViewNoZoom(ViewType(-1))), 0, 0},
    {"SetProjViewNoZoom 6", DO(v.SetProjViewNoZoom(ViewType(6))), 0, 0},
    {"SetViewPos NaN", DO(v.SetViewPos(NaN, NaN, NaN)), 0, 0},
    {"SetViewPos infinite", DO(v.SetViewPos(Inf, -Inf, Inf)), 0, 0},
    {"SetViewPos zero scale", DO(v.SetViewPos(0, 0, 0)), 0, 0},
    {"SetViewPos negative scale", DO(v.SetViewPos(1, 1, -5)), 0, 0},
    {"GetViewPos", DO(v.GetViewPos(in.out2D, in.length)), 0, 0},
    {"ZoomView", DO(v.ZoomView()), 0, 0},
    {"StartPerspectProjection", DO(v.StartPerspectProjection()), 0, 0},
    {"StartOrthoProjection", DO(v.StartOrthoProjection()), 0, 0},
    {"SetCameraLookAt NaN direction", DO(v.SetCameraLookAt(in.nanPoint, in.zero)), 0, 0},
    {"SetCameraLookAt zero direction and up", DO(v.SetCameraLookAt(in.zero, in.zero)), 0, 0},
    {"SetCameraLookAt up along direction", DO(v.SetCameraLookAt(Point3D(0, 0, 1), Point3D(0, 0, 2))), 0, 0},
    {"SetCameraLookAt eye at centre", DO(v.SetCameraLookAt(in.zero, in.zero, in.zero)), 0, 0},
    {"SetCameraLookAt infinite eye", DO(v.SetCameraLookAt(in.infPoint, in.zero, in.nanPoint)), 0, 0},
    {"GetCameraLookAt", DO(v.GetCameraLookAt(in.out1, in.out2, in.out3)), 0, 0},
    {"GetCameraLookAt direction", DO(v.GetCameraLookAt(in.out1, in.out2)), 0, 0},
    {"GetCameraNormal", DO(v.GetCameraNormal()), 0, 0},
    {"GetCameraUp", DO(v.GetCameraUp()), 0, 0},

    // Window and world conversions.
    {"DragPoint NaN", DO(v.DragPoint(in.nanPoint, INT_MIN, INT_MAX, in.out1)), 0, 0},
    {"Pick2DPoint far outside", CALL(v.Pick2DPoint(INT_MIN, INT_MAX, in.out1)), 0, 1},
    {"Pick2DPoint lowest row", CALL(v.Pick2DPoint(INT_MAX, INT_MIN, in.out1)), 0, 1},
    // The pick shows its far-off point, which the camera would rightly fit into view; a host
    // clears it when done.
    {"ClearSelPt after the far pick", DO(v.ClearSelPt()), 0, 0},
    {"TranslatePointW2NP NaN", DO(v.TranslatePointW2NP(in.out1 = in.nanPoint, in.length)), 0, 0},
    {"TranslatePointW2NFP infinite", DO(v.TranslatePointW2NFP(in.out1 = in.infPoint, in.out2, in.out3)), 0, 0},
    {"ProjectObjectToWindow NaN", DO(v.ProjectObjectToWindow(in.nanPoint, in.x, in.y)), 0, 0},
    {"ProjectObjectToWindow infinite", DO(v.ProjectObjectToWindow(in.infPoint, in.x, in.y)), 0, 0},

    // Selection and picking.
    {"GetSelVlKeyList", CALL(v.GetSelVlKeyList().size()), 0, 0},
    {"NbSelected", CALL(v.NbSelected()), 0, 0},
    {"SelectedObjVlKey -1", CALL(v.SelectedObjVlKey(-1)), -1, -1},
    {"SelectedObjVlKey 1000", CALL(v.SelectedObjVlKey(1000)), -1, -1},
    {"PickedPoint", CALL(v.PickedPoint(in.out1)), 0, 0},
    {"PickedPoint with normal", CALL(v.PickedPoint(in.out1, in.out2)), 0, 0},
    {"PickedDir", CALL(v.PickedDir(in.out1)), 0, 0},
    {"PickedPoint2D", CALL(v.PickedPoint2D(in.pick2D)), 0, 0},
    {"PickedPoint3D", CALL(v.PickedPoint3D(in.pick3D)), 0, 0},
    {"PickObject outside", CALL(v.PickObject(-1, INT_MAX, true, true)), -1, -1},
    {"PickedObject", CALL(v.PickedObject()), -1, -1},
    {"SetPickMode -1", DO(v.SetPickMode(-1)), 0, 0},
    {"GetVlKeyByOsgKey negative", CALL(v.GetVlKeyByOsgKey(-5)), -1, -1},
    {"GetVlKeyByOsgKey 9999", CALL(v.GetVlKeyByOsgKey(9999)), -1, -1},
    {"GetVlKeyByOsgKey unknown", CALL(v.GetVlKeyByOsgKey(INT_MAX)), -1, -2},
    {"HilightObject -1", DO(v.HilightObject(-1)), 0, 0},
    {"UnHilightObject unknown", DO(v.UnHilightObject(INT_MAX)), 0, 0},
    {"SelectObject -1", CALL(v.SelectObject(-1)), 0, 0},
    {"SelectObject unknown", CALL(v.SelectObject(INT_MAX)), 0, 0},
    {"DeSelectSelList", DO(v.DeSelectSelList()), 0, 0},
    {"InvisibleSelList", DO(v.InvisibleSelList(true)), 0, 0},
    {"TransparentSelList", DO(v.TransparentSelList(true)), 0, 0},
    {"WireframeSelList", DO(v.WireframeSelList(true)), 0, 0},

    // Draggers and object transforms.
    {"TranslateAxisDragger null", DO(v.TranslateAxisDragger(nullptr)), 0, 0},
    {"TranslateDirDragger none", DO(v.TranslateDirDragger(in.noObjects, in.nanPoint)), 0, 0},
    {"TranslateDirDragger nulls", DO(v.TranslateDirDragger(in.nullObjects, in.zero)), 0, 0},
    {"TranslateDirAndRotateDragger none", DO(v.TranslateDirAndRotateDragger(in.noObjects, in.infPoint)), 0, 0},
    {"RotateDirDragger null", DO(v.RotateDirDragger(nullptr, in.zero)), 0, 0},
    {"SetTranslationDraggerStep NaN", DO(v.SetTranslationDraggerStep(NaN)), 0, 0},
    {"TrackBallDragger never pushed", DO(v.TrackBallDragger(&in.neverPushed)), 0, 0},
    {"SetRotationDraggerStep -inf", DO(v.SetRotationDraggerStep(-Inf)), 0, 0},
    {"Translate2DDragger null", DO(v.Translate2DDragger(nullptr)), 0, 0},
    {"TrackBall2DDragger null", DO(v.TrackBall2DDragger(nullptr)), 0, 0},
    {"TranslateLocalCordDragger zero axes", DO(v.TranslateLocalCordDragger(nullptr, in.zero, in.zero, in.zero)), 0, 0},
    {"TrackBallLocalCordDragger NaN axes", DO(v.TrackBallLocalCordDragger(&in.neverPushed, in.nanPoint, in.nanPoint, in.zero)), 0, 0},
    {"TransformObjectOnce null", DO(v.TransformObjectOnce(nullptr, in.nanPoint, in.zero, in.infPoint)), 0, 0},
    {"ClearDraggerObject", DO(v.ClearDraggerObject()), 0, 0},
    {"IsExistDragger", CALL(v.IsExistDragger()), 0, 0},
    {"TranslateObject NaN", DO(v.TranslateObject(&in.neverPushed, NaNf, NaNf, NaNf)), 0, 0},
    {"RotateObject null", DO(v.RotateObject(nullptr, in.nanPoint, in.zero, NaNf)), 0, 0},
    {"ResetObjectViewPos null", DO(v.ResetObjectViewPos(nullptr)), 0, 0},
    {"GetObjectTranslation null", DO(v.GetObjectTranslation(nullptr, in.fx, in.fy, in.fz)), 0, 0},
    {"GetObjectRotation null", DO(v.GetObjectRotation(nullptr, in.fx, in.fy, in.fz, in.fa)), 0, 0},
    {"ConvertDirToAngleAxis NaN", DO(v.ConvertDirToAngleAxis(in.nanPoint, in.out1, in.degrees)), 0, 0},
    {"MakeRotationByAxes null order", CALL(v.MakeRotationByAxes(in.zero, in.zero, in.zero, in.out1, in.degrees, nullptr)), 0, 0},
    {"MakeRotationByAxes bad order", CALL(v.MakeRotationByAxes(in.nanPoint, in.zero, in.zero, in.out1, in.degrees, "")), 0, 0},

    // Snapshots, plane intersection and draw order.
    {"SetPolygonOffsets null", DO(v.SetPolygonOffsets(nullptr, NaNf, NaNf)), 0, 0},
    {"GetPlaneMeshIntersection null planes", CALL(v.GetPlaneMeshIntersection(nullptr, nullptr, nullptr, in.lines, in.count)), -1, -1},
    {"GetPlaneMeshIntersection never pushed", CALL(v.GetPlaneMeshIntersection(&in.neverPushed, nullptr, nullptr, in.lines, in.count)), -1, -1},
    {"setModelShowInFront null", DO(v.setModelShowInFront(nullptr)), 0, 0},
    {"GetIntersectPt NaN", CALL(v.GetIntersectPt(nullptr, in.nanPoint, in.out1 = in.nanPoint, in.out2)), 0, 0},
    {"DrawImage empty", DO(v.DrawImage(in.emptyPath)), 0, 0},
    {"DrawImage missing", DO(v.DrawImage(in.missingPath)), 0, 0},
    {"TakeObjectPicture none", DO(v.TakeObjectPicture(in.noObjects, in.emptyPath, in.nanPoint, in.zero, in.zero, NaN, -1, 0)), 0, 0},
    {"TakeObjectPicture nulls", DO(v.TakeObjectPicture(in.nullObjects, in.missingPath, in.zero, in.zero, in.zero, 0, INT_MAX, INT_MAX)), 0, 0},

    // Host objects. A push is accepted before InitOSG and shows nothing.
    {"UpdateObjectView null", CALL(v.UpdateObjectView(nullptr, OSG_UPDATE_ALL)), -1, -1},
    {"UpdateObjectView null removal", CALL(v.UpdateObjectView(nullptr, OSG_UPDATE_REMOVE)), -1, -1},
    {"UpdateObjectView unknown kind", CALL(v.UpdateObjectView(&in.unknownKind, OSG_UPDATE_ALL)), 0, -1},
    {"UpdateObjectView point set", CALL(v.UpdateObjectView(&in.pointSet, OSG_UPDATE_COLOR)), 0, -1},
    {"UpdateObjectView removal never pushed", CALL(v.UpdateObjectView(&in.neverPushed, OSG_UPDATE_REMOVE)), 0, 0},
    {"DeleteAllOSGObjects", DO(v.DeleteAllOSGObjects()), 0, 0},
    {"UpdateObjectView empty lattice", CALL(v.UpdateObjectView(&in.empty, UpdateType(-1))), 0, 0},
    {"UpdateObjectView empty lattice 10", CALL(v.UpdateObjectView(&in.empty, UpdateType(10))), 0, 0},
    {"UpdateObjectView one row", CALL(v.UpdateObjectView(&in.oneRow, UpdateType(1000))), 0, 0},
    {"UpdateObjectView one row all", CALL(v.UpdateObjectView(&in.oneRow, OSG_UPDATE_ALL)), 0, 0},
    {"UpdateObjectView one column", CALL(v.UpdateObjectView(&in.oneColumn, OSG_UPDATE_ALL)), 0, 0},
    {"UpdateObjectView one column -1", CALL(v.UpdateObjectView(&in.oneColumn, UpdateType(-1))), 0, 0},
    {"UpdateObjectView mismatched grid", CALL(v.UpdateObjectView(&in.mismatched, OSG_UPDATE_GEOMETRY)), 0, 0},
    {"UpdateObjectView short colours", CALL(v.UpdateObjectView(&in.shortColours, OSG_UPDATE_ALL)), 0, 0},
    {"UpdateObjectView short colours colour", CALL(v.UpdateObjectView(&in.shortColours, OSG_UPDATE_COLOR)), 0, 0},
    {"UpdateObjectView short colours vertex", CALL(v.UpdateObjectView(&in.shortColours, OSG_UPDATE_VERTEX_COLOR)), 0, 0},
    {"UpdateObjectView non-finite", CALL(v.UpdateObjectView(&in.nonFinite, OSG_UPDATE_ALL)), 0, 0},
    {"UpdateObjectView non-finite isopleth", CALL(v.UpdateObjectView(&in.nonFinite, OSG_UPDATE_ISOPLETH)), 0, 0},
    {"UpdateObjectView non-finite wells", CALL(v.UpdateObjectView(&in.nonFinite, OSG_UPDATE_WELL_STYLE)), 0, 0},
    {"UpdateObjectView non-finite faults", CALL(v.UpdateObjectView(&in.nonFinite, OSG_UPDATE_FAULT)), 0, 0},
    {"UpdateObjectView non-finite INT_MIN", CALL(v.UpdateObjectView(&in.nonFinite, UpdateType(INT_MIN))), 0, 0},
    {"ZoomView over the bad lattices", DO(v.ZoomView()), 0, 0},
};

#undef CALL
#undef DO

// Does not build on ViewFixture, because that calls InitOSG in SetUp. Here each test decides
// whether the table runs before or after InitOSG, so SetUp stops once the view is constructed.
class BadInput : public ::testing::Test
{
protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 160;

    void SetUp() override
    {
        window.reset(new Platform::HostWindow(WIDTH, HEIGHT, "bad input"));
        // The skip leaves `view` null. TearDown still runs after it, and resetting an empty
        // pointer does nothing.
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
        view.reset(new CKWGrafel(window->Handle(), 0));
    }

    void TearDown() override
    {
        // The view goes first, since it was built on the window's handle. The host objects are
        // members of the fixture and so are still alive at this point.
        view.reset();
        window.reset();
    }

    // Runs every row in order on the same view and the same inputs, so state left by one row is
    // seen by the next. The flag says whether InitOSG has run and so picks the expected column.
    // EXPECT lets the remaining rows run after a mismatch, and the row's name identifies it in the
    // output.
    void RunTheTable(bool initialised)
    {
        for (const BadCall& c : kCalls)
            EXPECT_EQ(c.call(*view, inputs), initialised ? c.after : c.before) << c.name;
        // The table leaves the frame rate at minus infinity, as its GetRunMaxFrameRate row
        // confirms. A finite rate is put back before the frames that follow are drawn.
        view->SetRunMaxFrameRate(0.0);
    }

    // Gives 0 while there is no viewer or no frame stamp, so it can be called at any stage of the
    // view's life.
    unsigned FrameNumber() const
    {
        const auto* internal = static_cast<CKWGrafelInternal*>(view->GetOSGInternal());
        const osg::FrameStamp* stamp = internal->GetViewer() ? internal->GetViewer()->getFrameStamp() : nullptr;
        return stamp ? stamp->getFrameNumber() : 0;
    }

    void DrawFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Render draws on demand, so each frame gets a request of its own before it.
            view->RequestRedraw();
            CKWGrafel::Render(view.get());
        }
    }

    /// A frame is drawn on request, and a sample lattice pushed now shows in the window seen
    /// from +z: it covers much of what the window showed without it.
    void ExpectTheViewStillWorks()
    {
        // Compared as a difference, because frames may already have been drawn by the time this
        // runs and the absolute number is not known.
        const unsigned before = FrameNumber();
        DrawFrames(1);
        EXPECT_GT(FrameNumber(), before);

        // Takes out the lattices the table pushed, so that the reference picture below is free of
        // them and they do not affect how the view is fitted to the sample. Removal must give 0
        // for each, including those pushed before InitOSG, which showed nothing.
        for (VLPeriodicLattice* junk : {&inputs.nonFinite, &inputs.oneRow, &inputs.oneColumn, &inputs.shortColours,
                                        &inputs.empty, &inputs.mismatched})
            EXPECT_EQ(view->UpdateObjectView(junk, OSG_UPDATE_REMOVE), 0);
        // The background need not be white: the table set its colour and picture.
        DrawFrames(2);
        // The reference for the comparison: the window after the table, with the bad lattices
        // removed and the sample not yet added.
        osg::ref_ptr<osg::Image> background = window->ReadPixels();
        ASSERT_TRUE(background.valid());

        SampleLatticeOptions options;
        // 24 x 24 gives 576 nodes of ordinary data, in contrast to the degenerate grids the table
        // pushed.
        options.rows = 24;
        options.columns = 24;
        MakeSampleLattice(sample, options);
        // Fatal, because without the sample in the view the comparison below would mean nothing.
        ASSERT_EQ(view->UpdateObjectView(&sample, OSG_UPDATE_ALL), 0);
        // Replaces whatever camera the table left behind with a known direction, looking at the
        // lattice from above, so that it fills the window instead of being seen edge-on.
        view->SetProjView(VIEW_FROM_PLUS_Z);
        DrawFrames(3);
        osg::ref_ptr<osg::Image> shown = window->ReadPixels();
        ASSERT_TRUE(shown.valid());
        // The loop below uses one offset for both images, so they must be equally large; otherwise
        // it could read past the end of the smaller one.
        ASSERT_EQ(shown->getTotalSizeInBytes(), background->getTotalSizeInBytes());

        const unsigned pixels = static_cast<unsigned>(shown->s() * shown->t());
        // Worked out from the image instead of assumed. A 200 x 160 window has 32000 pixels, so
        // 96000 bytes would mean 3 channels and 128000 bytes 4. This relies on rows without
        // padding, and the loop reads the first three channels of each pixel.
        const unsigned channels = shown->getTotalSizeInBytes() / pixels;
        // Must end above a third of the window: for 32000 pixels the limit is 10666, so at least
        // 10667 have to differ.
        unsigned changed = 0;
        for (unsigned i = 0; i < pixels; ++i)
        {
            const unsigned char* a = shown->data() + i * channels;
            const unsigned char* b = background->data() + i * channels;
            // The bytes are promoted to int before subtracting, so a darker pixel gives a negative
            // difference, not a wrapped one. The three differences are summed: 8 in each channel
            // makes 24 and does not count, 9 in each makes 27 and does. Small shifts in colour are
            // thus ignored.
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24)
                ++changed;
        }
        // Seen square-on and fitted, the lattice covers most of the window.
        EXPECT_GT(changed, pixels / 3) << changed << " of " << pixels << " pixels changed";
    }

    std::unique_ptr<Platform::HostWindow> window;
    std::unique_ptr<CKWGrafel> view;
    // Members are destroyed in reverse order, so by declaration alone these objects would go
    // before the view. It is the reset in TearDown that ends the view first, and it must stay
    // there for the objects to outlive it.
    BadInputs inputs;
    // Left empty until ExpectTheViewStillWorks fills it. Being a member, not a local of that
    // function, it also stays alive until the view has gone.
    VLPeriodicLattice sample{300};
};

// The calls first meet a view that has no scene, and each must give its `before` code. InitOSG
// then follows on the same view, so anything the early calls stored, such as the colour and the
// background path, is in place when the scene is built.
TEST_F(BadInput, BeforeInitOSGEveryCallGivesItsCodeAndTheViewSetsUpAfterwards)
{
    RunTheTable(false);
    view->InitOSG("");
    ExpectTheViewStillWorks();
}

// The same rows with a scene present, so the calls now act on real cameras, nodes and the window.
// The check afterwards draws with whatever state they left, apart from the frame rate and the
// lattices, which are put back or removed.
TEST_F(BadInput, AfterInitOSGEveryCallGivesItsCodeAndTheViewKeepsDrawing)
{
    view->InitOSG("");
    RunTheTable(true);
    ExpectTheViewStillWorks();
}

} // namespace
