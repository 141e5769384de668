// The trackball's mouse and keyboard handling, driven by events built through an event queue and
// sent to the manipulator with a viewer as the action adapter. The viewer's camera has a known
// orthographic projection and a 400 x 200 window; the camera looks down -z with +y up, so camera
// x and y are world x and y.

#include <gtest/gtest.h>

#include <osg/Group>
#include <osg/Notify>
#include <osgGA/EventQueue>
#include <osgViewer/Viewer>

#include <cmath>
#include <string>

#include "view/ViewerTestSupport.h"
#include "support/CaseNames.h"
#include "view/camera/KWTrackballManipulator.h"

namespace
{

// The window's 2:1 shape matches the 20 x 10 orthographic view, so a pixel is 0.05 world units
// both ways (20 / 400 and 10 / 200).
const int WIDTH = 400;
const int HEIGHT = 200;
const double NEAR_PLANE = 1.0;
const double FAR_PLANE = 100.0;

/// Exposes the protected movement hooks that no event reaches.
class ProbeTrackball : public CKWTrackballManipulator
{
public:
    using CKWTrackballManipulator::rotateWithFixedVertical;
};

// Fields follow the argument order of the orthographic projection calls. WheelCase fills them by
// position, so reordering them would silently change the expected values.
struct Extents
{
    double left, right, bottom, top;
};

class TrackballTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new osgViewer::Viewer;
        camera = viewer->getCamera();
        camera->setViewport(0, 0, WIDTH, HEIGHT);
        camera->setGraphicsContext(new GrafelTest::TraitsOnlyContext(WIDTH, HEIGHT));
        camera->setProjectionMatrixAsOrtho(-10.0, 10.0, -5.0, 5.0, NEAR_PLANE, FAR_PLANE);

        // The settings the view's set-up gives its trackball.
        trackball = new ProbeTrackball;
        trackball->setTrackballSize(0.5);
        trackball->setWheelZoomFactor(0.1);
        trackball->setAllowThrow(false);
        // Eye to centre is 10 units. The perspective wheel test and the fixed-vertical test both
        // start from this distance and eye position.
        trackball->setTransformation(osg::Vec3d(0, 0, 10), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));

        // With y growing upwards, mouse y runs the same way as world y, so a drag from 100 to 110
        // is a move up.
        queue = new osgGA::EventQueue(osgGA::GUIEventAdapter::Y_INCREASING_UPWARDS);
        queue->getCurrentEventState()->setWindowRectangle(0, 0, WIDTH, HEIGHT);
        // The input range equals the window rectangle, so the coordinates passed to the queue are
        // plain pixels.
        queue->setMouseInputRange(0, 0, WIDTH, HEIGHT);
        // The trackball gets its camera from a frame or wheel event. Sending one frame here lets
        // tests that start with a key or a drag run with a camera already cached.
        queue->frame(Tick());
        Dispatch();
    }

    // Returns the time after the step, so the first event is at 0.1 and each later one is stamped
    // 0.1 after the one before.
    double Tick() { return time += 0.1; }

    /// Sends every queued event to the trackball; the result of the last one.
    bool Dispatch()
    {
        osgGA::EventQueue::Events events;
        // Taking the events empties the queue, so a later Dispatch sends only what was queued
        // since. With nothing queued the result stays false.
        queue->takeEvents(events);
        bool handled = false;
        for (auto& event : events)
            handled = trackball->handle(*event->asGUIEventAdapter(), *viewer);
        return handled;
    }

    void Wheel(float x, float y, osgGA::GUIEventAdapter::ScrollingMotion motion)
    {
        // A scroll event takes no position of its own; it carries the cursor position last stored
        // in the queue. The motion must therefore come first, or the zoom would be about an old
        // point.
        queue->mouseMotion(x, y, Tick());
        queue->mouseScroll(motion, Tick());
        Dispatch();
    }

    /// Presses `button` at (x0, y0) and drags to (x1, y1), without releasing.
    void Drag(unsigned button, float x0, float y0, float x1, float y1)
    {
        // With the left button down in the queue's state, the motion that follows is reported as a
        // drag instead of a plain move.
        queue->mouseButtonPress(x0, y0, button, Tick());
        queue->mouseMotion(x1, y1, Tick());
        Dispatch();
    }

    void Space(bool down)
    {
        if (down)
            queue->keyPress(osgGA::GUIEventAdapter::KEY_Space, Tick());
        else
            queue->keyRelease(osgGA::GUIEventAdapter::KEY_Space, Tick());
        Dispatch();
    }

    Extents Ortho() const
    {
        // Zeroed first, so a projection that is not orthographic yields zero extents along with
        // the failed expectation. EXPECT is used because ASSERT cannot appear in a function that
        // returns a value. Near and far are checked on each call, so no zoom may alter the depth
        // range.
        Extents e{};
        double zNear, zFar;
        EXPECT_TRUE(camera->getProjectionMatrixAsOrtho(e.left, e.right, e.bottom, e.top, zNear, zFar));
        EXPECT_NEAR(zNear, NEAR_PLANE, 1e-9);
        EXPECT_NEAR(zFar, FAR_PLANE, 1e-9);
        return e;
    }

    osg::Vec3d Center() const { return trackball->getCenter(); }

    osg::ref_ptr<osgViewer::Viewer> viewer;
    // Owned by the viewer and not counted here, so it must not be used once a test has released
    // the viewer.
    osg::Camera* camera = nullptr;
    osg::ref_ptr<ProbeTrackball> trackball;
    osg::ref_ptr<osgGA::EventQueue> queue;
    double time = 0.0;
};

struct WheelCase
{
    const char* name;
    float x, y;
    osgGA::GUIEventAdapter::ScrollingMotion motion;
    Extents expected;
    double centerX;
};

class TrackballWheel : public TrackballTest, public ::testing::WithParamInterface<WheelCase>
{
};

// A wheel factor of 0.1 scales the extents by 0.9 going up and 1.1 going down: half width 10
// becomes 9 or 11, half height 5 becomes 4.5 or 5.5. The extents stay symmetric, so zooming about
// an off-centre cursor shows as a shift of the centre: 10 - 9 = 1 at the right edge. The cursor is
// at mid-height in each case, so the centre's y stays 0.
TEST_P(TrackballWheel, ZoomsTheOrthographicExtentsAboutTheCursor)
{
    const WheelCase& c = GetParam();
    Wheel(c.x, c.y, c.motion);

    const Extents e = Ortho();
    EXPECT_NEAR(e.left, c.expected.left, 1e-5);
    EXPECT_NEAR(e.right, c.expected.right, 1e-5);
    EXPECT_NEAR(e.bottom, c.expected.bottom, 1e-5);
    EXPECT_NEAR(e.top, c.expected.top, 1e-5);
    EXPECT_NEAR(Center().x(), c.centerX, 1e-5);
    EXPECT_NEAR(Center().y(), 0.0, 1e-5);
}

// At the right edge the centre moves one unit right, so the right edge stays at world x 10.
INSTANTIATE_TEST_SUITE_P(
    Steps, TrackballWheel,
    ::testing::Values(
        WheelCase{"UpAtCentre", 200, 100, osgGA::GUIEventAdapter::SCROLL_UP, {-9, 9, -4.5, 4.5}, 0.0},
        WheelCase{"UpAtRightEdge", 400, 100, osgGA::GUIEventAdapter::SCROLL_UP, {-9, 9, -4.5, 4.5}, 1.0},
        WheelCase{"DownAtCentre", 200, 100, osgGA::GUIEventAdapter::SCROLL_DOWN, {-11, 11, -5.5, 5.5}, 0.0},
        WheelCase{"SidewaysDoesNothing", 400, 100, osgGA::GUIEventAdapter::SCROLL_LEFT, {-10, 10, -5, 5}, 0.0}),
    GrafelTest::NameField());

// The two steps are not inverses: 5 goes to 4.5, then to 4.5 * 1.1 = 4.95. The cursor is off
// centre, which moves the centre but has no effect on the size of the extents.
TEST_F(TrackballTest, WheelUpThenDownLeavesNinetyNinePercentOfTheHalfHeight)
{
    Wheel(300, 50, osgGA::GUIEventAdapter::SCROLL_UP);
    Wheel(300, 50, osgGA::GUIEventAdapter::SCROLL_DOWN);

    EXPECT_NEAR(Ortho().top, 5.0 * 0.99, 1e-5);
}

// The projection is swapped after the set-up frame, so the trackball has to go by the one in force
// when the wheel turns. Here the zoom shows in the orbit distance: 10 * 0.9 = 9.
TEST_F(TrackballTest, WheelInPerspectiveShortensTheOrbitDistance)
{
    camera->setProjectionMatrixAsPerspective(30.0, 2.0, NEAR_PLANE, FAR_PLANE);
    Wheel(200, 100, osgGA::GUIEventAdapter::SCROLL_UP);

    EXPECT_NEAR(trackball->getDistance(), 9.0, 1e-5);
}

// Press and release are at the same point, with no motion between them. Half width goes from 10 to
// 1 and half height from 5 to 0.5; the cursor is at the window's middle, so the centre stays put.
TEST_F(TrackballTest, MiddleClickZoomsInTenfoldAboutTheCursor)
{
    queue->mouseButtonPress(200, 100, 2, Tick());
    queue->mouseButtonRelease(200, 100, 2, Tick());
    Dispatch();

    const Extents e = Ortho();
    EXPECT_NEAR(e.right, 1.0, 1e-5);
    EXPECT_NEAR(e.top, 0.5, 1e-5);
    EXPECT_NEAR(Center().x(), 0.0, 1e-6);
}

// The centre moves against the mouse so that the scene follows it: 20 * 0.05 = 1 unit left and 10
// * 0.05 = 0.5 down. The unchanged top shows that panning does not zoom.
TEST_F(TrackballTest, LeftDragWithSpaceHeldPansTheSceneWithTheMouse)
{
    Space(true);
    // 20 pixels right and 10 up at 0.05 world units per pixel.
    Drag(osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, 200, 100, 220, 110);

    EXPECT_NEAR(Center().x(), -1.0, 1e-5);
    EXPECT_NEAR(Center().y(), -0.5, 1e-5);
    EXPECT_NEAR(Ortho().top, 5.0, 1e-9);
}

struct StillDragCase
{
    const char* name;
    unsigned button;
    bool space;
};

class TrackballStillDrag : public TrackballTest, public ::testing::WithParamInterface<StillDragCase>
{
};

TEST_P(TrackballStillDrag, MovesNothing)
{
    const StillDragCase& c = GetParam();
    if (c.space)
        Space(true);
    // Taken after the space key, so the comparison covers the drag alone. Matrix equality is
    // exact, without a tolerance; the projection is not part of it.
    const osg::Matrixd before = trackball->getMatrix();
    Drag(c.button, 200, 100, 260, 140);

    EXPECT_TRUE(trackball->getMatrix() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TrackballStillDrag,
    ::testing::Values(StillDragCase{"LeftWithoutSpace", osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, false},
                      StillDragCase{"RightWithoutSpace", osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON, false},
                      StillDragCase{"RightWithSpace", osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON, true},
                      StillDragCase{"MiddleWithoutSpace", osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON, false},
                      StillDragCase{"MiddleWithSpace", osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON, true}),
    GrafelTest::NameField());

// The drag is the one that pans by -1 in x while space is held, so a centre still at 0 shows that
// the release took effect.
TEST_F(TrackballTest, ReleasingSpaceEndsThePan)
{
    Space(true);
    Space(false);
    Drag(osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, 200, 100, 220, 110);

    EXPECT_FALSE(trackball->isSpaceHeld());
    EXPECT_NEAR(Center().x(), 0.0, 1e-9);
}

TEST_F(TrackballTest, SpaceDoesNotSendTheCameraHome)
{
    // In the stock osgGA manipulators space means "go home". Home is put far from the current view
    // here, because a jump to an identical home would go unnoticed.
    trackball->setHomePosition(osg::Vec3d(5, 5, 50), osg::Vec3d(5, 5, 0), osg::Vec3d(0, 1, 0));
    const osg::Matrixd before = trackball->getMatrix();
    Space(true);

    EXPECT_TRUE(trackball->isSpaceHeld());
    EXPECT_TRUE(trackball->getMatrix() == before);
}

TEST_F(TrackballTest, PanWithoutAKnownScaleMovesNothing)
{
    // A projection that is neither a frustum nor orthographic gives no world size per pixel.
    osg::Matrixd skewed = osg::Matrixd::ortho(-10, 10, -5, 5, NEAR_PLANE, FAR_PLANE);
    // An orthographic matrix has 0, 0, 0, 1 in its last column and a frustum 0, 0, -1, 0. A
    // non-zero first entry makes OSG's extraction of either kind fail.
    skewed(0, 3) = 0.25;
    camera->setProjectionMatrix(skewed);
    Space(true);
    Drag(osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, 200, 100, 220, 110);
    EXPECT_NEAR(Center().x(), 0.0, 1e-9);

    // A trackball that has never seen a frame or wheel event has no camera at all.
    osg::ref_ptr<CKWTrackballManipulator> fresh = new CKWTrackballManipulator;
    fresh->setTransformation(osg::Vec3d(0, 0, 10), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
    osgGA::EventQueue::Events events;
    queue->keyPress(osgGA::GUIEventAdapter::KEY_Space, Tick());
    queue->mouseButtonPress(200, 100, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, Tick());
    queue->mouseMotion(220, 110, Tick());
    queue->takeEvents(events);
    // Frame events are left out because one would hand the new trackball a camera and defeat the
    // check below.
    for (auto& event : events)
        if (event->asGUIEventAdapter()->getEventType() != osgGA::GUIEventAdapter::FRAME)
            fresh->handle(*event->asGUIEventAdapter(), *viewer);
    EXPECT_EQ(fresh->getCachedCamera(), nullptr);
    EXPECT_NEAR(fresh->getCenter().x(), 0.0, 1e-9);
}

TEST_F(TrackballTest, TheCachedCameraDoesNotOutliveItsViewer)
{
    ASSERT_EQ(trackball->getCachedCamera(), camera);
    // Drops the fixture's reference, which destroys the viewer and its camera. The trackball must
    // then report null, not the old address.
    viewer = nullptr;

    EXPECT_EQ(trackball->getCachedCamera(), nullptr);
    // Nothing is checked afterwards: the call only has to return normally without a camera.
    trackball->zoomAt(200, 100, -0.5f);
}

// The first angle rolls the view and the second has no visible effect: the eye stays at (0, 0, 10)
// and up stays in the view plane. Turning up = (0, 1, 0) by 0.3 radians about +z gives (-sin 0.3,
// cos 0.3, 0), from which atan2(-x, y) recovers 0.3.
TEST_F(TrackballTest, FixedVerticalTurnsOnlyAboutTheLineOfSight)
{
    trackball->setDistance(10.0);
    trackball->rotateWithFixedVertical(0.3f, 0.5f);

    osg::Vec3d eye, center, up;
    trackball->getTransformation(eye, center, up);
    EXPECT_NEAR((eye - osg::Vec3d(0, 0, 10)).length(), 0.0, 1e-5);
    EXPECT_NEAR(up.z(), 0.0, 1e-5);
    EXPECT_NEAR(std::atan2(-up.x(), up.y()), 0.3, 1e-5);
}

class NoticeRecorder : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity severity, const char* message) override
    {
        // Appends, so a notice that arrives in several pieces can still be searched as one string.
        // Other severities are dropped.
        if (severity == osg::INFO)
            text += message;
    }
    std::string text;
};

// The notify level and handler are global to the process, so they are saved before each test and
// put back after it; otherwise later tests would write into this recorder.
class TrackballHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousLevel = osg::getNotifyLevel();
        // Held by a counted reference, since installing the recorder makes OSG release its own
        // reference to the old handler.
        previousHandler = osg::getNotifyHandler();
        recorder = new NoticeRecorder;
        // INFO notices are filtered out at the usual NOTICE level and would never reach the
        // recorder.
        osg::setNotifyLevel(osg::INFO);
        osg::setNotifyHandler(recorder.get());
    }
    void TearDown() override
    {
        osg::setNotifyHandler(previousHandler.get());
        osg::setNotifyLevel(previousLevel);
    }

    osg::NotifySeverity previousLevel = osg::NOTICE;
    osg::ref_ptr<osg::NotifyHandler> previousHandler;
    osg::ref_ptr<NoticeRecorder> recorder;
};

// With no node set, the home position and the automatic flag must both survive. The six eye and
// centre coordinates all differ, so an overwritten or swapped one would show.
TEST_F(TrackballHome, WithoutASceneOnlyWritesTheNotice)
{
    osg::ref_ptr<CKWTrackballManipulator> trackball = new CKWTrackballManipulator;
    trackball->setHomePosition(osg::Vec3d(1, 2, 3), osg::Vec3d(4, 5, 6), osg::Vec3d(0, 1, 0), true);
    // Removes anything logged during construction and set-up, so the matches below can come only
    // from computeHomePosition. The flag is printed as a number, hence 0 for false here and 1 for
    // true in the next test.
    recorder->text.clear();
    trackball->computeHomePosition(nullptr, false);

    EXPECT_NE(recorder->text.find(" CameraManipulator::computeHomePosition("), std::string::npos) << recorder->text;
    EXPECT_NE(recorder->text.find(", 0)"), std::string::npos) << recorder->text;
    osg::Vec3d eye, center, up;
    trackball->getHomePosition(eye, center, up);
    EXPECT_EQ(eye, osg::Vec3d(1, 2, 3));
    EXPECT_EQ(center, osg::Vec3d(4, 5, 6));
    EXPECT_TRUE(trackball->getAutoComputeHomePosition());
}

TEST_F(TrackballHome, WithASceneIsFixedWhateverItsBound)
{
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    // Gives the empty group a bound without any geometry. It lies far from the origin, so a home
    // derived from it could not come out as the fixed (0, -20, 0) looking at the origin.
    scene->setInitialBound(osg::BoundingSphere(osg::Vec3(100, 200, 300), 50));
    osg::ref_ptr<CKWTrackballManipulator> trackball = new CKWTrackballManipulator;
    trackball->setNode(scene.get());
    trackball->computeHomePosition(nullptr, true);

    osg::Vec3d eye, center, up;
    trackball->getHomePosition(eye, center, up);
    EXPECT_EQ(eye, osg::Vec3d(0, -20, 0));
    EXPECT_EQ(center, osg::Vec3d(0, 0, 0));
    EXPECT_EQ(up, osg::Vec3d(0, 0, 1));
    EXPECT_FALSE(trackball->getAutoComputeHomePosition());
    EXPECT_NE(recorder->text.find(", 1)"), std::string::npos) << recorder->text;
}

TEST(TrackballIdentity, CloneTypeHasTheDefaultFlagsAndTheClassNames)
{
    // Without PROCESS_MOUSE_WHEEL the original ignores the wheel; its clone type must not.
    osg::ref_ptr<CKWTrackballManipulator> original = new CKWTrackballManipulator(0);
    osg::ref_ptr<osg::Object> object = original->cloneType();
    osg::ref_ptr<CKWTrackballManipulator> clone = dynamic_cast<CKWTrackballManipulator*>(object.get());
    ASSERT_TRUE(clone.valid());

    osg::ref_ptr<osgGA::EventQueue> queue = new osgGA::EventQueue;
    // The queue call returns the event itself, so the same one can be handed to both trackballs
    // directly.
    osg::ref_ptr<osgGA::GUIEventAdapter> wheel = queue->mouseScroll(osgGA::GUIEventAdapter::SCROLL_UP, 1.0);
    GrafelTest::TestViewer viewer;
    EXPECT_FALSE(original->handle(*wheel, viewer));
    EXPECT_TRUE(clone->handle(*wheel, viewer));

    EXPECT_STREQ(clone->className(), "CKWTrackballManipulator");
    EXPECT_STREQ(clone->libraryName(), "osgGA");
    EXPECT_TRUE(original->isSameKindAs(clone.get()));
    osg::ref_ptr<osgGA::TrackballManipulator> plain = new osgGA::TrackballManipulator;
    // The test of kind is one-way: a plain base-class trackball does not count as this derived
    // class.
    EXPECT_FALSE(original->isSameKindAs(plain.get()));
}

TEST(TrackballIdentity, ACopyStartsWithoutCameraOrSpace)
{
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    osg::ref_ptr<CKWTrackballManipulator> original = new CKWTrackballManipulator;
    osg::ref_ptr<osgGA::EventQueue> queue = new osgGA::EventQueue;
    // The original is first given a camera by the frame event and then the held space key; a copy
    // of an untouched trackball would prove nothing.
    original->handle(*queue->frame(1.0), *viewer);
    original->handle(*queue->keyPress(osgGA::GUIEventAdapter::KEY_Space, 1.1), *viewer);
    ASSERT_TRUE(original->isSpaceHeld());

    osg::ref_ptr<CKWTrackballManipulator> copy = dynamic_cast<CKWTrackballManipulator*>(original->clone(osg::CopyOp()));
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy->getCachedCamera(), nullptr);
    EXPECT_FALSE(copy->isSpaceHeld());
}

} // namespace
