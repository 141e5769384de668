/*
 * Checks the vector arithmetic of Point2D and Point3D: cross product, length, normalising, and the
 * operators that return new points. Normalize changes its point in place, while the operators
 * leave their operands alone. Results that may be rounded are compared with EXPECT_DOUBLE_EQ, the
 * others exactly.
 */
#include <gtest/gtest.h>

#include "Point2D.h"
#include "Point3D.h"
#include "support/CaseNames.h"

namespace
{
struct CrossCase
{
    const char* name;
    Point3D a, b, expected;
};

class Point3DCrossTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(Point3DCrossTest, GivesTheRightHandedCrossProduct)
{
    const CrossCase& c = GetParam();
    const Point3D r = c.a.Crossed(c.b);
    EXPECT_DOUBLE_EQ(r.x(), c.expected.x());
    EXPECT_DOUBLE_EQ(r.y(), c.expected.y());
    EXPECT_DOUBLE_EQ(r.z(), c.expected.z());
}

// Swapping the operands flips the sign, so the Y by X case catches a reversed product. The general
// case works out as (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) = (-3, 6, -3).
INSTANTIATE_TEST_SUITE_P(Cases, Point3DCrossTest,
                         ::testing::Values(CrossCase{"XByY", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           CrossCase{"YByZ", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                           CrossCase{"ZByX", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           CrossCase{"YByXIsMinusZ", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                                           CrossCase{"ParallelIsZero", {2, 4, 6}, {1, 2, 3}, {0, 0, 0}},
                                           CrossCase{"General", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}),
                         GrafelTest::NameField());

TEST(Point3DTest, NormalizeMakesUnitLengthAndKeepsDirection)
{
    Point3D p(3, 0, 4);
    EXPECT_DOUBLE_EQ(p.Length(), 5.0);
    p.Normalize();
    EXPECT_DOUBLE_EQ(p.x(), 0.6);
    EXPECT_DOUBLE_EQ(p.y(), 0.0);
    EXPECT_DOUBLE_EQ(p.z(), 0.8);
}

TEST(Point3DTest, NormalizeLeavesTheZeroVectorZero)
{
    // A default point is the zero vector. Dividing by its length of 0 would give NaN, so it has to
    // be left as it is.
    Point3D p;
    p.Normalize();
    EXPECT_EQ(p.x(), 0.0);
    EXPECT_EQ(p.y(), 0.0);
    EXPECT_EQ(p.z(), 0.0);
}

TEST(Point3DTest, ArithmeticMakesNewValues)
{
    const Point3D a(1, 2, 3), b(4, 5, 6);
    const Point3D sum = a + b, difference = b - a, scaled = a * 2.0;
    EXPECT_EQ(sum.x(), 5.0);
    EXPECT_EQ(difference.z(), 3.0);
    EXPECT_EQ(scaled.y(), 4.0);
    // The operand still holds its old value after the three operations.
    EXPECT_EQ(a.x(), 1.0);
}

TEST(Point2DTest, NormalizeMakesUnitLength)
{
    Point2D p(-6, 8);
    EXPECT_DOUBLE_EQ(p.Length(), 10.0);
    p.Normalize();
    EXPECT_DOUBLE_EQ(p.x(), -0.6);
    EXPECT_DOUBLE_EQ(p.y(), 0.8);
}

TEST(Point2DTest, NormalizeLeavesTheZeroVectorZero)
{
    // The same rule as in three dimensions: no direction, so no division by the length.
    Point2D p(0, 0);
    p.Normalize();
    EXPECT_EQ(p, Point2D(0, 0));
}

TEST(Point2DTest, ArithmeticAndEquality)
{
    const Point2D a(1, 2), b(3, 5);
    EXPECT_EQ(a + b, Point2D(4, 7));
    EXPECT_EQ(b - a, Point2D(2, 3));
    EXPECT_EQ(a * 0.5, Point2D(0.5, 1));
    EXPECT_NE(a, b);
}
} // namespace
