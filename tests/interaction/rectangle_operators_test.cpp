// The rectangle operator's rubber band and corners, and the zoom box built on it.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osgGA/KeySwitchMatrixManipulator>

#include <algorithm>
#include <cmath>

#include "OperatorTestSupport.h"
#include "view/toolkit/SceneLookup.h"
#include "interaction/OpCameraZoomBox.h"
#include "interaction/OpConstructRectangle.h"
#include "support/SampleMapViewFixture.h"
#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"

namespace
{

using osgGA::GUIEventAdapter;

// Each test gets a fresh operator on its own scene, and events go straight into handle() with no
// frame loop, so the operator's state can be checked after each single event.
class ConstructRectangle : public ::testing::Test
{
protected:
    void SetUp() override { op = new Grafel::OpConstructRectangle(scene.viewer.get()); }

    // Passes on what handle() returns. The tests expect false even for events the operator uses,
    // which leaves them open to the viewer's other event handlers.
    bool Handle(const osg::ref_ptr<GUIEventAdapter>& event) { return op->handle(*event, *scene.viewer); }
    unsigned Rectangles() const
    {
        // Counts by node name rather than by number of children, so other nodes in the layer group
        // would not be taken for a band.
        unsigned count = 0;
        for (unsigned i = 0; i < op->GetLayerGroup()->getNumChildren(); ++i)
            count += op->GetLayerGroup()->getChild(i)->getName() == "Rectangle";
        return count;
    }

    // The scene is declared before the operator because members are destroyed in reverse order:
    // the operator must go while the viewer it was built on still exists.
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpConstructRectangle> op;
};

TEST_F(ConstructRectangle, HangsItsGroupIntoTheWindowSpaceCamera)
{
    osg::Group* group = op->GetLayerGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getName(), "ConstructLayer");
    ASSERT_EQ(group->getNumParents(), 1u);
    EXPECT_EQ(group->getParent(0)->getName(), "WindowSpace");
    EXPECT_STREQ(op->GetName(), "OpConstructRectangle");

    // Holds the parent by reference so it can still be examined once the operator is gone. The
    // plain group pointer must not be used after the next line, since the operator may have held
    // the last reference to it.
    osg::ref_ptr<osg::Group> windowSpace = group->getParent(0);
    op = nullptr;
    // Destroying the operator has to take its layer group out of the camera. Zero also shows that
    // nothing else was hanging there.
    EXPECT_EQ(windowSpace->getNumChildren(), 0u);
}

TEST_F(ConstructRectangle, DragShowsOneBandInNormalisedCoordinatesAndReleaseKeepsPixels)
{
    // The press alone starts the dragging state. The band appears with the first drag, and the
    // second drag must remove it before drawing its own.
    EXPECT_FALSE(Handle(scene.LeftPress(100, 100)));
    EXPECT_TRUE(op->IsDragging());
    EXPECT_FALSE(Handle(scene.LeftDrag(200, 150)));
    EXPECT_FALSE(Handle(scene.LeftDrag(300, 225)));
    EXPECT_EQ(Rectangles(), 1u) << "each drag replaces the band";

    // 400 x 300 window: x 100 is -0.5, y 225 is 0.5.
    EXPECT_NEAR(op->GetFirstCorner().x(), -0.5f, 1e-6f);
    // The corners follow 2 * pixel / size - 1: x is 2 * 300 / 400 - 1 = 0.5 and y is 2 * 225 / 300
    // - 1 = 0.5.
    EXPECT_NEAR(op->GetSecondCorner().x(), 0.5f, 1e-6f);
    EXPECT_NEAR(op->GetSecondCorner().y(), 0.5f, 1e-6f);
    osg::Geode* band = op->GetLayerGroup()->getChild(0)->asGeode();
    auto* vertices = dynamic_cast<osg::Vec3Array*>(band->getDrawable(0)->asGeometry()->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    // Checks the vertices actually drawn, not just the stored corners. Normalised values lie in -1
    // to 1, so a pixel value such as 100 slipping into the geometry would fail here.
    for (const osg::Vec3& corner : *vertices)
    {
        EXPECT_LE(std::fabs(corner.x()), 1.0f);
        EXPECT_LE(std::fabs(corner.y()), 1.0f);
    }

    EXPECT_FALSE(Handle(scene.LeftRelease(300, 225)));
    EXPECT_EQ(Rectangles(), 0u);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->IsDragging());
    // The same getters that gave -0.5 and 0.5 during the drag now give window pixels. Code reading
    // the corners must therefore know whether the drag has ended.
    EXPECT_EQ(op->GetFirstCorner(), osg::Vec3f(100, 100, 0));
    EXPECT_EQ(op->GetSecondCorner(), osg::Vec3f(300, 225, 0));
}

// A release on the press pixel would make a box of no size, so it does not finish the operator: it
// stays in the dragging state and waits for a later release elsewhere.
TEST_F(ConstructRectangle, ReleaseAtThePressPixelKeepsDragging)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftRelease(100, 100));
    EXPECT_TRUE(op->IsDragging());
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Rectangles(), 0u);

    // A drag that comes back to the press pixel before the release counts the same.
    Handle(scene.LeftDrag(150, 150));
    // The drag to (150, 150) draws a band and this one returns to the start. What decides is where
    // the release falls, not whether the mouse moved in between.
    Handle(scene.LeftDrag(100, 100));
    Handle(scene.LeftRelease(100, 100));
    EXPECT_TRUE(op->IsDragging());
    EXPECT_EQ(Rectangles(), 0u);
}

TEST_F(ConstructRectangle, OnlyTheLeftButtonAloneDraws)
{
    const int left = GUIEventAdapter::LEFT_MOUSE_BUTTON;
    const int right = GUIEventAdapter::RIGHT_MOUSE_BUTTON;
    const int middle = GUIEventAdapter::MIDDLE_MOUSE_BUTTON;
    // The last two arguments are the button that changed and the mask of buttons held. A right
    // press must not start a drag.
    EXPECT_FALSE(Handle(scene.Event(GUIEventAdapter::PUSH, 10, 10, right, right)));
    EXPECT_FALSE(op->IsDragging());

    Handle(scene.LeftPress(10, 10));
    // A drag event names no changed button (0), so the mask has to decide. The case left | right
    // shows that the left button must be the whole mask, not merely one bit in it.
    for (int mask : {right, middle, left | right})
        EXPECT_FALSE(Handle(scene.Event(GUIEventAdapter::DRAG, 50, 50, 0, mask)));
    EXPECT_EQ(Rectangles(), 0u);
    // The press already sets the end point to (10, 10), and the refused drags to (50, 50) must not
    // move it.
    EXPECT_EQ(op->GetEndPoint(), osg::Vec3f(10, 10, 0));
}

TEST_F(ConstructRectangle, DragWithoutPressAndHandledEventsDoNothing)
{
    Handle(scene.LeftDrag(50, 50));
    EXPECT_EQ(Rectangles(), 0u);
    osg::ref_ptr<GUIEventAdapter> press = scene.LeftPress(10, 10);
    // A press that another handler has already marked as handled must not start a rectangle.
    press->setHandled(true);
    EXPECT_FALSE(Handle(press));
    EXPECT_FALSE(op->IsDragging());
}

class CameraZoomBox : public ::testing::Test
{
protected:
    CameraZoomBox() : scene(800, 600) {}
    void SetUp() override
    {
        // 800 world units over 800 pixels and 600 over 600 give one unit per pixel, with the
        // origin in mid-window. Pixel (x, y) thus lies at world (x - 400, y - 300).
        scene.viewer->getCamera()->setProjectionMatrixAsOrtho(-400, 400, -300, 300, -100, 100);
        op = new Grafel::OpCameraZoomBox(scene.viewer.get());
        trackball = new CKWTrackballManipulator;
        manipulators = new osgGA::KeySwitchMatrixManipulator;
        // The first manipulator added becomes the switch's current one. The operator is not given
        // the switch here, so each test chooses whether it can reach the trackball.
        manipulators->addMatrixManipulator('1', "Trackball", trackball.get());
    }
    // Plays a whole gesture. Press and release on the same pixel leave the operator dragging; any
    // other release finishes the box and zooms.
    void DragBox(float x0, float y0, float x1, float y1)
    {
        op->handle(*scene.LeftPress(x0, y0), *scene.viewer);
        op->handle(*scene.LeftDrag(x1, y1), *scene.viewer);
        op->handle(*scene.LeftRelease(x1, y1), *scene.viewer);
    }
    // The visible width in world units, 800 before any zoom. A smaller width means a closer view.
    double OrthoWidth() const
    {
        double left, right, bottom, top, zNear, zFar;
        scene.viewer->getCamera()->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar);
        return right - left;
    }

    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpCameraZoomBox> op;
    osg::ref_ptr<CKWTrackballManipulator> trackball;
    osg::ref_ptr<osgGA::KeySwitchMatrixManipulator> manipulators;
};

TEST_F(CameraZoomBox, ScalesByTheLargerSideAndCentresTheTrackball)
{
    op->SetManipulatorSwitch(manipulators.get());
    trackball->setCenter(osg::Vec3d(1, 2, 3));
    // The box is 200 x 50 pixels, or 200 / 800 = 0.25 of the width and 50 / 600 = 0.083 of the
    // height. Scaling by the larger share keeps the whole box visible.
    DragBox(100, 100, 300, 150);

    EXPECT_NEAR(OrthoWidth(), 800 * 0.25, 1e-6);
    // The box centre (200, 125) lies at world (-200, -175) in this camera.
    EXPECT_NEAR(trackball->getCenter().x(), -200.0, 1e-3);
    EXPECT_NEAR(trackball->getCenter().y(), -175.0, 1e-3);
    EXPECT_STREQ(op->GetName(), "OpCameraZoomBox");
}

// The trackball exists but the operator was never given the switch that holds it, so the zoom must
// still work and leave the centre exactly as set.
TEST_F(CameraZoomBox, WithoutAManipulatorSwitchOnlyTheProjectionScales)
{
    trackball->setCenter(osg::Vec3d(1, 2, 3));
    DragBox(100, 100, 300, 150);
    EXPECT_NEAR(OrthoWidth(), 200.0, 1e-6);
    EXPECT_EQ(trackball->getCenter(), osg::Vec3d(1, 2, 3));
}

TEST_F(CameraZoomBox, ClickWithoutMovementDoesNotZoom)
{
    op->SetManipulatorSwitch(manipulators.get());
    // A box without size would scale the projection by 0, so the width has to stay at 800.
    DragBox(100, 100, 100, 100);
    EXPECT_NEAR(OrthoWidth(), 800.0, 1e-6);
    EXPECT_TRUE(op->IsDragging());
}

TEST_F(CameraZoomBox, FocusWithNothingInTheBoxLeavesTheHomePosition)
{
    op->SetManipulatorSwitch(manipulators.get());
    manipulators->setHomePosition(osg::Vec3d(0, -5, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    DragBox(100, 100, 300, 150);
    // Focusing works from the corners the release left behind. With nothing to hit in the box
    // there is no point to look at, so the home position set above must survive.
    op->FocusOnBoxSelection();
    osg::Vec3d eye, centre, up;
    manipulators->getHomePosition(eye, centre, up);
    EXPECT_EQ(eye, osg::Vec3d(0, -5, 0));
}

} // namespace

namespace
{

// The box selection's focus distance, 2.5 box sizes, with something in the box: a view of the
// sample map from +z, whose trackball is the zoom box's.
class ZoomBoxFocus : public SampleMapViewFixture
{
protected:
    ZoomBoxFocus() : SampleMapViewFixture(35, 100, 100) {}
};

TEST_F(ZoomBoxFocus, TheEyeStandsTwoAndAHalfBoxSizesBackFromThePointFoundInTheBox)
{
    osg::ref_ptr<Grafel::OpCameraZoomBox> op = new Grafel::OpCameraZoomBox(Viewer());
    op->SetManipulatorSwitch(Internal()->GetKeySwitch());
    // The third case has x0 > x1 and y0 > y1, as when dragging towards the lower left, which is
    // why the checks below take the minimum and maximum of the corners.
    const struct
    {
        const char* name;
        // Corners in window pixels, y up.
        float x0, y0, x1, y1;
    } cases[] = {
        {"square", 170, 80, 250, 140},
        {"wide", 100, 170, 300, 200},
        {"small, corners given the other way round", 205, 125, 195, 115},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each case from the same view, since focusing in the case before has moved the
        // home position.
        view->SetProjView(VIEW_FROM_PLUS_Z);
        DrawFrames(3);
        osg::Vec3d eye0, centre0, up0;
        Viewer()->getCamera()->getViewMatrixAsLookAt(eye0, centre0, up0);
        double left, right, bottom, top, zNear, zFar;
        ASSERT_TRUE(Viewer()->getCamera()->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
        const double perPixelX = (right - left) / WIDTH, perPixelY = (top - bottom) / HEIGHT;
        // The box's size in the eye's frame: its diagonal, in world units.
        // Boxes clear of the wells: a well's cross hangs under a transform of its own, and the box
        // pick keeps its hits' points in their own frames.
        const osg::Camera* camera = Viewer()->getCamera();
        // OSG multiplies row vectors from the left, so the matrices apply in reading order: world
        // to eye, eye to clip space, clip space to window pixels.
        const osg::Matrixd toWindow =
            camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
        for (const ControlPoint2d& well : lattice.GetData()->GetControlPointData())
        {
            const osg::Vec3d at = osg::Vec3d(well.GetPos().x(), well.GetPos().y(), 0.1) * toWindow;
            // Eight pixels of margin are added around the box, as a well's cross reaches beyond
            // its position. For the square case wells are refused from x 162 to 258 and y 72 to
            // 148.
            ASSERT_FALSE(at.x() > std::min(c.x0, c.x1) - 8 && at.x() < std::max(c.x0, c.x1) + 8 &&
                         at.y() > std::min(c.y0, c.y1) - 8 && at.y() < std::max(c.y0, c.y1) + 8)
                << well.GetName() << " lies in the box";
        }
        // The square case is 80 x 60 pixels, a diagonal of 100. At equal scale s in x and y the
        // size is 100 * s and the eye should stand 250 * s back.
        const double size = std::hypot((c.x1 - c.x0) * perPixelX, (c.y1 - c.y0) * perPixelY);

        // Sets the corners directly in pixels, the form a release leaves them in, so no mouse
        // events are needed.
        op->SetCorners(osg::Vec3f(c.x0, c.y0, 0), osg::Vec3f(c.x1, c.y1, 0));
        op->FocusOnBoxSelection();

        osg::Vec3d eye, centre, up;
        Internal()->GetKeySwitch()->getHomePosition(eye, centre, up);
        EXPECT_NEAR((eye - centre).length(), 2.5 * size, 1e-4 * size);
        // Compares unit vectors, so distance plays no part: the eye may move back but must keep
        // looking the way it did.
        osg::Vec3d direction = eye - centre, direction0 = eye0 - centre0;
        direction.normalize();
        direction0.normalize();
        EXPECT_NEAR((direction - direction0).length(), 0.0, 1e-5);
        // What was found lies in the box: x and y of the world under its pixels.
        const double xLow = centre0.x() + (std::min(c.x0, c.x1) - WIDTH / 2.0) * perPixelX;
        const double xHigh = centre0.x() + (std::max(c.x0, c.x1) - WIDTH / 2.0) * perPixelX;
        // The window's middle shows centre0, so a corner's offset from mid-window in pixels, times
        // the size of a pixel, gives its offset from centre0 in world units.
        const double yLow = centre0.y() + (std::min(c.y0, c.y1) - HEIGHT / 2.0) * perPixelY;
        const double yHigh = centre0.y() + (std::max(c.y0, c.y1) - HEIGHT / 2.0) * perPixelY;
        // One pixel of slack on each side, as a hit may lie on the very edge of the box.
        EXPECT_GE(centre.x(), xLow - perPixelX);
        EXPECT_LE(centre.x(), xHigh + perPixelX);
        EXPECT_GE(centre.y(), yLow - perPixelY);
        EXPECT_LE(centre.y(), yHigh + perPixelY);
    }
}

} // namespace
