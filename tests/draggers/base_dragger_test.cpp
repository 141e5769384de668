// The base dragger's event handling: which pushes activate it, what drags and releases return,
// when the hooks run, and how the gesture reaches its child draggers.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osgViewer/Viewer>

#include "DraggerTestSupport.h"
#include "draggers/BaseDragger.h"
#include "draggers/Move1DDragger.h"

namespace
{

using draggertest::CommandRecorder;
using draggertest::MouseEvent;
using draggertest::PixelOf;
using osgGA::GUIEventAdapter;

osg::Geode* BoxAt(const osg::Vec3f& centre)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(centre, 1.0f)));
    return geode.release();
}

/// A composite with one arrow handle along x (a box at the origin) and a box of its own at
/// (5, 0, 0) that belongs to no handle; counts its hooks.
class RecordingDragger : public osgDragger::BaseDragger
{
public:
    RecordingDragger()
    {
        handle_ = new osgDragger::Move1DDragger(osg::Vec3d(0, 0, 0), osg::Vec3d(1, 0, 0));
        handle_->addChild(BoxAt(osg::Vec3f(0, 0, 0)));
        addChild(handle_.get());
        addDragger(handle_.get());
        addChild(BoxAt(osg::Vec3f(5, 0, 0)));
        setParentDragger(getParentDragger());
    }
    void onPush(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { ++pushes; }
    void onDrag(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { ++drags; }
    void onRelease(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { ++releases; }

    int pushes = 0, drags = 0, releases = 0;
    osg::ref_ptr<osgDragger::Move1DDragger> handle_;
};

/// A viewer that is never realised: its camera sees the scene through the orthographic test
/// camera, which is all that the dragger's own ray cast needs.
class BaseDraggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new osgViewer::Viewer;
        draggertest::SetUpOrthoCamera(*viewer->getCamera());
        dragger = new RecordingDragger;
        recorder = new CommandRecorder;
        dragger->addDraggerCallback(recorder.get());
        scene = new osg::Group;
        scene->addChild(dragger.get());
        viewer->setSceneData(scene.get());
    }

    bool Send(GUIEventAdapter::EventType type, double x, double y,
              int buttons = GUIEventAdapter::LEFT_MOUSE_BUTTON)
    {
        return dragger->handle(*MouseEvent(type, PixelOf(x), PixelOf(y), buttons), *viewer);
    }

    osg::ref_ptr<osgViewer::Viewer> viewer;
    osg::ref_ptr<osg::Group> scene;
    osg::ref_ptr<RecordingDragger> dragger;
    osg::ref_ptr<CommandRecorder> recorder;
};

TEST_F(BaseDraggerTest, LeftPushOnAHandleActivatesAndTheGestureMovesItsTargets)
{
    EXPECT_TRUE(Send(GUIEventAdapter::PUSH, 0.0, 0.0));
    EXPECT_TRUE(dragger->getDraggerActive());
    EXPECT_EQ(dragger->pushes, 1);
    // Drags are never marked handled; the release is.
    EXPECT_FALSE(Send(GUIEventAdapter::DRAG, 2.0, 0.0));
    EXPECT_FALSE(Send(GUIEventAdapter::DRAG, 3.0, 0.0));
    EXPECT_TRUE(Send(GUIEventAdapter::RELEASE, 3.0, 0.0));
    EXPECT_FALSE(dragger->getDraggerActive());
    EXPECT_EQ(dragger->drags, 2);
    EXPECT_EQ(dragger->releases, 1);
    ASSERT_FALSE(recorder->translations.empty());
    EXPECT_NEAR(recorder->translations.back().x(), 3.0, 1e-6);
    // The arrow moves the composite itself too.
    EXPECT_NEAR(dragger->getMatrix().getTrans().x(), 3.0, 1e-6);
}

TEST_F(BaseDraggerTest, PushWithTwoButtonsIsIgnoredWithoutHooks)
{
    EXPECT_FALSE(Send(GUIEventAdapter::PUSH, 0.0, 0.0,
                      GUIEventAdapter::LEFT_MOUSE_BUTTON | GUIEventAdapter::RIGHT_MOUSE_BUTTON));
    EXPECT_FALSE(dragger->getDraggerActive());
    EXPECT_EQ(dragger->pushes, 0);
}

TEST_F(BaseDraggerTest, PushOnEmptySpaceCallsTheHookButStaysInactive)
{
    EXPECT_FALSE(Send(GUIEventAdapter::PUSH, -8.0, -8.0));
    EXPECT_FALSE(dragger->getDraggerActive());
    EXPECT_EQ(dragger->pushes, 1);
}

TEST_F(BaseDraggerTest, PushOnTheCompositesOwnGeometryActivatesButMovesNothing)
{
    EXPECT_TRUE(Send(GUIEventAdapter::PUSH, 5.0, 0.0));
    EXPECT_TRUE(dragger->getDraggerActive());
    EXPECT_FALSE(Send(GUIEventAdapter::DRAG, 7.0, 0.0));
    EXPECT_TRUE(Send(GUIEventAdapter::RELEASE, 7.0, 0.0));
    EXPECT_TRUE(recorder->stages.empty());
    EXPECT_TRUE(dragger->getMatrix().isIdentity());
}

TEST_F(BaseDraggerTest, PushWhoseNearestHitIsAnotherDraggerLeavesThisOneInactive)
{
    osg::ref_ptr<RecordingDragger> nearer = new RecordingDragger;
    // The other dragger's handle box stands in front of this one's, nearer the camera at z = 50.
    nearer->setMatrix(osg::Matrixd::translate(0.0, 0.0, 3.0));
    scene->addChild(nearer.get());
    EXPECT_FALSE(Send(GUIEventAdapter::PUSH, 0.0, 0.0));
    EXPECT_FALSE(dragger->getDraggerActive());
    EXPECT_TRUE(nearer->handle(*MouseEvent(GUIEventAdapter::PUSH, PixelOf(0), PixelOf(0)), *viewer));
}

TEST_F(BaseDraggerTest, DragAndReleaseWhileInactiveAreDeclinedWithoutHooks)
{
    EXPECT_FALSE(Send(GUIEventAdapter::DRAG, 1.0, 0.0));
    EXPECT_FALSE(Send(GUIEventAdapter::RELEASE, 1.0, 0.0));
    EXPECT_EQ(dragger->drags + dragger->releases, 0);
}

TEST_F(BaseDraggerTest, HandledEventsAndAdaptersThatAreNoViewAreDeclined)
{
    osg::ref_ptr<GUIEventAdapter> handled = MouseEvent(GUIEventAdapter::PUSH, PixelOf(0), PixelOf(0));
    handled->setHandled(true);
    EXPECT_FALSE(dragger->handle(*handled, *viewer));
    draggertest::CountingAdapter notAView;
    EXPECT_FALSE(dragger->handle(*MouseEvent(GUIEventAdapter::PUSH, PixelOf(0), PixelOf(0)), notAView));
    EXPECT_EQ(dragger->pushes, 0);
}

TEST_F(BaseDraggerTest, AFixedCameraCastsThePushRayWhileItLives)
{
    // Seen through this camera the handle's box lies under pixel (100 + 50, 100).
    osg::ref_ptr<osg::Camera> shifted = new osg::Camera;
    draggertest::SetUpOrthoCamera(*shifted);
    shifted->setViewMatrixAsLookAt(osg::Vec3d(-5, 0, 50), osg::Vec3d(-5, 0, 0), osg::Vec3d(0, 1, 0));
    shifted->addChild(scene.get());
    dragger->setCamera(shifted.get());
    EXPECT_TRUE(dragger->handle(*MouseEvent(GUIEventAdapter::PUSH, 150, 100), *viewer));
    EXPECT_TRUE(Send(GUIEventAdapter::RELEASE, 0.0, 0.0));
    EXPECT_EQ(recorder->stages.size(), 2u);
    shifted = nullptr;
    // Gone: the view's camera again, under which pixel (150, 100) is the composite's own box.
    EXPECT_TRUE(dragger->handle(*MouseEvent(GUIEventAdapter::PUSH, 150, 100), *viewer));
    EXPECT_TRUE(Send(GUIEventAdapter::RELEASE, 0.0, 0.0));
    EXPECT_EQ(recorder->stages.size(), 2u);
}

TEST(BaseDragger, ReportsItsNamesAndClonesAsABaseDragger)
{
    osg::ref_ptr<osgDragger::BaseDragger> dragger = new osgDragger::BaseDragger;
    EXPECT_STREQ(dragger->className(), "BaseDragger");
    EXPECT_STREQ(dragger->libraryName(), "osgDragger");
    osg::ref_ptr<osg::Object> clone = dragger->cloneType();
    EXPECT_NE(dynamic_cast<osgDragger::BaseDragger*>(clone.get()), nullptr);
}

} // namespace
