/*
 * Pins down what a KWV3D_Viewer derives from its master camera and when it asks for a new frame.
 * The tests put matrices, a viewport or a pending request on the viewer or its camera, call one of
 * the viewer's queries, and compare the answer with hand-worked values or with OpenSceneGraph's
 * own matrix products. No frame is drawn, and viewers are built anew for a test or a table row, so
 * no state passes from one check to the next. A recurring rule is that a missing viewport or an
 * unrecognised projection leaves outputs untouched or drops a factor.
 */
#include <gtest/gtest.h>

#include <osg/NodeCallback>

#include "view/ViewerTestSupport.h"
#include "support/CaseNames.h"

using Grafel::KWV3D_Viewer;
using GrafelTest::TestViewer;

namespace
{

// The tolerance is absolute and applies to each element, so large entries are held as tightly as
// small ones. Failures are non-fatal, and a mismatch reports its row and column.
void ExpectMatrixNear(const osg::Matrixd& actual, const osg::Matrixd& expected, double tolerance = 1e-9)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance) << "at " << row << "," << column;
}

// A matrix that is neither a frustum nor orthographic: its last column is not (0, 0, -1, 0) or
// (0, 0, 0, 1).
osg::Matrixd NeitherFormMatrix()
{
    osg::Matrixd m;
    // The matrix starts as the identity, whose last column (0, 0, 0, 1) would pass as
    // orthographic; this one element turns it into (0.25, 0, 0, 1).
    m(0, 3) = 0.25;
    return m;
}

struct ProjectionCase
{
    const char* name;
    osg::Matrixd projection;
    // For the orthographic case this is width over height, 8 / 4 = 2; for the matrix of neither
    // form it is the viewer's fallback, 1.5.
    float aspect;
    bool hasNearFar;
    double zNear;
    double zFar;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProjectionCase; without it a failure prints the raw bytes of the parameter.
void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class ProjectionDecoding : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(ProjectionDecoding, AspectRatioAndNearFarFollowTheProjectionForm)
{
    const ProjectionCase& c = GetParam();
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setProjectionMatrix(c.projection);

    EXPECT_FLOAT_EQ(viewer->getProjectionAspectRatio(), c.aspect);

    // These start values equal the expected values of the "neither" case, so the two comparisons
    // below check decoded planes and untouched outputs alike. No real case uses negative planes,
    // so an output that was not written cannot pass there.
    double zNear = -123.0, zFar = -456.0;
    EXPECT_EQ(viewer->getNearAndFarPlaneDistance(zNear, zFar), c.hasNearFar);
    EXPECT_NEAR(zNear, c.zNear, 1e-9);
    EXPECT_NEAR(zFar, c.zFar, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, ProjectionDecoding,
    ::testing::Values(ProjectionCase{"ortho", osg::Matrixd::ortho(-4, 4, -2, 2, 0.5, 20), 2.0f, true, 0.5, 20},
                      ProjectionCase{"perspective", osg::Matrixd::perspective(45, 1.6, 2, 50), 1.6f, true, 2, 50},
                      // Outputs keep the sentinels they had.
                      ProjectionCase{"neither", NeitherFormMatrix(), 1.5f, false, -123.0, -456.0}),
    GrafelTest::NameField());

TEST(ViewerProjectionGetters, DecodersFailForAMatrixOfNeitherForm)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setProjectionMatrix(NeitherFormMatrix());
    double a, b, c, d, e, f;
    EXPECT_FALSE(viewer->getProjectionMatrixAsOrtho(a, b, c, d, e, f));
    EXPECT_FALSE(viewer->getProjectionMatrixAsFrustum(a, b, c, d, e, f));
    EXPECT_FALSE(viewer->getProjectionMatrixAsPerspective(a, b, c, d));
}

TEST(ViewerProjectionGetters, OrthoDecodesItsSixValues)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setProjectionMatrixAsOrtho(-4, 4, -2, 2, 1, 9);
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(viewer->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(left, -4, 1e-9);
    EXPECT_NEAR(right, 4, 1e-9);
    EXPECT_NEAR(bottom, -2, 1e-9);
    EXPECT_NEAR(top, 2, 1e-9);
    EXPECT_NEAR(zNear, 1, 1e-9);
    EXPECT_NEAR(zFar, 9, 1e-9);
    // The frustum decoder must refuse the same matrix. It comes last because it is handed the
    // variables checked above.
    EXPECT_FALSE(viewer->getProjectionMatrixAsFrustum(left, right, bottom, top, zNear, zFar));
}

TEST(ViewerCameraGetters, ReferToTheMasterCamera)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    // Assigning through the getter works only because it returns a reference to the camera's own
    // matrix. With a returned copy the assignment would be lost and the comparisons below would
    // fail.
    viewer->getViewMatrix() = osg::Matrixd::translate(1, 2, 3);
    viewer->getProjectionMatrix() = osg::Matrixd::ortho(-1, 1, -1, 1, 1, 2);
    EXPECT_EQ(viewer->getCamera()->getViewMatrix(), osg::Matrixd::translate(1, 2, 3));
    EXPECT_EQ(viewer->getCamera()->getProjectionMatrix(), osg::Matrixd::ortho(-1, 1, -1, 1, 1, 2));

    viewer->getCamera()->setViewport(nullptr);
    EXPECT_EQ(viewer->getViewport(), nullptr);
    viewer->getCamera()->setViewport(0, 0, 10, 10);
    // Compares pointers, not rectangles: the viewer must hand out the camera's viewport object
    // itself.
    EXPECT_EQ(viewer->getViewport(), viewer->getCamera()->getViewport());
}

TEST(ViewerClass, KeepsTheBaseViewerNamesAndCopies)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    // The subclass reports the names of its osgViewer base, so code that compares these strings
    // cannot tell the two apart.
    EXPECT_STREQ(viewer->className(), "Viewer");
    EXPECT_STREQ(viewer->libraryName(), "osgViewer");
    osg::ref_ptr<KWV3D_Viewer> copy = new KWV3D_Viewer(*viewer);
    EXPECT_NE(copy->getCamera(), nullptr);
}

// ---- Composite matrices ----------------------------------------------------------------------

class CompositeMatrices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = new KWV3D_Viewer;
        // The fixture keeps its own copies of both matrices, so the tests can build expected
        // products without asking the viewer for its inputs.
        view = osg::Matrixd::lookAt(osg::Vec3d(1, -10, 2), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
        projection = osg::Matrixd::perspective(30, 1.25, 1, 100);
        viewer->getCamera()->setViewMatrix(view);
        viewer->getCamera()->setProjectionMatrix(projection);
    }

    osg::ref_ptr<KWV3D_Viewer> viewer;
    osg::Matrixd view;
    osg::Matrixd projection;
};

TEST_F(CompositeMatrices, IncludeTheWindowFactorWithAViewport)
{
    osg::ref_ptr<osg::Viewport> viewport = new osg::Viewport(5, 7, 640, 512);
    viewer->getCamera()->setViewport(viewport.get());
    const osg::Matrixd window = viewport->computeWindowMatrix();

    // OpenSceneGraph multiplies row vectors from the left, so the factor applied first stands
    // first: world to eye, eye to projection, projection to window pixels. Reversing the order
    // gives a different matrix.
    ExpectMatrixNear(viewer->computeMVPW(), view * projection * window);
    ExpectMatrixNear(viewer->computePW(), projection * window);
    // Multiplying back to the identity checks the inverse against the forward matrix the viewer
    // itself returns, so the two must agree on whether the window factor is included.
    ExpectMatrixNear(viewer->computeMVPWInverse() * viewer->computeMVPW(), osg::Matrixd::identity(), 1e-9);
}

TEST_F(CompositeMatrices, LeaveOutTheWindowFactorWithoutAViewport)
{
    // With no viewport there is no window matrix to multiply by, so results stay in projection
    // coordinates, where the visible range is -1 to 1, and are not pixels.
    viewer->getCamera()->setViewport(nullptr);
    ExpectMatrixNear(viewer->computeMVPW(), view * projection);
    ExpectMatrixNear(viewer->computePW(), projection);
    ExpectMatrixNear(viewer->computeMVPWInverse(), osg::Matrixd::inverse(view * projection), 1e-9);
}

// ---- Viewport rectangle ----------------------------------------------------------------------

TEST(ViewerViewRect, TruncatesTheViewportToWholePixels)
{
    struct Case
    {
        double x, y, width, height;
        // Position and size are both cut by dropping the fraction: 640.9 becomes 640 and -2.6
        // becomes -2. Rounding down would give -3 for the latter, and -1 instead of 0 for -0.4.
        int ex, ey, ewidth, eheight;
    } cases[] = {
        {0, 0, 640.9, 480.2, 0, 0, 640, 480},
        {10.7, 3.2, 100.99, 50.5, 10, 3, 100, 50},
        {-2.6, -0.4, 1, 1, -2, 0, 1, 1}, // toward zero, not down
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
        viewer->getCamera()->setViewport(new osg::Viewport(c.x, c.y, c.width, c.height));
        Grafel::ViewRect rect;
        viewer->GetViewRect(rect);
        EXPECT_EQ(rect.x, c.ex);
        EXPECT_EQ(rect.y, c.ey);
        EXPECT_EQ(rect.width, c.ewidth);
        EXPECT_EQ(rect.height, c.eheight);
    }
}

TEST(ViewerViewRect, LeavesTheRecordAsItWasWithoutAViewport)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setViewport(nullptr);
    Grafel::ViewRect rect;
    // Four different values make a swapped or partly overwritten field visible.
    rect.x = 1;
    rect.y = 2;
    rect.width = 3;
    rect.height = 4;
    viewer->GetViewRect(rect);
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.y, 2);
    EXPECT_EQ(rect.width, 3);
    EXPECT_EQ(rect.height, 4);
}

// ---- Frame test --------------------------------------------------------------------------------

struct FrameCase
{
    const char* name;
    bool redraw;
    bool continuous;
    bool updateCallback;
    bool expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameCheck : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(FrameCheck, AnswersTrueForAnyPendingReason)
{
    const FrameCase& c = GetParam();
    osg::ref_ptr<TestViewer> viewer = new TestViewer;
    // A new osgViewer viewer starts with a redraw pending, which would make every case answer
    // true. Clearing has to come before the case's own flags are applied, so that only they can
    // decide the result.
    viewer->ClearRequests();
    if (c.redraw) viewer->requestRedraw();
    if (c.continuous) viewer->requestContinuousUpdate(true);
    if (c.updateCallback) viewer->getCamera()->setUpdateCallback(new osg::NodeCallback);

    EXPECT_EQ(viewer->checkNeedToDoFrame(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Viewer, FrameCheck,
                         ::testing::Values(FrameCase{"nothing_pending", false, false, false, false},
                                           FrameCase{"redraw_requested", true, false, false, true},
                                           FrameCase{"continuous_update", false, true, false, true},
                                           FrameCase{"camera_update_callback", false, false, true, true}),
                         GrafelTest::NameField());

TEST(ViewerFrameCheck, IgnoresSceneNodesThatNeedAnUpdateTraversal)
{
    osg::ref_ptr<TestViewer> viewer = new TestViewer;
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Group> animated = new osg::Group;
    animated->setUpdateCallback(new osg::NodeCallback);
    root->addChild(animated.get());
    viewer->setSceneData(root.get());
    // Cleared after the scene is attached, so a request raised while attaching it cannot stand in
    // for the callback.
    viewer->ClearRequests();
    // Adding the child passes its need for an update up to the root. Without this check the false
    // below could simply mean that the scene had nothing to update.
    ASSERT_GT(root->getNumChildrenRequiringUpdateTraversal(), 0u);

    // A callback deeper in the scene does not by itself bring a frame; code that relies on one
    // also needs a redraw request or continuous updates.
    EXPECT_FALSE(viewer->checkNeedToDoFrame());
}

// ---- Directions and conversions ----------------------------------------------------------------

TEST(ViewerCameraNormal, IsTheUnitDirectionFromEyeToCentre)
{
    struct Case
    {
        osg::Vec3d eye, centre, up;
        osg::Vec3f expected;
    } cases[] = {
        {{0, -10, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 5}, {0, 0, -3}, {0, 1, 0}, {0, 0, -1}},
        {{3, 3, 0}, {0, 0, 0}, {0, 0, 1}, {-0.70710678f, -0.70710678f, 0}},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
        viewer->getCamera()->setViewMatrixAsLookAt(c.eye, c.centre, c.up);
        const osg::Vec3f normal = viewer->GetCameraNormal();
        EXPECT_NEAR(normal.x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(normal.y(), c.expected.y(), 1e-6);
        EXPECT_NEAR(normal.z(), c.expected.z(), 1e-6);
    }
}

TEST(ViewerLookAt, PlacesTheCentreTheLookDistanceInFront)
{
    osg::ref_ptr<KWV3D_Viewer> viewer = new KWV3D_Viewer;
    viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3d(0, -10, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    osg::Vec3f eye, centre, up;
    // A view matrix does not store how far away the centre was, so the caller supplies the
    // distance: 4 along +y from (0, -10, 0) gives (0, -6, 0), not the origin used to set the view.
    viewer->getViewMatrixAsLookAt(eye, centre, up, 4.0f);
    EXPECT_NEAR((eye - osg::Vec3f(0, -10, 0)).length(), 0.0f, 1e-5);
    EXPECT_NEAR((centre - osg::Vec3f(0, -6, 0)).length(), 0.0f, 1e-5);
    EXPECT_NEAR((up - osg::Vec3f(0, 0, 1)).length(), 0.0f, 1e-5);
}

TEST(ViewerPointConversions, NarrowAndWidenEachComponent)
{
    // 1e-50 lies below the smallest positive float, so narrowing turns it into zero; 2.5 and -3
    // are exact in both types and can be compared with equality.
    const osg::Vec3f v = KWV3D_Viewer::Point3DToVec3(Point3D(1e-50, 2.5, -3));
    EXPECT_EQ(v, osg::Vec3f(0.0f, 2.5f, -3.0f));

    const Point3D p = KWV3D_Viewer::Vec3ToPoint3D(v);
    EXPECT_EQ(p.x(), 0.0);
    EXPECT_EQ(p.y(), 2.5);
    EXPECT_EQ(p.z(), -3.0);

    const Point3D tenth = KWV3D_Viewer::Vec3ToPoint3D(osg::Vec3f(0.1f, 0, 0));
    EXPECT_EQ(tenth.x(), static_cast<double>(0.1f)); // widened, not re-rounded to 0.1
}

} // namespace
