/*
 * Checks the numeric helpers for points, cameras, planes and tolerances. Most tests run a small
 * table of inputs through one function; outputs are often preset to a marker value, so that a
 * result left untouched can be told from one that was written. The tests that turn window pixels
 * into world points first set the camera's matrices and attach a window of known size, since the
 * expected numbers follow from both together. Exact comparison is kept for results that involve no
 * rounding or must not change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <osg/Camera>

#include "view/ViewerTestSupport.h"
#include "view/toolkit/VectorFunctions.h"

namespace
{

using namespace Grafel;

// Compares component by component. The default tolerance suits single-precision results, and
// callers pass a tighter or looser one where needed.
void ExpectVecNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// ---- Conversions -----------------------------------------------------------------------------

TEST(PointConversions, NarrowToTheNearestFloat)
{
    const osg::Vec3f v = ToVec3(Point3D(0.1, 0.2, 0.3));
    EXPECT_EQ(v, osg::Vec3f(0.1f, 0.2f, 0.3f));

    // 1e40 is beyond the largest float, about 3.4e38, so x becomes infinity and is not clamped;
    // the other components are unaffected.
    const osg::Vec3f overflow = ToVec3(Point3D(1e40, 0, 0));
    EXPECT_TRUE(std::isinf(overflow.x()));
    EXPECT_EQ(overflow.y(), 0.0f);
}

// Widening adds no digits: 0.1f becomes the double with the float's value, which is not the double
// 0.1. That is why the expected values are cast from float literals, while -2.5 is exact in both
// types.
TEST(PointConversions, WidenEachComponentExactly)
{
    const Point3D p = ToPoint3D(osg::Vec3f(0.1f, -2.5f, 1e30f));
    EXPECT_EQ(p.x(), static_cast<double>(0.1f));
    EXPECT_EQ(p.y(), -2.5);
    EXPECT_EQ(p.z(), static_cast<double>(1e30f));
}

// ---- Projection kind ---------------------------------------------------------------------------

TEST(ProjectionKind, NullCameraIsNeitherAndWritesNothing)
{
    // The preset 7 shows that none of the six outputs is written for a null camera.
    double l = 7, r = 7, b = 7, t = 7, n = 7, f = 7;
    EXPECT_EQ(GetProjectionKind(nullptr, l, r, b, t, n, f), 0);
    for (double value : {l, r, b, t, n, f}) EXPECT_EQ(value, 7);
}

TEST(ProjectionKind, TellsFrustumFromOrthographicAndFillsTheSixValues)
{
    // Kind 1 is a frustum and kind 2 is orthographic. The bounds are asymmetric where possible, so
    // swapped or negated outputs would show.
    struct Case
    {
        osg::Matrixd projection;
        int kind;
        double l, r, b, t, n, f;
    } cases[] = {
        {osg::Matrixd::frustum(-1, 2, -0.5, 0.75, 1, 50), 1, -1, 2, -0.5, 0.75, 1, 50},
        {osg::Matrixd::ortho(-4, 4, -2, 3, -1, 9), 2, -4, 4, -2, 3, -1, 9},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::Camera> camera = new osg::Camera;
        camera->setProjectionMatrix(c.projection);
        // Left unset on purpose of the call filling them; the assertion below stops the test
        // before they are read if the kind is wrong.
        double l, r, b, t, n, f;
        ASSERT_EQ(GetProjectionKind(camera.get(), l, r, b, t, n, f), c.kind);
        EXPECT_NEAR(l, c.l, 1e-9);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
        EXPECT_NEAR(t, c.t, 1e-9);
        EXPECT_NEAR(n, c.n, 1e-9);
        // The far distance gets a looser tolerance because recovering it from a frustum matrix
        // divides by a small difference: for near 1 and far 50 the divisor is 1 - 51/49, about
        // -0.04, which magnifies rounding.
        EXPECT_NEAR(f, c.f, 1e-6);
    }
}

TEST(ProjectionKind, PerspectiveGivesItsNearPlaneExtents)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setProjectionMatrixAsPerspective(90, 2, 1, 10);
    double l, r, b, t, n, f;
    ASSERT_EQ(GetProjectionKind(camera.get(), l, r, b, t, n, f), 1);
    EXPECT_NEAR(t, 1.0, 1e-9); // tan(45°) at near 1
    EXPECT_NEAR(b, -1.0, 1e-9);
    // The half width is the half height times the aspect ratio, 1 × 2 = 2, and the left side
    // mirrors it.
    EXPECT_NEAR(r, 2.0, 1e-9);
    EXPECT_NEAR(l, -2.0, 1e-9);
}

TEST(ProjectionKind, MatrixOfNeitherFormIsZero)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    osg::Matrixd odd;
    // A default matrix is the identity, which would read as orthographic. Both projection forms
    // need a zero at this position, so this one entry rules out both.
    odd(1, 3) = 0.5;
    camera->setProjectionMatrix(odd);
    double l, r, b, t, n, f;
    EXPECT_EQ(GetProjectionKind(camera.get(), l, r, b, t, n, f), 0);
}

// ---- Frames ------------------------------------------------------------------------------------

class FrameConversion : public ::testing::Test
{
protected:
    // The 800 by 600 view volume matches the window, so one pixel is one unit and the window
    // centre is x = 0, y = 0 for the camera. The view matrix adds 100 to x, so a world x is the
    // camera's x minus 100.
    void SetUp() override
    {
        viewer = new GrafelTest::TestViewer;
        viewer->getCamera()->setViewMatrix(osg::Matrixd::translate(100, 0, 0));
        viewer->getCamera()->setProjectionMatrixAsOrtho(-400, 400, -300, 300, 1, 10);
        GrafelTest::AttachWindow(*viewer, 800, 600);
    }

    osg::ref_ptr<GrafelTest::TestViewer> viewer;
};

// Traces as follows: pixel (10, -3) lies at 10 - 400 = -390 and -3 - 300 = -303 from the window
// centre, on the near plane at z = -1. That is the "viewpoint" result, and taking off the view
// matrix's 100 gives the world x of -490.
TEST_F(FrameConversion, KnownPairsUseTheViewerWithWholePixels)
{
    struct Case
    {
        const char* from;
        const char* to;
        osg::Vec3f p;
        osg::Vec3f expected;
    } cases[] = {
        // Window (10, -3): the fraction dropped toward zero, z ignored.
        {"local window", "world", {10.9f, -3.7f, 5}, {-490, -303, -1}},
        {"local window", "viewpoint", {10.9f, -3.7f, 5}, {-390, -303, -1}},
        {"viewpoint", "world", {0, 0, -1}, {-100, 0, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        osg::Vec3f out(42, 42, 42);
        ConvertPointBetweenFrames(viewer.get(), c.from, c.p, c.to, out);
        ExpectVecNear(out, c.expected, 1e-3f);
    }
}

// Frame names must match exactly, and the reverse directions are not converted. Even "viewpoint"
// to "viewpoint" does not copy the point: the output keeps its earlier value.
TEST_F(FrameConversion, OtherPairsAndOtherViewersLeaveTheOutputAlone)
{
    struct Case
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"world", "local window"}, {"world", "viewpoint"}, {"Local window", "world"}, {"local window", "world "},
        {"viewpoint", "viewpoint"}, {nullptr, "world"},  {"local window", nullptr},
    };
    const osg::Vec3f untouched(42, 42, 42);
    for (const Case& c : cases)
    {
        osg::Vec3f out = untouched;
        ConvertPointBetweenFrames(viewer.get(), c.from, osg::Vec3f(1, 2, 3), c.to, out);
        // Streaming a null char pointer is undefined, so null names are replaced by a word in the
        // message.
        EXPECT_EQ(out, untouched) << (c.from ? c.from : "null") << " -> " << (c.to ? c.to : "null");
    }

    // A plain osg::View is not the viewer type the conversion needs, so it is treated like a null
    // view.
    osg::ref_ptr<osg::View> plainView = new osg::View;
    osg::Vec3f out = untouched;
    ConvertPointBetweenFrames(plainView.get(), "local window", osg::Vec3f(1, 2, 3), "world", out);
    EXPECT_EQ(out, untouched);
    ConvertPointBetweenFrames(nullptr, "local window", osg::Vec3f(1, 2, 3), "world", out);
    EXPECT_EQ(out, untouched);
}

// ---- Planes ------------------------------------------------------------------------------------

TEST(PlaneFunctions, LineMeetsPlane)
{
    // In the first row the line rises from z = 0 by 2 per step and meets z = 5 at step 2.5. In the
    // last row x must be 2 - 7 = -5, which lies behind the line's starting point, so the line
    // extends both ways.
    struct Case
    {
        osg::Vec3f normal, planePoint, direction, linePoint, expected;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 5}, {0, 0, 2}, {1, 1, 0}, {1, 1, 5}},
        {{0, 0, 1}, {0, 0, 5}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, // parallel
        {{0, 0, 10}, {0, 0, 5}, {0, 0, -1}, {1, 1, 0}, {1, 1, 5}}, // normal need not be unit
        {{1, 1, 0}, {2, 0, 0}, {1, 0, 0}, {0, 7, 3}, {-5, 7, 3}}, // plane x + y = 2
    };
    for (const Case& c : cases)
    {
        // The preset 9s show that a parallel line writes the zero vector and does not leave the
        // output alone. A caller cannot tell that result from a real hit at the origin.
        osg::Vec3f out(9, 9, 9);
        IntersectLineWithPlane(c.normal, c.planePoint, c.direction, c.linePoint, out);
        ExpectVecNear(out, c.expected);
    }
}

// Both the normal and the point are changed in place. The point is 6 above the plane z = 1 and
// moves down by 6; using the normal at its length of 2 without scaling would give a wrong
// distance.
TEST(PlaneFunctions, PointMovesAlongTheNormalAndTheNormalIsNormalised)
{
    osg::Vec3f normal(0, 0, 2);
    osg::Vec3f point(3, 4, 7);
    ProjectPointOntoPlane(normal, osg::Vec3f(0, 0, 1), point);
    ExpectVecNear(point, osg::Vec3f(3, 4, 1));
    ExpectVecNear(normal, osg::Vec3f(0, 0, 1), 1e-7f);
}

TEST(PlaneFunctions, WindowPointLandsOnTheCameraFacingPlane)
{
    osg::ref_ptr<GrafelTest::TestViewer> viewer = new GrafelTest::TestViewer;
    viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3d(0, -10, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    viewer->getCamera()->setProjectionMatrixAsPerspective(40, 4.0 / 3.0, 1, 100);
    GrafelTest::AttachWindow(*viewer, 640, 480);

    // The window centre looks straight at the plane point.
    osg::Vec3f point(320, 240, 0);
    // The point goes in as window coordinates and comes back as world coordinates. The camera
    // looks along +y from y = -10, so the centre ray passes through (0, 3, 0).
    ProjectWindowPointOntoPlane(viewer.get(), point, osg::Vec3f(0, 3, 0));
    ExpectVecNear(point, osg::Vec3f(0, 3, 0), 1e-3f);

    // Any other pixel still lands on the plane y = 3, which faces the camera.
    point.set(17, 400, 0);
    // Pixel 17 is left of the centre at 320, hence a negative x. Pixel 400 is above the centre at
    // 240, because window y counts upward here, hence a positive z.
    ProjectWindowPointOntoPlane(viewer.get(), point, osg::Vec3f(0, 3, 0));
    EXPECT_NEAR(point.y(), 3.0f, 1e-3f);
    EXPECT_LT(point.x(), 0.0f);
    EXPECT_GT(point.z(), 0.0f);
}

TEST(PlaneFunctions, WindowPointIsLeftAloneWithoutAKWViewer)
{
    osg::ref_ptr<osg::View> plainView = new osg::View;
    osg::Vec3f point(1, 2, 3);
    ProjectWindowPointOntoPlane(plainView.get(), point, osg::Vec3f(0, 0, 0));
    EXPECT_EQ(point, osg::Vec3f(1, 2, 3));
    ProjectWindowPointOntoPlane(nullptr, point, osg::Vec3f(0, 0, 0));
    EXPECT_EQ(point, osg::Vec3f(1, 2, 3));
}

// The first product is (0, 0, 6) before scaling. The second pair is parallel and its integer
// products cancel exactly, so the result is the zero vector and not a division by zero.
TEST(PlaneFunctions, CrossNormalizedIsUnitOrZero)
{
    ExpectVecNear(CrossNormalized(osg::Vec3f(2, 0, 0), osg::Vec3f(0, 3, 0)), osg::Vec3f(0, 0, 1), 1e-7f);
    EXPECT_EQ(CrossNormalized(osg::Vec3f(1, 2, 3), osg::Vec3f(2, 4, 6)), osg::Vec3f(0, 0, 0));
}

// ---- Tolerance compares ------------------------------------------------------------------------

struct ScalarCase
{
    // In the table below one of the three flags is true per row, and compare agrees with it: 1 for
    // greater, -1 for less, 0 for equal.
    float a, b, eps;
    bool greater, less, equal;
    int compare;
};

// The values 0.5, 1 and 1.5 are exact in binary, so the boundary rows test a true tie and not a
// rounding accident.
TEST(ToleranceCompares, ScalarsIncludeTheBoundaryInEquality)
{
    const ScalarCase cases[] = {
        {1.0f, 1.5f, 0.5f, false, false, true, 0}, // difference exactly eps: equal
        {2.0f, 1.0f, 0.5f, true, false, false, 1},
        {1.0f, 2.0f, 0.5f, false, true, false, -1},
        {1.0f, 1.2f, 0.5f, false, false, true, 0},
        {1.5f, 1.0f, 0.5f, false, false, true, 0},
        {0.0f, 0.0f, 0.0f, false, false, true, 0},
        {-3.0f, 3.0f, 1.0f, false, true, false, -1},
    };
    for (const ScalarCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " eps " << c.eps);
        EXPECT_EQ(IsGreater(c.a, c.b, c.eps), c.greater);
        EXPECT_EQ(IsLess(c.a, c.b, c.eps), c.less);
        EXPECT_EQ(IsEqual(c.a, c.b, c.eps), c.equal);
        EXPECT_EQ(CompareWithTolerance(c.a, c.b, c.eps), c.compare);
    }
}

// Unlike the scalar functions, the vector ones need a difference strictly below the tolerance. A
// vector is therefore not even equal to itself when the tolerance is zero.
TEST(ToleranceCompares, VectorsExcludeTheBoundaryFromEquality)
{
    struct Case
    {
        osg::Vec3f a, b;
        float eps;
        bool equal;
    } cases[] = {
        {{1, 0, 0}, {1.5f, 0, 0}, 0.5f, false}, // exactly eps: not equal
        {{1, 0, 0}, {1.25f, 0, 0}, 0.5f, true},
        {{0, 1, 0}, {0, 1, 0.75f}, 0.5f, false},
        {{0, 0, 0}, {0, 0, 0}, 0.0f, false}, // nothing is strictly below a zero tolerance
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsEqualVec3(c.a, c.b, c.eps), c.equal);
        // With w set to 0 on both sides, the four-component version must agree with the
        // three-component one.
        EXPECT_EQ(IsEqualVec4(osg::Vec4f(c.a, 0), osg::Vec4f(c.b, 0), c.eps), c.equal);
    }
    // Here w alone differs, by 0.5 and then by 0.25, which shows that the fourth component counts.
    EXPECT_FALSE(IsEqualVec4(osg::Vec4f(0, 0, 0, 1), osg::Vec4f(0, 0, 0, 1.5f), 0.5f));
    EXPECT_TRUE(IsEqualVec4(osg::Vec4f(0, 0, 0, 1), osg::Vec4f(0, 0, 0, 1.25f), 0.5f));
    // Comparisons with NaN are false, so a NaN component makes the vectors unequal whatever the
    // tolerance.
    EXPECT_FALSE(IsEqualVec3(osg::Vec3f(std::numeric_limits<float>::quiet_NaN(), 0, 0), osg::Vec3f(0, 0, 0), 1.0f));
}

TEST(ToleranceCompares, ZeroTestsUseAThousandth)
{
    const float eps = 0.001f;
    EXPECT_TRUE(IsZero(0.0f));
    EXPECT_TRUE(IsZero(eps)); // the scalar boundary is inside
    EXPECT_TRUE(IsZero(-eps));
    EXPECT_FALSE(IsZero(0.0011f));

    // Two components of 0.0005 give a length of about 0.0007, still below the limit of 0.001.
    EXPECT_TRUE(IsZeroVec3(osg::Vec3f(0.0005f, -0.0005f, 0)));
    EXPECT_FALSE(IsZeroVec3(osg::Vec3f(0, eps, 0))); // the vector boundary is outside
    EXPECT_TRUE(IsZeroVec4(osg::Vec4f(0, 0, 0, 0.0009f)));
    EXPECT_FALSE(IsZeroVec4(osg::Vec4f(0, 0, 0, eps)));
}

} // namespace
