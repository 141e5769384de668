/*
 * Checks how GetNearPoint moves a point to the nearest lattice node and returns the value stored
 * there. The fixture fills one small grid, and two parameterised suites run good and bad points
 * against it; the last tests build their own empty, one-column and one-row lattices. The point is
 * passed by reference and serves as both input and output, so the tests look at the return value
 * and at the point afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "VLPeriodicLattice.h"
#include "support/CaseNames.h"

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

/// 3 rows × 5 columns over (0, 0) … (100, 50): nodes at x = 0, 25, …, 100 and y = 0, 25, 50,
/// value row·10 + column.
class NearPointFixture
{
protected:
    NearPointFixture() : lattice(1)
    {
        // Values are pushed row by row, so node (i, j) sits at index i·5 + j, the order SetGrid
        // reads them in.
        std::vector<double> values;
        for (unsigned i = 0; i < 3; ++i)
            for (unsigned j = 0; j < 5; ++j)
                values.push_back(i * 10.0 + j);
        lattice.Data().SetGrid(3, 5, Point2D(0, 0), Point2D(100, 50), values);
    }
    VLPeriodicLattice lattice;
};

struct NearCase
{
    const char* name;
    Point2D in, snapped;
    double value;
};

class NearPointTest : public NearPointFixture, public ::testing::TestWithParam<NearCase> {};

TEST_P(NearPointTest, SnapsToTheNearestNodeAndGivesItsValue)
{
    const NearCase& c = GetParam();
    // GetNearPoint overwrites its argument, so it works on a copy and the case stays as given.
    Point2D p = c.in;
    EXPECT_EQ(lattice.GetNearPoint(p), c.value);
    EXPECT_EQ(p, c.snapped);
}

// With a spacing of 25, x = 12.4 is 0.496 steps and rounds to column 0, while 12.6 is 0.504 steps
// and rounds to column 1. Points outside clamp on each axis separately: (-10, 60) goes to column 0
// and row 2, whose value is 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearPointTest,
    ::testing::Values(NearCase{"OnANode", {50, 25}, {50, 25}, 12}, NearCase{"Origin", {0, 0}, {0, 0}, 0},
                      NearCase{"JustBelowHalfway", {12.4, 0}, {0, 0}, 0},
                      NearCase{"JustAboveHalfway", {12.6, 0}, {25, 0}, 1},
                      NearCase{"Interior", {60, 30}, {50, 25}, 12}, NearCase{"NearTopRight", {90, 40}, {100, 50}, 24},
                      NearCase{"BelowAndLeft", {-50, -50}, {0, 0}, 0},
                      NearCase{"AboveAndRight", {500, 500}, {100, 50}, 24},
                      NearCase{"LeftOfTopRow", {-10, 60}, {0, 50}, 20},
                      NearCase{"RightOfBottomRow", {130, -1}, {100, 0}, 4},
                      NearCase{"TopLeftCorner", {0, 50}, {0, 50}, 20},
                      NearCase{"BottomRightCorner", {100, 0}, {100, 0}, 4}),
    GrafelTest::NameField());

struct BadPointCase
{
    const char* name;
    Point2D in;
};

class NearPointBadInputTest : public NearPointFixture, public ::testing::TestWithParam<BadPointCase> {};

TEST_P(NearPointBadInputTest, LeavesThePointAndGivesNaN)
{
    Point2D p = GetParam().in;
    EXPECT_TRUE(std::isnan(lattice.GetNearPoint(p)));
    // NaN never equals itself, so a NaN coordinate is tested with isnan and the other one by
    // equality with the input.
    EXPECT_TRUE(std::isnan(p.x()) || p.x() == GetParam().in.x());
    EXPECT_TRUE(std::isnan(p.y()) || p.y() == GetParam().in.y());
}

INSTANTIATE_TEST_SUITE_P(Cases, NearPointBadInputTest,
                         ::testing::Values(BadPointCase{"NaNX", {kNaN, 1}}, BadPointCase{"NaNY", {1, kNaN}},
                                           BadPointCase{"InfiniteX", {kInf, 1}}, BadPointCase{"InfiniteY", {1, -kInf}}),
                         GrafelTest::NameField());

TEST(NearPointEmptyTest, EmptyLatticeLeavesThePoint)
{
    VLPeriodicLattice lattice(1);
    Point2D p(3, 4);
    EXPECT_TRUE(std::isnan(lattice.GetNearPoint(p)));
    EXPECT_EQ(p, Point2D(3, 4));
}

TEST(NearPointThinTest, SingleColumnSnapsToItsX)
{
    VLPeriodicLattice lattice(1);
    // Both corners share x = 5, so the column spacing is 0 and must not be divided by. In y the
    // spacing is 10, so 12 rounds to row 1, which holds 2.
    ASSERT_TRUE(lattice.Data().SetGrid(3, 1, Point2D(5, 0), Point2D(5, 20), {1, 2, 3}));
    Point2D p(40, 12);
    EXPECT_EQ(lattice.GetNearPoint(p), 2.0);
    EXPECT_EQ(p, Point2D(5, 10));
}

TEST(NearPointThinTest, NaNNodeStillSnapsAndGivesNaN)
{
    VLPeriodicLattice lattice(1);
    ASSERT_TRUE(lattice.Data().SetGrid(1, 2, Point2D(0, 0), Point2D(10, 0), {1, kNaN}));
    // x = 9 is nearest to column 1, the node without a value. Here NaN comes with a moved point,
    // unlike bad input, where the point stays put.
    Point2D p(9, 3);
    EXPECT_TRUE(std::isnan(lattice.GetNearPoint(p)));
    EXPECT_EQ(p, Point2D(10, 0));
}
} // namespace
