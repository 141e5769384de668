/*
 * Checks the viewer's conversions between window pixels, projection, eye and world space, and then
 * how it rescales a projection. The orthographic fixture maps one pixel to one world unit, so
 * expected points can be worked out by hand; the perspective fixture checks consistency between
 * calls instead. Two vertical conventions meet here: some calls count y from the top and flip it
 * against the window height, others count it from the bottom. Viewers without a window or viewport
 * pin down what those conversions do when the size is not known.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/ViewerTestSupport.h"
#include "support/CaseNames.h"

using Grafel::KWV3D_Viewer;
using GrafelTest::TestViewer;

namespace
{

// The default tolerance is a thousandth of a world unit, which in the orthographic fixture is also
// a thousandth of a pixel.
void ExpectVecNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// A 800 × 600 window whose orthographic projection maps one pixel to one world unit; the near
// plane (near 1) lies at world z −1 under the identity view.
class OrthoWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new TestViewer;
        viewer->getCamera()->setViewMatrix(osg::Matrixd::identity());
        viewer->getCamera()->setProjectionMatrixAsOrtho(-400, 400, -300, 300, 1, 10);
        GrafelTest::AttachWindow(*viewer, 800, 600);
    }

    osg::ref_ptr<TestViewer> viewer;
};

// One pixel with the world points it gives under both vertical conventions. In the 800 by 600
// window, (10, 20) has x = 10 - 400 = -390; y is 600 - 20 - 300 = 280 counted from the top and 20
// - 300 = -280 counted from the bottom.
struct PixelCase
{
    int x, y;
    osg::Vec3f hostWorld;   // Convert: y counted from the top
    osg::Vec3f windowWorld; // projectWindowXYIntoObject: y counted from the bottom
};

TEST_F(OrthoWindow, PixelsGoToTheNearPlaneWithAndWithoutTheFlip)
{
    // The flip subtracts y from this height, so a wrong value would upset all the host results
    // below; the test stops here instead.
    ASSERT_EQ(viewer->TraitsHeight(), 600);
    const PixelCase cases[] = {
        {0, 0, {-400, 300, -1}, {-400, -300, -1}},
        {400, 300, {0, 0, -1}, {0, 0, -1}},
        {800, 600, {400, -300, -1}, {400, 300, -1}},
        {10, 20, {-390, 280, -1}, {-390, -280, -1}},
    };
    for (const PixelCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        osg::Vec3f world;
        viewer->Convert(c.x, c.y, world);
        ExpectVecNear(world, c.hostWorld);
        viewer->projectWindowXYIntoObject(c.x, c.y, world);
        ExpectVecNear(world, c.windowWorld);
    }
}

// The order matters for fractions: 20.9 is cut to 20 and then flipped to 580, whereas flipping
// first would give 579.1 and so 579. Outside the window, -2.5 is cut to -2 and flipped to 602.
TEST_F(OrthoWindow, WorldToHostPixelTruncatesBeforeTheFlip)
{
    struct Case
    {
        osg::Vec3f window; // where the world point lands in window space
        int x, y;
    } cases[] = {
        {{10.7f, 20.9f, 0}, 10, 600 - 20},
        {{799.99f, 0.4f, 0}, 799, 600},
        {{-5.5f, -2.5f, 0}, -5, 602}, // outside the window: toward zero, not down
    };
    for (const Case& c : cases)
    {
        // Undoes the fixture's one-to-one mapping: window (10.7, 20.9) is world (-389.3, -279.1)
        // on the near plane.
        const osg::Vec3f world(c.window.x() - 400.0f, c.window.y() - 300.0f, -1.0f);
        // No case expects -1, so an output that was not written fails.
        int x = -1, y = -1;
        viewer->projecObjectIntoWindowXY(world, x, y);
        EXPECT_EQ(x, c.x) << c.window.x();
        EXPECT_EQ(y, c.y) << c.window.y();
    }
}

TEST_F(OrthoWindow, ConvertAndProjectBackAreInverse)
{
    // With one world unit per pixel the round trip has to return the very same pixel; the
    // perspective counterpart below allows one pixel of difference.
    const int pixels[][2] = {{0, 0}, {1, 599}, {400, 300}, {799, 1}, {123, 456}};
    for (const auto& pixel : pixels)
    {
        osg::Vec3f world;
        viewer->Convert(pixel[0], pixel[1], world);
        int x = -1, y = -1;
        viewer->projecObjectIntoWindowXY(world, x, y);
        EXPECT_EQ(x, pixel[0]);
        EXPECT_EQ(y, pixel[1]);
    }
}

TEST_F(OrthoWindow, WindowOnlyConversionsIgnoreViewAndProjectionWhereTheyShould)
{
    // The shift of 100 would show in any result that wrongly used the view matrix; only the last
    // conversion here should react to it.
    viewer->getCamera()->setViewMatrix(osg::Matrixd::translate(100, 0, 0));

    osg::Vec3f p;
    viewer->projectWindowXYIntoProjection(0, 0, p);
    ExpectVecNear(p, osg::Vec3f(-1, -1, -1), 1e-6f);
    viewer->projectWindowXYIntoProjection(400, 300, p);
    ExpectVecNear(p, osg::Vec3f(0, 0, -1), 1e-6f);

    // Eye space: the view matrix plays no part.
    viewer->projectWindowXYIntoViewPoint(0, 0, p);
    ExpectVecNear(p, osg::Vec3f(-400, -300, -1));

    // Eye to world undoes the view's translation.
    osg::Vec3f world;
    // The view adds 100 to x, so going back from eye to world subtracts it, and eye x 0 becomes
    // -100.
    viewer->ProjectViewpointIntoObject(osg::Vec3f(0, 0, -1), world);
    ExpectVecNear(world, osg::Vec3f(-100, 0, -1));
}

TEST_F(OrthoWindow, WindowPointWithDepthReachesNearAndFarPlanes)
{
    osg::Vec3f world;
    // Window depth 0 is the near plane and 1 the far plane, which with near 1, far 10 and an
    // identity view are world z -1 and -10.
    viewer->projectWindowIntoObject(osg::Vec3f(400, 300, 0), world);
    ExpectVecNear(world, osg::Vec3f(0, 0, -1));
    viewer->projectWindowIntoObject(osg::Vec3f(400, 300, 1), world);
    ExpectVecNear(world, osg::Vec3f(0, 0, -10));
}

// ---- Perspective window ------------------------------------------------------------------------

class PerspectiveWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new TestViewer;
        // The eye is off all three axes, so a dropped or swapped component of the view cannot
        // cancel out.
        viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3d(3, -20, 4), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
        viewer->getCamera()->setProjectionMatrixAsPerspective(30, 640.0 / 480.0, 1, 100);
        GrafelTest::AttachWindow(*viewer, 640, 480);
    }

    osg::ref_ptr<TestViewer> viewer;
};

TEST_F(PerspectiveWindow, FlippedRayEqualsTheRayOfTheFlippedPixel)
{
    const int pixels[][2] = {{0, 0}, {320, 240}, {17, 401}, {639, 479}};
    for (const auto& pixel : pixels)
    {
        osg::Vec3d nearFlipped, farFlipped, nearPlain, farPlain;
        EXPECT_TRUE(viewer->projectWindowXYIntoObject(pixel[0], pixel[1], nearFlipped, farFlipped, true));
        // Flipping by hand must match the built-in flip: row 401 from the top is 480 - 401 = 79
        // from the bottom. Both calls then work on the same numbers, which is why the points are
        // compared exactly.
        EXPECT_TRUE(viewer->projectWindowXYIntoObject(pixel[0], 480 - pixel[1], nearPlain, farPlain, false));
        EXPECT_EQ(nearFlipped, nearPlain);
        EXPECT_EQ(farFlipped, farPlain);
        // Both points lie on one ray from the eye.
        const osg::Vec3d eye(3, -20, 4);
        // The cross product of two vectors from the eye vanishes when they are parallel. Its
        // length grows with the vectors, so the tolerance is scaled by the distance to the far
        // point.
        EXPECT_NEAR(((farPlain - eye) ^ (nearPlain - eye)).length(), 0.0, 1e-6 * (farPlain - eye).length());
    }
}

TEST_F(PerspectiveWindow, ConvertAndProjectBackAgreeUpToTruncation)
{
    const int pixels[][2] = {{5, 5}, {320, 240}, {600, 17}, {100, 400}};
    for (const auto& pixel : pixels)
    {
        osg::Vec3f world;
        viewer->Convert(pixel[0], pixel[1], world);
        int x = -1, y = -1;
        viewer->projecObjectIntoWindowXY(world, x, y);
        // The world point is held in floats and the way back truncates, so a pixel that returns as
        // 319.9999 is reported as 319.
        EXPECT_LE(std::abs(x - pixel[0]), 1);
        EXPECT_LE(std::abs(y - pixel[1]), 1);
    }
}

// ---- Before set-up: no context, no viewport ----------------------------------------------------

TEST(ViewerWithoutWindow, FlipsAgainstAZeroHeight)
{
    osg::ref_ptr<TestViewer> viewer = new TestViewer;
    viewer->getCamera()->setViewMatrix(osg::Matrixd::identity());
    viewer->getCamera()->setProjectionMatrixAsOrtho(-400, 400, -300, 300, 1, 10);
    // The viewport has a height of 600, yet the flip does not use it: the height comes from the
    // graphics context, which is absent here.
    viewer->getCamera()->setViewport(new osg::Viewport(0, 0, 800, 600));
    ASSERT_EQ(viewer->getCamera()->getGraphicsContext(), nullptr);
    EXPECT_EQ(viewer->TraitsHeight(), 0);

    osg::Vec3f converted, unflipped;
    // With height 0 the flip is plain negation, so -20 counted from the top equals 20 counted from
    // the bottom.
    viewer->Convert(10, -20, converted);
    viewer->projectWindowXYIntoObject(10, 20, unflipped);
    ExpectVecNear(converted, unflipped);

    int x = 0, y = 0;
    viewer->projecObjectIntoWindowXY(osg::Vec3f(-390, -280, -1), x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
}

TEST(ViewerWithoutWindow, WindowOnlyConversionsPassPixelsThroughWithoutAViewport)
{
    osg::ref_ptr<TestViewer> viewer = new TestViewer;
    viewer->getCamera()->setViewport(nullptr);
    viewer->getCamera()->setProjectionMatrixAsOrtho(-2, 2, -1, 1, 1, 3);

    osg::Vec3f p;
    // Without a viewport there is no pixel range to map from, so the numbers are taken as
    // projection coordinates with depth 0.
    viewer->projectWindowXYIntoProjection(1, -1, p);
    ExpectVecNear(p, osg::Vec3f(1, -1, 0), 1e-6f);
    viewer->projectWindowXYIntoViewPoint(1, 1, p);
    ExpectVecNear(p, osg::Vec3f(2, 1, -2), 1e-6f); // projection z 0 is halfway between near and far
}

// ---- Projection scaling and pan ----------------------------------------------------------------

struct PerspectiveScaleCase
{
    // The factor acts on the tangent of the half angle, not on the angle. For 30 degrees and scale
    // 2, tan 15° = 0.268 doubles to 0.536, whose half angle of 28.19 degrees makes 56.37, not 60.
    float scale;
    double fovy;
};

void PrintTo(const PerspectiveScaleCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class PerspectiveScale : public ::testing::TestWithParam<PerspectiveScaleCase>
{
};

TEST_P(PerspectiveScale, WidensOrNarrowsTheFieldOfView)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setProjectionMatrixAsPerspective(30, 1.25, 2, 200);

    viewer->ScaleProjectWindow(GetParam().scale);

    double fovy, aspect, zNear, zFar;
    ASSERT_TRUE(viewer->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    EXPECT_NEAR(fovy, GetParam().fovy, 0.01);
    EXPECT_NEAR(aspect, 1.25, 1e-6);
    EXPECT_NEAR(zNear, 2, 1e-6);
    EXPECT_NEAR(zFar, 200, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Viewer, PerspectiveScale,
                         ::testing::Values(PerspectiveScaleCase{2.0f, 56.37}, PerspectiveScaleCase{0.5f, 15.26},
                                           PerspectiveScaleCase{1.0f, 30.0}),
                         [](const ::testing::TestParamInfo<PerspectiveScaleCase>& info) {
                             // The scale alone tells these cases apart, and GoogleTest requires
                             // unique names within a suite.
                             return "Scale" + GrafelTest::NumberName(info.param.scale);
                         });

struct OrthoScaleCase
{
    double left, right, bottom, top;
    float scale;
    // Only the width and height survive scaling, not the offset: 0 to 20 at scale 1 becomes -10 to
    // 10, so even a factor of 1 moves an off-centre projection.
    double eLeft, eRight, eBottom, eTop;
};

void PrintTo(const OrthoScaleCase& c, std::ostream* os)
{
    *os << "(" << c.left << ", " << c.right << ", " << c.bottom << ", " << c.top << ") scale " << c.scale;
}

class OrthoScale : public ::testing::TestWithParam<OrthoScaleCase>
{
};

TEST_P(OrthoScale, CentresTheScaledExtentOnTheViewAxis)
{
    const OrthoScaleCase& c = GetParam();
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setProjectionMatrixAsOrtho(c.left, c.right, c.bottom, c.top, -5, 7);

    viewer->ScaleProjectWindow(c.scale);

    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(viewer->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(left, c.eLeft, 1e-5);
    EXPECT_NEAR(right, c.eRight, 1e-5);
    EXPECT_NEAR(bottom, c.eBottom, 1e-5);
    EXPECT_NEAR(top, c.eTop, 1e-5);
    EXPECT_NEAR(zNear, -5, 1e-6);
    EXPECT_NEAR(zFar, 7, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Viewer, OrthoScale,
                         ::testing::Values(OrthoScaleCase{0, 20, 0, 10, 1.0f, -10, 10, -5, 5},
                                           OrthoScaleCase{-4, 4, -2, 2, 0.5f, -2, 2, -1, 1},
                                           OrthoScaleCase{-4, 4, -2, 2, 3.0f, -12, 12, -6, 6}),
                         [](const ::testing::TestParamInfo<OrthoScaleCase>& info) {
                             // Two cases share the width 8, so the scale has to be part of the
                             // name to keep it unique.
                             return "Width" + GrafelTest::NumberName(info.param.right - info.param.left) + "Scale" +
                                    GrafelTest::NumberName(info.param.scale);
                         });

TEST(ViewerScaleProjectWindow, LeavesAProjectionOfNeitherFormAlone)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    osg::Matrixd odd;
    // One changed element of the identity puts 0.25 in the last column, which fits neither the
    // orthographic nor the perspective form.
    odd(0, 3) = 0.25;
    viewer->getCamera()->setProjectionMatrix(odd);
    viewer->ScaleProjectWindow(2.0f);
    EXPECT_EQ(viewer->getProjectionMatrix(), odd);
}

TEST(ViewerPanCamera, ChangesNoMatrix)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3d(0, -10, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    viewer->getCamera()->setProjectionMatrixAsPerspective(30, 1.5, 1, 100);
    GrafelTest::AttachWindow(*viewer, 300, 200);
    // These must be copies. The getters refer to the camera's own matrices, so keeping references
    // would compare each matrix with itself.
    const osg::Matrixd view = viewer->getViewMatrix();
    const osg::Matrixd projection = viewer->getProjectionMatrix();

    for (const osg::Vec2f offset : {osg::Vec2f(0, 0), osg::Vec2f(15, -7), osg::Vec2f(-1e6f, 1e6f)})
    {
        viewer->panCamera(offset);
        EXPECT_EQ(viewer->getViewMatrix(), view);
        EXPECT_EQ(viewer->getProjectionMatrix(), projection);
    }
}

} // namespace
