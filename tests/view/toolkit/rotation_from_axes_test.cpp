#include <gtest/gtest.h>

#include <osg/Matrixd>

#include "support/CaseNames.h"
#include "view/toolkit/RotationFromAxes.h"

namespace
{

using Grafel::ComputeRotationByAxes;

const char* const kValidOrders[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};

// The images of the world x, y and z axes under the rotation (angle, axis).
struct Frame
{
    osg::Vec3f x, y, z;
};

Frame FrameOf(double angle, const osg::Vec3f& axis)
{
    const osg::Matrixd m = osg::Matrixd::rotate(angle, osg::Vec3d(axis));
    return {osg::X_AXIS * m, osg::Y_AXIS * m, osg::Z_AXIS * m};
}

void ExpectVecNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

void ExpectFrame(const Frame& actual, const Frame& expected)
{
    ExpectVecNear(actual.x, expected.x);
    ExpectVecNear(actual.y, expected.y);
    ExpectVecNear(actual.z, expected.z);
}

// The frame the routine's rotation carries the world axes onto.
Frame ResultFrame(const osg::Vec3f& x, const osg::Vec3f& y, const osg::Vec3f& z, const char* order)
{
    osg::Vec3f axis;
    double angle = 0.0;
    EXPECT_TRUE(ComputeRotationByAxes(x, y, z, axis, angle, order)) << order;
    return FrameOf(angle, axis);
}

TEST(RotationFromAxes, RefusesOrdersThatAreNoPermutationOfXYZ)
{
    const char* const invalid[] = {"xyz", "XXY", "XY", "XYZW", "", "XYA", "[YZ", "ZZZ", nullptr};
    for (const char* order : invalid)
    {
        osg::Vec3f axis(7, 7, 7);
        double angle = 7.0;
        EXPECT_FALSE(ComputeRotationByAxes(osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, axis, angle, order))
            << (order ? order : "null");
        EXPECT_EQ(axis, osg::Vec3f(7, 7, 7));
        EXPECT_EQ(angle, 7.0);
    }
}

TEST(RotationFromAxes, WorldAxesGiveNoRotationInEveryOrder)
{
    for (const char* order : kValidOrders)
    {
        osg::Vec3f axis;
        double angle = 7.0;
        ASSERT_TRUE(ComputeRotationByAxes(osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, axis, angle, order)) << order;
        EXPECT_NEAR(angle, 0.0, 1e-6) << order;
    }
}

TEST(RotationFromAxes, QuarterTurnCarriesWorldXOntoWorldZ)
{
    osg::Vec3f axis;
    double angle = 0.0;
    ASSERT_TRUE(ComputeRotationByAxes(osg::Vec3f(0, 0, 1), osg::Vec3f(0, 1, 0), osg::Vec3f(-1, 0, 0), axis, angle,
                                      "XYZ"));
    EXPECT_NEAR(angle, osg::PI_2, 1e-6);
    ExpectVecNear(axis, osg::Vec3f(0, -1, 0));
}

struct DegenerateCase
{
    const char* name;
    osg::Vec3f x, y, z;
    const char* order;
    Frame expected;
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

class DegenerateAxes : public ::testing::TestWithParam<DegenerateCase>
{
};

TEST_P(DegenerateAxes, AreSkippedOrReplacedByWorldAxes)
{
    const DegenerateCase& c = GetParam();
    ExpectFrame(ResultFrame(c.x, c.y, c.z, c.order), c.expected);
}

const float kHalf = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    RotationFromAxes, DegenerateAxes,
    ::testing::Values(
        // With XYZ the z axis is never read: a left-handed z changes nothing.
        DegenerateCase{"left_handed_z_ignored", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, "XYZ",
                       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
        // A zero x: y becomes the primary (order YZX) and x is derived from y and z.
        DegenerateCase{"zero_primary", {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, "XYZ", {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        // x and y parallel: z becomes the secondary (order XZY) and y is derived.
        DegenerateCase{"parallel_secondary", {1, 0, 0}, {2, 0, 0}, {0, 1, 1}, "XYZ",
                       {{1, 0, 0}, {0, kHalf, -kHalf}, {0, kHalf, kHalf}}},
        // y and z along x: the world z stands in as the z axis.
        DegenerateCase{"fallback_world_z", {1, 1, 0}, {3, 3, 0}, {-1, -1, 0}, "XYZ",
                       {{kHalf, kHalf, 0}, {-kHalf, kHalf, 0}, {0, 0, 1}}},
        // x itself along the world z: the world y stands in as the y axis.
        DegenerateCase{"fallback_world_y", {0, 0, 2}, {0, 0, 0}, {0, 0, -1}, "XYZ",
                       {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
        // Primary y pointing down: the stand-in z axis is the world −z.
        DegenerateCase{"fallback_y_primary_downward", {0, 0, 0}, {0, 1, -1}, {0, 0, 0}, "YXZ",
                       {{-1, 0, 0}, {0, kHalf, -kHalf}, {0, -kHalf, -kHalf}}},
        // Primary y along the world −z: the world x stands in as the x axis.
        DegenerateCase{"fallback_y_primary_along_z", {0, 0, 0}, {0, 0, -1}, {0, 0, 0}, "YXZ",
                       {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        // Primary z along the world x: the world z stands in as the y axis.
        DegenerateCase{"fallback_z_primary", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, "ZXY",
                       {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        // Primary z along the world z: the world x stands in as the x axis.
        DegenerateCase{"fallback_z_primary_along_z", {0, 0, 0}, {0, 0, 0}, {0, 0, 3}, "ZYX",
                       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}),
    GrafelTest::NameField());

TEST(RotationFromAxes, CollapsedFrameReportsNoRotation)
{
    osg::Vec3f axis(7, 7, 7);
    double angle = 7.0;
    const osg::Vec3f zero(0, 0, 0);
    ASSERT_TRUE(ComputeRotationByAxes(zero, zero, zero, axis, angle, "XYZ"));
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(axis, osg::Vec3f(0, 0, 1));
}

class GenericFrame : public ::testing::Test
{
protected:
    const double angle = 0.7;
    const osg::Vec3f axis = [] {
        osg::Vec3f a(1, 2, 3);
        a.normalize();
        return a;
    }();
    const Frame frame = FrameOf(angle, axis);
};

TEST_F(GenericFrame, IsReproducedInEveryOrderAndTheDerivedAxisIsNeverTrusted)
{
    for (const char* order : kValidOrders)
    {
        SCOPED_TRACE(order);
        ExpectFrame(ResultFrame(frame.x, frame.y, frame.z, order), frame);

        // Reversing the derived axis makes the input left-handed; the output stays right-handed.
        osg::Vec3f axes[3] = {frame.x, frame.y, frame.z};
        axes[order[2] - 'X'] = -axes[order[2] - 'X'];
        ExpectFrame(ResultFrame(axes[0], axes[1], axes[2], order), frame);
    }
}

TEST_F(GenericFrame, PrimaryKeepsItsDirectionAndSecondaryItsPlane)
{
    // y leans toward x; with XYZ only its part at right angles to x counts.
    const osg::Vec3f leaning = frame.y * 2.0f + frame.x * 5.0f;
    ExpectFrame(ResultFrame(frame.x, leaning, osg::Vec3f(0, 0, 0), "XYZ"), frame);
    // With YXZ the leaning y is the primary, so the result turns to follow it.
    const Frame turned = ResultFrame(frame.x, leaning, osg::Vec3f(0, 0, 0), "YXZ");
    osg::Vec3f unitLeaning = leaning;
    unitLeaning.normalize();
    ExpectVecNear(turned.y, unitLeaning);
}

TEST_F(GenericFrame, ScalingAnAxisChangesNothing)
{
    for (float scale : {10.0f, 0.001f})
    {
        SCOPED_TRACE(scale);
        ExpectFrame(ResultFrame(frame.x * scale, frame.y, frame.z, "XYZ"), frame);
        ExpectFrame(ResultFrame(frame.x, frame.y * scale, frame.z, "XYZ"), frame);
        ExpectFrame(ResultFrame(frame.x * scale, frame.y * scale, frame.z * scale, "ZXY"), frame);
    }
}

TEST(RotationFromAxes, SecondaryTestWeighsLengthTimesSine)
{
    // Long enough but at a tiny angle to x: |y × x| is 1e-8, below the tolerance, so y is passed
    // over and z becomes the secondary.
    const osg::Vec3f x(1, 0, 0);
    const osg::Vec3f nearlyX(1, 1e-8f, 0);
    ExpectFrame(ResultFrame(x, nearlyX, osg::Vec3f(0, 0, 1), "XYZ"), Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ExpectFrame(ResultFrame(x, nearlyX, osg::Vec3f(0, 1, 0), "XYZ"), Frame{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
}

} // namespace
