// Camera and projection commands on a set-up view: standard views of a known scene bound, the
// refit, the orthographic and perspective switches, and placement by window origin and scale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraViewFixture.h"
#include "support/CaseNames.h"
#include "view/camera/StandardViews.h"

namespace
{

// One standard view: the unit vector from the scene centre towards the eye, the eye's distance in
// scene radii, and the up vector. The same rows serve the lookup test and the tests that apply the
// view to a scene.
struct StandardViewCase
{
    const char* name;
    KWViewType type;
    osg::Vec3f eyeSide;
    float radii;
    osg::Vec3f up;
};

// The view from plus z stands one radius off, the others four. Up is +z except when looking along
// z, where it would be parallel to the line of sight, so +y is used.
const StandardViewCase STANDARD_VIEWS[] = {
    {"MinusX", VIEW_FROM_MINUS_X, {-1, 0, 0}, 4, {0, 0, 1}}, {"PlusX", VIEW_FROM_PLUS_X, {1, 0, 0}, 4, {0, 0, 1}},
    {"PlusZ", VIEW_FROM_PLUS_Z, {0, 0, 1}, 1, {0, 1, 0}},    {"MinusZ", VIEW_FROM_MINUS_Z, {0, 0, -1}, 4, {0, 1, 0}},
    {"MinusY", VIEW_FROM_MINUS_Y, {0, -1, 0}, 4, {0, 0, 1}}, {"PlusY", VIEW_FROM_PLUS_Y, {0, 1, 0}, 4, {0, 0, 1}},
};

class StandardViewTable : public ::testing::TestWithParam<StandardViewCase>
{
};

TEST_P(StandardViewTable, GivesTheEyeSideAndUp)
{
    osg::Vec3f direction, up;
    ASSERT_TRUE(GetStandardViewDirection(GetParam().type, direction, up));
    EXPECT_EQ(direction, GetParam().eyeSide);
    EXPECT_EQ(up, GetParam().up);
    EXPECT_EQ(GetStandardViewDistance(GetParam().type), GetParam().radii);
}

INSTANTIATE_TEST_SUITE_P(All, StandardViewTable, ::testing::ValuesIn(STANDARD_VIEWS), GrafelTest::NameField());

TEST(StandardViewTableOutside, LeavesTheOutputs)
{
    for (int value : {-1, 6})
    {
        // Recognisable start values show that a rejected type writes neither output; the distance,
        // being a return value, reports 0 instead.
        osg::Vec3f direction(7, 7, 7), up(8, 8, 8);
        EXPECT_FALSE(GetStandardViewDirection(static_cast<KWViewType>(value), direction, up));
        EXPECT_EQ(direction, osg::Vec3f(7, 7, 7));
        EXPECT_EQ(up, osg::Vec3f(8, 8, 8));
        EXPECT_EQ(GetStandardViewDistance(static_cast<KWViewType>(value)), 0.0f);
    }
}

using CameraCommands = CameraViewFixture;

// The camera fixture is already a GoogleTest test class, so only the parameter interface is added;
// deriving from TestWithParam as well would bring in a second test base.
class StandardViews : public CameraViewFixture, public ::testing::WithParamInterface<StandardViewCase>
{
};

TEST_P(StandardViews, FitTheSceneBound)
{
    const StandardViewCase& c = GetParam();
    AddBound(osg::Vec3f(10, 20, 0), 5);
    view->SetProjView(c.type);

    const osg::Vec3d center(10, 20, 0);
    // For the view from minus x the eye is 4 * 5 = 20 units from the centre, at (-10, 20, 0); from
    // plus z it is 5 units off, at (10, 20, 5).
    const osg::Vec3d expectedEye = center + osg::Vec3d(c.eyeSide) * (c.radii * 5.0);
    osg::Vec3d eye, homeCenter, up;
    Home(eye, homeCenter, up);
    ExpectNear(eye, expectedEye, 1e-5);
    ExpectNear(homeCenter, center, 1e-5);
    ExpectNear(up, osg::Vec3d(c.up), 1e-6);
    // While automatic computation is on, OpenSceneGraph manipulators derive the home position from
    // the scene again when they go home, which would replace the one just set.
    EXPECT_FALSE(KeySwitch()->getAutoComputeHomePosition());

    // The home position belongs to the manipulator; frames have to run before the camera itself
    // shows it.
    DrawFrames();
    Point3D cameraEye, cameraCenter, cameraUp;
    view->GetCameraLookAt(cameraEye, cameraCenter, cameraUp);
    ExpectNear(ToVec3d(cameraEye), expectedEye, 1e-4);
    // The centre read from the camera is one unit in front of the eye, not the scene centre,
    // because a view matrix does not hold the distance to what it looks at.
    ExpectNear(ToVec3d(cameraCenter), expectedEye - osg::Vec3d(c.eyeSide), 1e-4);
    ExpectNear(ToVec3d(cameraUp), osg::Vec3d(c.up), 1e-5);
}

TEST_P(StandardViews, OfAnEmptySceneCentreOnTheOriginWithRadiusOne)
{
    const StandardViewCase& c = GetParam();
    view->SetProjView(c.type);

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    // With nothing to bound, the radius counts as 1, so the eye distance equals the table's
    // figure: 4 units for minus x and 1 for plus z.
    ExpectNear(eye, osg::Vec3d(c.eyeSide) * c.radii, 1e-6);
    ExpectNear(center, osg::Vec3d(0, 0, 0), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(All, StandardViews, ::testing::ValuesIn(STANDARD_VIEWS), GrafelTest::NameField());

TEST_F(CameraCommands, StandardViewOfAnUnknownValueChangesNothing)
{
    // Sets a home position that no standard view would produce, so any reaction to the unknown
    // values shows.
    view->SetCameraLookAt(Point3D(1, 2, 3), Point3D(4, 5, 6), Point3D(0, 1, 0));
    const osg::Matrixd projection = Camera()->getProjectionMatrix();
    for (int value : {6, -1})
    {
        view->SetProjView(static_cast<KWViewType>(value));
        view->SetProjViewNoZoom(static_cast<KWViewType>(value));
        osg::Vec3d eye, center, up;
        Home(eye, center, up);
        ExpectNear(eye, osg::Vec3d(1, 2, 3), 1e-6);
        ExpectNear(center, osg::Vec3d(4, 5, 6), 1e-6);
        EXPECT_TRUE(Camera()->getProjectionMatrix() == projection);
    }
}

TEST_F(CameraCommands, RefitGivesTheOrthographicViewAHeightOfOneRadius)
{
    AddBound(osg::Vec3f(0, 0, 0), 10);
    // The extents are 4 wide and 2 high, an aspect of 2. The refit sets the height to the radius
    // 10, so top is 5, and the aspect then gives a width of 20, so right is 10.
    SetOrtho(-2, 2, -1, 1, 1, 1000);
    Internal()->RefitProjection();

    const OrthoExtents e = Ortho();
    EXPECT_NEAR(e.left, -10, 1e-9);
    EXPECT_NEAR(e.right, 10, 1e-9);
    EXPECT_NEAR(e.bottom, -5, 1e-9);
    EXPECT_NEAR(e.top, 5, 1e-9);
    EXPECT_NEAR(e.zNear, 1, 1e-9);
    EXPECT_NEAR(e.zFar, 1000, 1e-6);
}

TEST_F(CameraCommands, RefitResetsThePerspectiveFieldOfView)
{
    // Starts away from 30 degrees so that the reset is visible, while the aspect and both planes
    // must come through unchanged.
    Camera()->setProjectionMatrixAsPerspective(50, 2, 1, 1000);
    Internal()->RefitProjection();

    double fovy, aspect, zNear, zFar;
    ASSERT_TRUE(Camera()->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    EXPECT_NEAR(fovy, 30, 1e-6);
    EXPECT_NEAR(aspect, 2, 1e-9);
    EXPECT_NEAR(zNear, 1, 1e-9);
    EXPECT_NEAR(zFar, 1000, 1e-6);
}

TEST_F(CameraCommands, OrthographicFromPerspectiveTakesTheNearPlaneExtents)
{
    Camera()->setProjectionMatrixAsPerspective(30, 2, 1, 1000);
    view->StartOrthoProjection();

    const OrthoExtents e = Ortho();
    // Half of the 30 degree field of view, times the near distance 1, gives a half-height of about
    // 0.268; the aspect of 2 makes the half-width 0.536.
    const double halfHeight = std::tan(15.0 * M_PI / 180.0);
    EXPECT_NEAR(e.top, halfHeight, 1e-9);
    EXPECT_NEAR(e.bottom, -halfHeight, 1e-9);
    EXPECT_NEAR(e.right, 2 * halfHeight, 1e-9);
    EXPECT_NEAR(e.right, 0.536, 1e-3);
    EXPECT_NEAR(e.zNear, 1, 1e-9);
    EXPECT_NEAR(e.zFar, 1000, 1e-6);

    // Already orthographic: nothing at all, not even a redraw.
    DrawFrames();
    // The first switch asked for a redraw. Unless drawing has cleared that request, the last check
    // could not tell whether the second call raised its own.
    ASSERT_FALSE(Viewer()->getRequestRedraw());
    const osg::Matrixd projection = Camera()->getProjectionMatrix();
    view->StartOrthoProjection();
    EXPECT_TRUE(Camera()->getProjectionMatrix() == projection);
    EXPECT_FALSE(Viewer()->getRequestRedraw());
}

TEST_F(CameraCommands, PerspectiveFromOrthographicKeepsAspectNearAndFar)
{
    SetOrtho(-10, 10, -5, 5, 1, 1000);
    view->StartPerspectProjection();

    double fovy, aspect, zNear, zFar;
    ASSERT_TRUE(Camera()->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    // The angle is a fixed 30 degrees and is not derived from the extents; only the aspect, 20 /
    // 10 = 2, is carried over from them.
    EXPECT_NEAR(fovy, 30, 1e-6);
    EXPECT_NEAR(aspect, 2, 1e-9);
    EXPECT_NEAR(zNear, 1, 1e-9);
    EXPECT_NEAR(zFar, 1000, 1e-6);

    // A second call on a perspective view must leave the matrix exactly as it is, so it is
    // compared without a tolerance.
    const osg::Matrixd projection = Camera()->getProjectionMatrix();
    view->StartPerspectProjection();
    EXPECT_TRUE(Camera()->getProjectionMatrix() == projection);
}

TEST_F(CameraCommands, AProjectionOfNeitherKindIsLeftButRedrawn)
{
    osg::Matrixd skewed = osg::Matrixd::ortho(-10, 10, -5, 5, 1, 1000);
    // Breaks the last column of a valid orthographic matrix, so that neither decoder recognises
    // it.
    skewed(0, 3) = 0.25;
    Camera()->setProjectionMatrix(skewed);
    DrawFrames();

    for (auto command : {&CKWGrafel::StartOrthoProjection, &CKWGrafel::StartPerspectProjection})
    {
        // Each command must raise the redraw request itself, so the flag has to be down before the
        // call; the frames drawn at the end of the loop clear it for the next one.
        ASSERT_FALSE(Viewer()->getRequestRedraw());
        (view.get()->*command)();
        EXPECT_TRUE(Camera()->getProjectionMatrix() == skewed);
        EXPECT_TRUE(Viewer()->getRequestRedraw());
        DrawFrames();
    }
    Internal()->RefitProjection();
    EXPECT_TRUE(Camera()->getProjectionMatrix() == skewed);
}

struct ViewPosCase
{
    const char* name;
    // World position of the window's top left corner, and world units per pixel.
    double x, y, scale;
};

class ViewPos : public CameraViewFixture, public ::testing::WithParamInterface<ViewPosCase>
{
};

TEST_P(ViewPos, PlacesTheTopLeftCornerAndReadsItBack)
{
    const ViewPosCase& c = GetParam();
    view->SetViewPos(c.x, c.y, c.scale);

    const OrthoExtents e = Ortho();
    EXPECT_NEAR(e.right, WIDTH * c.scale / 2, 1e-9);
    EXPECT_NEAR(e.left, -WIDTH * c.scale / 2, 1e-9);
    EXPECT_NEAR(e.top, HEIGHT * c.scale / 2, 1e-9);
    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    // The centre lies half a window right of the corner and half a window below it. In the 800 by
    // 600 window, corner (0, 100) at 0.5 units per pixel gives (200, -50), and the eye stands 100
    // units above it in z.
    const osg::Vec3d expectedCenter(c.x + WIDTH * c.scale / 2, c.y - HEIGHT * c.scale / 2, 0);
    ExpectNear(center, expectedCenter, 1e-3);
    ExpectNear(eye, expectedCenter + osg::Vec3d(0, 0, 100), 1e-3);
    ExpectNear(up, osg::Vec3d(0, 1, 0), 1e-9);

    // GetViewPos is asked only after frames have passed the new home position on to the camera.
    DrawFrames();
    Point2D corner;
    double scale = 0;
    view->GetViewPos(corner, scale);
    // The tolerance grows with the coordinate: 0.001 near the origin, but 1 for x = 1000.
    EXPECT_NEAR(corner.x(), c.x, 1e-3 * std::max(1.0, std::fabs(c.x)));
    EXPECT_NEAR(corner.y(), c.y, 1e-3 * std::max(1.0, std::fabs(c.y)));
    EXPECT_NEAR(scale, c.scale, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Places, ViewPos,
                         ::testing::Values(ViewPosCase{"HalfUnitPixels", 0, 100, 0.5},
                                           ViewPosCase{"FinePixels", -50, 20, 0.1},
                                           ViewPosCase{"CoarsePixels", 1000, -300, 2}),
                         GrafelTest::NameField());

TEST_F(CameraCommands, ViewPosUnderPerspectiveLeavesTheScale)
{
    view->StartPerspectProjection();
    DrawFrames();
    // Start values that the view would not produce: the scale must keep its value, since a pixel
    // has no single world size in perspective, while the corner must still be written.
    Point2D corner(12345, 12345);
    double scale = 7.5;
    view->GetViewPos(corner, scale);

    EXPECT_EQ(scale, 7.5);
    EXPECT_NE(corner, Point2D(12345, 12345));
}

TEST_F(CameraCommands, ZoomViewStandsOneRadiusOffOnTheSameSide)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    view->SetProjView(VIEW_FROM_MINUS_X);
    DrawFrames();
    view->ZoomView();

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    // The standard view put the eye four radii away at (-10, 20, 0). Zooming keeps the side and up
    // vector but shortens the distance to one radius, 10 - 5 = 5.
    ExpectNear(eye, osg::Vec3d(5, 20, 0), 1e-4);
    ExpectNear(center, osg::Vec3d(10, 20, 0), 1e-5);
    ExpectNear(up, osg::Vec3d(0, 0, 1), 1e-5);
}

TEST_F(CameraCommands, NoZoomTurnsAboutTheOrbitCentreAtTheSameDistance)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    // The starting view is the one that stands a single radius off, 5 units, while minus x
    // normally stands at four. Keeping the distance therefore gives x = 10 - 5 = 5, and applying
    // the standard distance would give -10.
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames();
    const osg::Matrixd projection = Camera()->getProjectionMatrix();
    view->SetProjViewNoZoom(VIEW_FROM_MINUS_X);

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    ExpectNear(eye, osg::Vec3d(5, 20, 0), 1e-4);
    ExpectNear(center, osg::Vec3d(10, 20, 0), 1e-4);
    ExpectNear(up, osg::Vec3d(0, 0, 1), 1e-9);
    EXPECT_TRUE(Camera()->getProjectionMatrix() == projection);
}

TEST_F(CameraCommands, LookAtDirectionAndUpComeInThatOrder)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    view->SetProjView(VIEW_FROM_MINUS_Y);
    DrawFrames();

    Point3D direction, up;
    // Both outputs have the same type, so swapping them would compile; the differing expected
    // vectors catch it.
    view->GetCameraLookAt(direction, up);
    ExpectNear(ToVec3d(direction), osg::Vec3d(0, 1, 0), 1e-5);
    ExpectNear(ToVec3d(up), osg::Vec3d(0, 0, 1), 1e-5);
    ExpectNear(ToVec3d(view->GetCameraNormal()), osg::Vec3d(0, 1, 0), 1e-5);
    ExpectNear(ToVec3d(view->GetCameraUp()), osg::Vec3d(0, 0, 1), 1e-5);

    // The direction names the eye's side, so the camera's own normal sends it across.
    view->SetCameraLookAt(view->GetCameraNormal(), view->GetCameraUp());
    osg::Vec3d eye, center, homeUp;
    Home(eye, center, homeUp);
    // The camera looked along +y from the minus y side. Used as an eye side, that direction puts
    // the eye at 20 + 4 * 5 = 40, facing back the other way.
    ExpectNear(eye, osg::Vec3d(10, 40, 0), 1e-4);
}

TEST_F(CameraCommands, LookAtDirectionIsNormalisedOnACopy)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    const Point3D direction(0, 0, 2);
    view->SetCameraLookAt(direction, Point3D(0, 1, 0));

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    // The direction has length 2 but only its bearing counts: four radii of 5 give z = 20, where
    // an unnormalised vector would give 40.
    ExpectNear(eye, osg::Vec3d(10, 20, 20), 1e-5);
    // The caller's vector must keep its length.
    EXPECT_EQ(direction.z(), 2.0);
}

TEST_F(CameraCommands, LookAtPointsAreTakenAsPassed)
{
    view->SetCameraLookAt(Point3D(1, 2, 30), Point3D(1, 2, 0), Point3D(0, 2, 0));
    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    ExpectNear(eye, osg::Vec3d(1, 2, 30), 1e-6);
    // The home position stores the up vector with the length it was given, 2. Reading it back from
    // the camera below gives length 1, because a look-at view matrix is built from unit axes.
    ExpectNear(up, osg::Vec3d(0, 2, 0), 1e-6);

    DrawFrames();
    Point3D cameraEye, cameraCenter, cameraUp;
    view->GetCameraLookAt(cameraEye, cameraCenter, cameraUp);
    ExpectNear(ToVec3d(cameraEye), osg::Vec3d(1, 2, 30), 1e-4);
    ExpectNear(ToVec3d(cameraUp), osg::Vec3d(0, 1, 0), 1e-6);
}

TEST_F(CameraCommands, AlignToAxesKeepsTheEyeSideAndTheNearestUp)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames();
    // Any mode other than the 1 expected at the end would do; it shows that aligning resets the
    // mode.
    KeySwitch()->setMode(7);
    // The eye stays above the scene; of the candidate and candidate x axis = (0, -1, 0), the
    // latter is nearer the current up and is turned to agree with it.
    Internal()->AlignCameraToAxes(osg::Vec3f(0, 0, -3), osg::Vec3f(-2, 0, 0));

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    // The axis was passed pointing down, yet the eye is at plus 20: the axis is turned to the side
    // the camera is already on, and the distance is four radii of 5.
    ExpectNear(eye, osg::Vec3d(10, 20, 20), 1e-4);
    ExpectNear(center, osg::Vec3d(10, 20, 0), 1e-5);
    ExpectNear(up, osg::Vec3d(0, 1, 0), 1e-5);
    EXPECT_EQ(KeySwitch()->getMode(), 1);
}

TEST_F(CameraCommands, LookAtPointStandsFourRadiiAlongTheDirection)
{
    AddBound(osg::Vec3f(10, 20, 0), 5);
    KeySwitch()->setMode(7);
    // Direction and up are deliberately not of unit length. The eye is 4 * 5 = 20 units from the
    // given point along (0, -1, 0), so y = 2 - 20 = -18, and the length of the direction plays no
    // part.
    Internal()->SetCameraLookAtPoint(osg::Vec3f(1, 2, 3), osg::Vec3f(0, -2, 0), osg::Vec3f(0, 0, 3));

    osg::Vec3d eye, center, up;
    Home(eye, center, up);
    ExpectNear(eye, osg::Vec3d(1, -18, 3), 1e-5);
    // The view centres on the point passed in, not on the centre of the scene bound, which
    // supplies only the radius.
    ExpectNear(center, osg::Vec3d(1, 2, 3), 1e-6);
    ExpectNear(up, osg::Vec3d(0, 0, 1), 1e-6);
    EXPECT_EQ(KeySwitch()->getMode(), 1);
}

/// Every camera command on a view that InitOSG has not set up, or set up without a window.
void RunEveryCameraCommand(CKWGrafelInternal& internal, Point2D& corner, double& scale, Point3D& eye)
{
    // Reaching the end without a crash is part of what the callers test. The outputs they want to
    // inspect are passed in by reference, so start values set by the caller can be compared
    // afterwards.
    internal.SetViewFromMinusX();
    internal.SetViewFromPlusX();
    internal.SetViewFromPlusZ();
    internal.SetViewFromMinusZ();
    internal.SetViewFromMinusY();
    internal.SetViewFromPlusY();
    internal.RefitProjection();
    internal.SetProjViewNoZoom();
    internal.ZoomView();
    internal.SetViewPos(0, 100, 0.5);
    internal.GetViewPos(corner, scale);
    internal.StartOrthoProjection();
    internal.StartPerspectProjection();
    // These two are needed only to complete the last call, so they stay local.
    Point3D center, up;
    internal.SetCameraLookAt(Point3D(0, 0, 1), Point3D(0, 1, 0));
    internal.SetCameraLookAt(Point3D(0, 0, 10), Point3D(0, 0, 0), Point3D(0, 1, 0));
    internal.AlignCameraToAxes(osg::Vec3f(0, 0, 1), osg::Vec3f(0, 1, 0));
    internal.SetCameraLookAtPoint(osg::Vec3f(0, 0, 0), osg::Vec3f(0, 0, 1), osg::Vec3f(0, 1, 0));
    internal.GetCameraLookAt(eye, center, up);
}

TEST(CameraCommandsBeforeSetUp, DoNothingAndLeaveTheOutputs)
{
    // InitOSG is not called here, so the commands run without a set-up view, and the start values
    // must come back unchanged.
    CKWGrafelInternal internal;
    Point2D corner(3, 4);
    double scale = 5;
    Point3D eye(6, 7, 8);
    RunEveryCameraCommand(internal, corner, scale, eye);

    EXPECT_EQ(corner, Point2D(3, 4));
    EXPECT_EQ(scale, 5);
    EXPECT_EQ(eye.x(), 6);
}

TEST(CameraCommandsWithoutAWindow, NeedingTheWindowSizeLeaveTheOutputs)
{
    CKWGrafelInternal internal;
    internal.InitOSG("");
    ASSERT_NE(internal.GetViewer(), nullptr);
    // Confirms the state under test: the viewer exists but no window does, so the window's size is
    // unavailable.
    ASSERT_EQ(internal.GetGraphicsContext(), nullptr);
    Point2D corner(3, 4);
    double scale = 5;
    Point3D eye(6, 7, 8);
    RunEveryCameraCommand(internal, corner, scale, eye);

    // Only the outputs of GetViewPos are checked, unlike in the test before set-up, which also
    // holds the eye to its start value.
    EXPECT_EQ(corner, Point2D(3, 4));
    EXPECT_EQ(scale, 5);
}

} // namespace
