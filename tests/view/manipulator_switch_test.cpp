// The key switch's enable gate, the host's manipulation modes, and the resize callback that keeps
// the window-coordinate camera fitted to the window.

#include <gtest/gtest.h>

#include <osgGA/EventQueue>
#include <osgViewer/Viewer>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "view/toolkit/SceneLookup.h"
#include "ViewerTestSupport.h"
#include "support/CaseNames.h"
#include "view/KWGrafelInternal.h"
#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"
#include "view/camera/KWWindowReSizeCallBack.h"

namespace
{

// With the orthographic box of 20 by 10 world units set below, this size makes one pixel 20 / 400
// = 10 / 200 = 0.05 world units on both axes. The pan test's expected numbers and the window
// centre (200, 100) depend on it.
const int WIDTH = 400;
const int HEIGHT = 200;

class KeySwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new osgViewer::Viewer;
        viewer->getCamera()->setViewport(0, 0, WIDTH, HEIGHT);
        viewer->getCamera()->setGraphicsContext(new GrafelTest::TraitsOnlyContext(WIDTH, HEIGHT));
        // The half height of 5 is the starting value that the wheel step is measured against. Near
        // and far, 1 and 100, enclose the plane z = 0, which lies 10 units from the eye placed
        // below.
        viewer->getCamera()->setProjectionMatrixAsOrtho(-10, 10, -5, 5, 1, 100);

        trackball = new CKWTrackballManipulator;
        // The eye sits above the origin looking down the z axis with y up, so screen x runs along
        // world x. A horizontal drag therefore changes only the x of the centre.
        trackball->setTransformation(osg::Vec3d(0, 0, 10), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
        keySwitch = new CKWManipulator;
        keySwitch->addMatrixManipulator(0, "Trackball", trackball.get());
        // Selection comes after the registration above, because the key has to be known to the
        // switch before it can be made current.
        keySwitch->selectMatrixManipulator(0);

        queue = new osgGA::EventQueue(osgGA::GUIEventAdapter::Y_INCREASING_UPWARDS);
        queue->getCurrentEventState()->setWindowRectangle(0, 0, WIDTH, HEIGHT);
        // The range decides how pixels become normalised positions: over 0 to 400, x = 200 is 0
        // and x = 220 is 0.1. A tenth of the half width of 10 is the one world unit the pan test
        // expects.
        queue->setMouseInputRange(0, 0, WIDTH, HEIGHT);
    }

    // Returns the time after adding the step, so the first event is stamped 0.1 and the next 0.2.
    // The clock belongs to the fixture, so a second run of the input sequence continues later
    // instead of going back in time.
    double Tick() { return time += 0.1; }

    /// A frame, space down, a left drag of 20 pixels and a wheel step at the window centre, each
    /// sent to the switch.
    std::vector<bool> SendPanAndZoom()
    {
        queue->frame(Tick());
        // No key release follows anywhere in this sequence, so the space key is still down when
        // the function ends.
        queue->keyPress(osgGA::GUIEventAdapter::KEY_Space, Tick());
        queue->mouseButtonPress(200, 100, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, Tick());
        queue->mouseMotion(220, 100, Tick());
        queue->mouseButtonRelease(220, 100, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, Tick());
        // The button is already up, so moving back from 220 to 200 pans nothing. It puts the
        // pointer at the window centre, where the wheel step must not shift the view sideways.
        queue->mouseMotion(200, 100, Tick());
        queue->mouseScroll(osgGA::GUIEventAdapter::SCROLL_UP, Tick());
        osgGA::EventQueue::Events events;
        // Taking the events empties the queue, so a second call sends only its own input and not
        // the first run's again.
        queue->takeEvents(events);
        std::vector<bool> handled;
        for (auto& event : events)
            handled.push_back(keySwitch->handle(*event->asGUIEventAdapter(), *viewer));
        return handled;
    }

    osg::ref_ptr<osgViewer::Viewer> viewer;
    osg::ref_ptr<CKWTrackballManipulator> trackball;
    osg::ref_ptr<CKWManipulator> keySwitch;
    osg::ref_ptr<osgGA::EventQueue> queue;
    double time = 0.0;
};

TEST_F(KeySwitchTest, DisabledManipulationMovesNothingAndSwallowsEveryEvent)
{
    keySwitch->setEnabled(false);
    // Both matrices are copied by value before the input and compared exactly afterwards, so even
    // a tiny movement fails the test.
    const osg::Matrixd view = keySwitch->getInverseMatrix();
    const osg::Matrixd projection = viewer->getCamera()->getProjectionMatrix();

    for (bool handled : SendPanAndZoom())
        EXPECT_TRUE(handled);
    EXPECT_TRUE(keySwitch->getInverseMatrix() == view);
    EXPECT_TRUE(viewer->getCamera()->getProjectionMatrix() == projection);
    // The gate must also keep the key press from the trackball. Otherwise it would count space as
    // held once the switch is enabled again, and a plain drag could act as a pan.
    EXPECT_FALSE(trackball->isSpaceHeld());
}

TEST_F(KeySwitchTest, ReenablingRestoresTheTrackballWithoutResettingTheCamera)
{
    // The centre starts away from the origin, so a camera reset on disabling or enabling would
    // show up as a different end position.
    trackball->setCenter(osg::Vec3d(3, 4, 0));
    keySwitch->setEnabled(false);
    // This run goes to a disabled switch and must leave no trace. If it were stored or partly
    // applied, the centre would end up two pans away instead of one.
    SendPanAndZoom();
    keySwitch->setEnabled(true);
    SendPanAndZoom();

    // One pan of 20 pixels at 0.05 world units per pixel, from where the camera was.
    EXPECT_NEAR(trackball->getCenter().x(), 3.0 - 1.0, 1e-5);
    EXPECT_NEAR(trackball->getCenter().y(), 4.0, 1e-5);
    double l, r, b, t, n, f;
    ASSERT_TRUE(viewer->getCamera()->getProjectionMatrixAsOrtho(l, r, b, t, n, f));
    // One wheel step takes a tenth off the half height: 5 - 0.5 = 4.5. A second step, leaked from
    // the disabled run, would give 4.05.
    EXPECT_NEAR(t, 4.5, 1e-5);
}

TEST(KeySwitch, StartsEnabledInModeOne)
{
    osg::ref_ptr<CKWManipulator> keySwitch = new CKWManipulator;
    EXPECT_TRUE(keySwitch->isEnabled());
    EXPECT_EQ(keySwitch->getMode(), 1);
}

/// A set-up view without a window: the manipulators exist, the context does not.
class ManipulatorCommands : public ::testing::Test
{
protected:
    void SetUp() override { internal.InitOSG(""); }

    CKWGrafelInternal internal;
};

TEST_F(ManipulatorCommands, SetUpRegistersOnlyTheTrackball)
{
    CKWManipulator* keySwitch = internal.GetKeySwitch();
    CKWTrackballManipulator* trackball = internal.GetTrackball();
    ASSERT_NE(keySwitch, nullptr);
    ASSERT_NE(trackball, nullptr);

    // This has to stop the test on failure, because the entry at begin() is dereferenced next and
    // an empty map has none.
    ASSERT_EQ(keySwitch->getNumMatrixManipulators(), 1u);
    const auto& entry = keySwitch->getKeyManipMap().begin();
    EXPECT_EQ(entry->first, 0);
    EXPECT_EQ(entry->second.first, "Trackball");
    EXPECT_EQ(entry->second.second.get(), trackball);
    EXPECT_EQ(keySwitch->getCurrentMatrixManipulator(), trackball);
    // The viewer talks to the switch and not to the trackball behind it, so the enable gate stands
    // in front of the events the viewer passes to its manipulator.
    EXPECT_EQ(internal.GetViewer()->getCameraManipulator(), keySwitch);

    EXPECT_DOUBLE_EQ(trackball->getTrackballSize(), 0.5);
    EXPECT_DOUBLE_EQ(trackball->getWheelZoomFactor(), 0.1);
    // Throwing is off after set-up, which is the baseline the mode table below starts from.
    EXPECT_FALSE(trackball->getAllowThrow());
}

// Gives each host camera command a value, so that a row of the table can hold a sequence of them
// for Run to carry out.
enum class Command
{
    Trackball,
    ContinuousOrbit,
    VerticalAxisOrbit,
    Orbit,
    Pan
};

// The two flags describe the trackball after the whole sequence has run, not after each command.
struct ModeCase
{
    const char* name;
    std::vector<Command> commands;
    bool allowThrow;
    bool verticalAxisFixed;
};

class ManipulatorModes : public ManipulatorCommands, public ::testing::WithParamInterface<ModeCase>
{
protected:
    // There is no default branch, so a new enumerator needs its own line here or it would run
    // nothing.
    void Run(Command command)
    {
        switch (command)
        {
        case Command::Trackball: internal.OnCameraTrackball(); break;
        case Command::ContinuousOrbit: internal.OnCameraContinuousOrbit(); break;
        case Command::VerticalAxisOrbit: internal.OnCameraVerticalAxisOrbit(); break;
        case Command::Orbit: internal.OnCameraOrbit(); break;
        case Command::Pan: internal.OnCameraPan(); break;
        }
    }
};

TEST_P(ManipulatorModes, LeaveTheTrackballInChargeWithTheseSettings)
{
    for (Command command : GetParam().commands)
        Run(command);

    CKWTrackballManipulator* trackball = internal.GetTrackball();
    EXPECT_EQ(internal.GetKeySwitch()->getCurrentMatrixManipulator(), trackball);
    EXPECT_EQ(trackball->getAllowThrow(), GetParam().allowThrow);
    EXPECT_EQ(trackball->getVerticalAxisFixed(), GetParam().verticalAxisFixed);
}

// Continuous orbit sets only the throw flag and vertical-axis orbit only the axis flag, so the two
// in a row leave both on until Trackball clears them. Orbit and Pan follow a command that sets a
// flag, because from the all-false start an unwanted clearing would go unseen.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ManipulatorModes,
    ::testing::Values(
        ModeCase{"Trackball", {Command::Trackball}, false, false},
        ModeCase{"ContinuousOrbit", {Command::ContinuousOrbit}, true, false},
        ModeCase{"VerticalAxisOrbit", {Command::VerticalAxisOrbit}, false, true},
        ModeCase{"VerticalThenContinuous", {Command::VerticalAxisOrbit, Command::ContinuousOrbit}, true, true},
        ModeCase{"TrackballClearsBoth",
                 {Command::VerticalAxisOrbit, Command::ContinuousOrbit, Command::Trackball},
                 false,
                 false},
        ModeCase{"OrbitChangesNothing", {Command::VerticalAxisOrbit, Command::Orbit}, false, true},
        ModeCase{"PanChangesNothing", {Command::ContinuousOrbit, Command::Pan}, true, false}),
    GrafelTest::NameField());

// Disabling comes first because a new switch is already enabled; only then does the second call
// have something to change.
TEST_F(ManipulatorCommands, EnableFlagFollowsTheHost)
{
    internal.SetViewManipulatorEnable(false);
    EXPECT_FALSE(internal.GetKeySwitch()->isEnabled());
    internal.SetViewManipulatorEnable(true);
    EXPECT_TRUE(internal.GetKeySwitch()->isEnabled());
}

TEST(ManipulatorCommandsBeforeSetUp, DoNothing)
{
    CKWGrafelInternal internal;
    internal.SetViewManipulatorEnable(false);
    internal.OnCameraTrackball();
    internal.OnCameraContinuousOrbit();
    internal.OnCameraVerticalAxisOrbit();
    internal.OnCameraOrbit();
    internal.OnCameraPan();
    EXPECT_EQ(internal.GetKeySwitch(), nullptr);
}

/// Counts requests; a GUI action adapter that is not a viewer.
class PlainAdapter : public osgGA::GUIActionAdapter
{
public:
    void requestRedraw() override { ++redraws; }
    void requestContinuousUpdate(bool) override {}
    void requestWarpPointer(float, float) override {}
    int redraws = 0;
};

class ResizeCallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new GrafelTest::TestViewer;
        GrafelTest::AttachWindow(*viewer, 800, 600);
        // Attaching the window may have asked for a redraw. Clearing the requests here means that
        // one seen later comes from the call under test.
        viewer->ClearRequests();
        layer = new osg::Camera;
        // The layer starts at half the window's size in both directions, with one unit per pixel,
        // so a fit is seen as 400 by 300 becoming 800 by 600.
        layer->setProjectionMatrixAsOrtho2D(0, 400, 0, 300);
        layer->setViewport(0, 0, 400, 300);
        callback = new Grafel::KWWindowReSizeCallBack;
        queue = new osgGA::EventQueue;
    }

    // The numbers repeat those given to the layer in SetUp and have to change together with them.
    void ExpectLayerUnchanged()
    {
        EXPECT_TRUE(layer->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 400, 0, 300));
        EXPECT_EQ(layer->getViewport()->width(), 400);
        EXPECT_EQ(layer->getViewport()->height(), 300);
    }

    osg::ref_ptr<GrafelTest::TestViewer> viewer;
    osg::ref_ptr<osg::Camera> layer;
    osg::ref_ptr<Grafel::KWWindowReSizeCallBack> callback;
    osg::ref_ptr<osgGA::EventQueue> queue;
};

TEST_F(ResizeCallback, FitsTheCameraToTheWindowAndPassesTheEventOn)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> resize = queue->windowResize(0, 0, 800, 600, 1.0);

    EXPECT_FALSE(callback->handle(*resize, *viewer, layer.get(), nullptr));
    EXPECT_TRUE(layer->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 800, 0, 600));
    const osg::Viewport* viewport = layer->getViewport();
    EXPECT_EQ(viewport->x(), 0);
    EXPECT_EQ(viewport->y(), 0);
    EXPECT_EQ(viewport->width(), 800);
    EXPECT_EQ(viewport->height(), 600);
    EXPECT_TRUE(viewer->getRequestRedraw());
}

TEST_F(ResizeCallback, ThroughAnAdapterThatIsNotAViewerChangesNothing)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> resize = queue->windowResize(0, 0, 800, 600, 1.0);
    PlainAdapter adapter;

    EXPECT_FALSE(callback->handle(*resize, adapter, layer.get(), nullptr));
    ExpectLayerUnchanged();
    EXPECT_EQ(adapter.redraws, 0);
}

TEST_F(ResizeCallback, OtherEventsChangeNothing)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> push = queue->mouseButtonPress(10, 10, 1, 1.0);

    EXPECT_FALSE(callback->handle(*push, *viewer, layer.get(), nullptr));
    ExpectLayerUnchanged();
    EXPECT_FALSE(viewer->getRequestRedraw());
}

TEST_F(ResizeCallback, AViewerWithoutAContextChangesNothing)
{
    // The context goes away only after SetUp, so the resize event and the camera are the same as
    // in the fitting test and the missing context is the only difference.
    viewer->getCamera()->setGraphicsContext(nullptr);
    osg::ref_ptr<osgGA::GUIEventAdapter> resize = queue->windowResize(0, 0, 800, 600, 1.0);

    EXPECT_FALSE(callback->handle(*resize, *viewer, layer.get(), nullptr));
    ExpectLayerUnchanged();
}

TEST_F(ResizeCallback, AnObjectThatIsNotACameraIsLeftAlone)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    osg::ref_ptr<osgGA::GUIEventAdapter> resize = queue->windowResize(0, 0, 800, 600, 1.0);

    EXPECT_FALSE(callback->handle(*resize, *viewer, group.get(), nullptr));
    EXPECT_FALSE(viewer->getRequestRedraw());
}

TEST(ResizeOnAWindow, TheWindowLayerFollowsARealResize)
{
    Platform::HostWindow window(400, 300);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    if (!internal->GetGraphicsContext())
        GTEST_SKIP() << "no OpenGL context";
    view.RequestRedraw();
    // One frame is drawn at the old size, so the resize below meets a view that is already
    // running.
    CKWGrafel::Render(&view);

    window.Resize(800, 600);
    osg::Camera* layer = dynamic_cast<osg::Camera*>(Grafel::FindChildByName(internal->GetSceneRoot(), "2DModelLayer"));
    ASSERT_NE(layer, nullptr);
    // The resize reaches the view asynchronously through the X server. The loop draws up to 100
    // frames, 10 ms apart, and ends early once the layer is 800 wide; a layer without a viewport
    // counts as not yet fitted.
    for (int i = 0; i < 100 && (!layer->getViewport() || layer->getViewport()->width() != 800); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        view.RequestRedraw();
        CKWGrafel::Render(&view);
    }
    // The loop also ends when its tries run out, so the viewport may still be missing here.
    ASSERT_NE(layer->getViewport(), nullptr);
    EXPECT_EQ(layer->getViewport()->width(), 800);
    EXPECT_EQ(layer->getViewport()->height(), 600);
    EXPECT_TRUE(layer->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 800, 0, 600));
}

} // namespace
