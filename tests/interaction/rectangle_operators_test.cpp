// The rectangle operator's rubber band and corners, and the zoom box built on it.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osgGA/KeySwitchMatrixManipulator>

#include "OperatorTestSupport.h"
#include "SceneLookup.h"
#include "interaction/OpCameraZoomBox.h"
#include "interaction/OpConstructRectangle.h"
#include "view/KWTrackballManipulator.h"

namespace
{

using osgGA::GUIEventAdapter;

class ConstructRectangle : public ::testing::Test
{
protected:
    void SetUp() override { op = new Grafel::OpConstructRectangle(scene.viewer.get()); }

    bool Handle(const osg::ref_ptr<GUIEventAdapter>& event) { return op->handle(*event, *scene.viewer); }
    unsigned Rectangles() const
    {
        unsigned count = 0;
        for (unsigned i = 0; i < op->GetLayerGroup()->getNumChildren(); ++i)
            count += op->GetLayerGroup()->getChild(i)->getName() == "Rectangle";
        return count;
    }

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

    osg::ref_ptr<osg::Group> windowSpace = group->getParent(0);
    op = nullptr;
    EXPECT_EQ(windowSpace->getNumChildren(), 0u);
}

TEST_F(ConstructRectangle, DragShowsOneBandInNormalisedCoordinatesAndReleaseKeepsPixels)
{
    EXPECT_FALSE(Handle(scene.LeftPress(100, 100)));
    EXPECT_TRUE(op->IsDragging());
    EXPECT_FALSE(Handle(scene.LeftDrag(200, 150)));
    EXPECT_FALSE(Handle(scene.LeftDrag(300, 225)));
    EXPECT_EQ(Rectangles(), 1u) << "each drag replaces the band";

    // 400 x 300 window: x 100 is -0.5, y 225 is 0.5.
    EXPECT_NEAR(op->GetFirstCorner().x(), -0.5f, 1e-6f);
    EXPECT_NEAR(op->GetSecondCorner().x(), 0.5f, 1e-6f);
    EXPECT_NEAR(op->GetSecondCorner().y(), 0.5f, 1e-6f);
    osg::Geode* band = op->GetLayerGroup()->getChild(0)->asGeode();
    auto* vertices = dynamic_cast<osg::Vec3Array*>(band->getDrawable(0)->asGeometry()->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    for (const osg::Vec3& corner : *vertices)
    {
        EXPECT_LE(std::fabs(corner.x()), 1.0f);
        EXPECT_LE(std::fabs(corner.y()), 1.0f);
    }

    EXPECT_FALSE(Handle(scene.LeftRelease(300, 225)));
    EXPECT_EQ(Rectangles(), 0u);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->IsDragging());
    EXPECT_EQ(op->GetFirstCorner(), osg::Vec3f(100, 100, 0));
    EXPECT_EQ(op->GetSecondCorner(), osg::Vec3f(300, 225, 0));
}

TEST_F(ConstructRectangle, ReleaseAtThePressPixelKeepsDragging)
{
    Handle(scene.LeftPress(100, 100));
    Handle(scene.LeftRelease(100, 100));
    EXPECT_TRUE(op->IsDragging());
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Rectangles(), 0u);

    // A drag that comes back to the press pixel before the release counts the same.
    Handle(scene.LeftDrag(150, 150));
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
    EXPECT_FALSE(Handle(scene.Event(GUIEventAdapter::PUSH, 10, 10, right, right)));
    EXPECT_FALSE(op->IsDragging());

    Handle(scene.LeftPress(10, 10));
    for (int mask : {right, middle, left | right})
        EXPECT_FALSE(Handle(scene.Event(GUIEventAdapter::DRAG, 50, 50, 0, mask)));
    EXPECT_EQ(Rectangles(), 0u);
    EXPECT_EQ(op->GetEndPoint(), osg::Vec3f(10, 10, 0));
}

TEST_F(ConstructRectangle, DragWithoutPressAndHandledEventsDoNothing)
{
    Handle(scene.LeftDrag(50, 50));
    EXPECT_EQ(Rectangles(), 0u);
    osg::ref_ptr<GUIEventAdapter> press = scene.LeftPress(10, 10);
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
        scene.viewer->getCamera()->setProjectionMatrixAsOrtho(-400, 400, -300, 300, -100, 100);
        op = new Grafel::OpCameraZoomBox(scene.viewer.get());
        trackball = new CKWTrackballManipulator;
        manipulators = new osgGA::KeySwitchMatrixManipulator;
        manipulators->addMatrixManipulator('1', "Trackball", trackball.get());
    }
    void DragBox(float x0, float y0, float x1, float y1)
    {
        op->handle(*scene.LeftPress(x0, y0), *scene.viewer);
        op->handle(*scene.LeftDrag(x1, y1), *scene.viewer);
        op->handle(*scene.LeftRelease(x1, y1), *scene.viewer);
    }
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
    DragBox(100, 100, 300, 150);

    EXPECT_NEAR(OrthoWidth(), 800 * 0.25, 1e-6);
    // The box centre (200, 125) lies at world (-200, -175) in this camera.
    EXPECT_NEAR(trackball->getCenter().x(), -200.0, 1e-3);
    EXPECT_NEAR(trackball->getCenter().y(), -175.0, 1e-3);
    EXPECT_STREQ(op->GetName(), "OpCameraZoomBox");
}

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
    DragBox(100, 100, 100, 100);
    EXPECT_NEAR(OrthoWidth(), 800.0, 1e-6);
    EXPECT_TRUE(op->IsDragging());
}

TEST_F(CameraZoomBox, FocusWithNothingInTheBoxLeavesTheHomePosition)
{
    op->SetManipulatorSwitch(manipulators.get());
    manipulators->setHomePosition(osg::Vec3d(0, -5, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    DragBox(100, 100, 300, 150);
    op->FocusOnBoxSelection();
    osg::Vec3d eye, centre, up;
    manipulators->getHomePosition(eye, centre, up);
    EXPECT_EQ(eye, osg::Vec3d(0, -5, 0));
}

} // namespace
