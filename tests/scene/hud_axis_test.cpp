// The axis overlay: its projection follows the main camera's aspect ratio at every traversal, its
// view matrix the main camera's rotation while culling.

#include <gtest/gtest.h>

#include <osg/NodeVisitor>
#include <osgUtil/CullVisitor>

#include "scene/HUDAxis.h"

namespace
{

struct Extents
{
    double left, right, bottom, top, zNear, zFar;
};

// Reads the six orthographic planes back out of the camera's matrix. A projection that is not
// orthographic fails the expectation here but does not stop the calling test.
Extents OrthoOf(const osg::Camera& camera)
{
    Extents e{};
    EXPECT_TRUE(camera.getProjectionMatrixAsOrtho(e.left, e.right, e.bottom, e.top, e.zNear, e.zFar));
    return e;
}

class HUDAxisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = new osg::Camera;
        main->setViewMatrix(osg::Matrixd::rotate(0.5, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(4, 5, -60));
        axes = new HUDAxis;
        axes->setMainCamera(main.get());
    }

    osg::ref_ptr<osg::Camera> main;
    osg::ref_ptr<HUDAxis> axes;
};

TEST_F(HUDAxisTest, CullingFitsThePerspectiveAspectAndTakesTheMainRotation)
{
    main->setProjectionMatrixAsPerspective(30.0, 1.5, 1.0, 100.0);
    osg::ref_ptr<osgUtil::CullVisitor> cull = new osgUtil::CullVisitor;
    axes->traverse(*cull);

    const Extents e = OrthoOf(*axes);
    // The half height of 7 is fixed and the width follows the aspect ratio: 7 * 1.5 = 10.5.
    EXPECT_NEAR(e.left, -10.5, 1e-9);
    EXPECT_NEAR(e.right, 10.5, 1e-9);
    EXPECT_NEAR(e.bottom, -7.0, 1e-9);
    EXPECT_NEAR(e.top, 7.0, 1e-9);
    EXPECT_NEAR(e.zNear, 2.0, 1e-9);
    EXPECT_NEAR(e.zFar, -2.0, 1e-9);
    const osg::Vec3d translation = axes->getViewMatrix().getTrans();
    // The offset is the overlay's own. The main camera's translation of (4, 5, -60) must not reach
    // it, only the rotation.
    EXPECT_NEAR(translation.x(), -9.0, 1e-9);
    EXPECT_NEAR(translation.y(), -5.5, 1e-9);
    EXPECT_NEAR(translation.z(), -8.5, 1e-9);
    EXPECT_TRUE(axes->getViewMatrix().getRotate().asVec4() == main->getViewMatrix().getRotate().asVec4());
}

TEST_F(HUDAxisTest, AspectRatioOfEachKindOfMainCamera)
{
    EXPECT_NEAR(axes->getAspectRatio(), 1.0, 1e-9) << "the default projection";
    main->setProjectionMatrixAsOrtho(-4, 4, -2, 2, -10, 10);
    EXPECT_NEAR(axes->getAspectRatio(), 2.0, 1e-12);
    // This matrix is neither orthographic nor a perspective, so no ratio can be read from it and
    // the fallback of 1.619 applies. An overlay without a main camera gives the same value.
    main->setProjectionMatrix(osg::Matrixd(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_NEAR(axes->getAspectRatio(), 1.619, 1e-12);
    osg::ref_ptr<HUDAxis> alone = new HUDAxis;
    EXPECT_NEAR(alone->getAspectRatio(), 1.619, 1e-12);
}

TEST_F(HUDAxisTest, OrthographicMainCameraWidensTheOverlay)
{
    main->setProjectionMatrixAsOrtho(-4, 4, -2, 2, -10, 10);
    osg::NodeVisitor update(osg::NodeVisitor::UPDATE_VISITOR, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    axes->traverse(update);
    const Extents e = OrthoOf(*axes);
    // The main view is 8 wide and 4 high, a ratio of 2, so the half width is 7 * 2 = 14. An update
    // visitor is enough to refit the projection.
    EXPECT_NEAR(e.left, -14.0, 1e-9);
    EXPECT_NEAR(e.right, 14.0, 1e-9);
}

TEST_F(HUDAxisTest, OtherTraversalsLeaveTheViewMatrix)
{
    const osg::Matrixd before = axes->getViewMatrix();
    for (auto type : {osg::NodeVisitor::UPDATE_VISITOR, osg::NodeVisitor::EVENT_VISITOR})
    {
        osg::NodeVisitor visitor(type, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
        axes->traverse(visitor);
        EXPECT_EQ(axes->getViewMatrix(), before);
    }
}

TEST_F(HUDAxisTest, WhenTheMainCameraIsGoneTheViewMatrixStays)
{
    osg::ref_ptr<osgUtil::CullVisitor> cull = new osgUtil::CullVisitor;
    // The first cull passes on the main camera's rotation, which gives the second one something to
    // lose.
    axes->traverse(*cull);
    const osg::Matrixd last = axes->getViewMatrix();
    main = nullptr;
    axes->traverse(*cull);
    EXPECT_EQ(axes->getViewMatrix(), last);
    // The fallback ratio shows that the overlay did not keep the camera alive. With the default
    // projection still readable the ratio would be 1 and the right edge 7.
    EXPECT_NEAR(OrthoOf(*axes).right, 7.0 * 1.619, 1e-9);
}

TEST_F(HUDAxisTest, NamesAndClonesFollowTheSceneGraphLibrary)
{
    EXPECT_STREQ(axes->className(), "HUDAxis");
    EXPECT_STREQ(axes->libraryName(), "osg");
    osg::ref_ptr<HUDAxis> copy = static_cast<HUDAxis*>(axes->clone(osg::CopyOp::SHALLOW_COPY));
    // The clone refers to the same main camera object, not to a copy of it.
    EXPECT_EQ(copy->getMainCamera(), main.get());
}

} // namespace
