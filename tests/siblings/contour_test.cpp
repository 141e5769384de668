/*
 * Builds small grids whose contour lines can be worked out in advance, sets isopleth levels on a
 * TsPeriodicLattice and checks the polylines read back for each layer. Smooth surfaces fix the
 * number of lines and whether they close, one-cell saddles fix how crossings are paired, and grids
 * with NaN, nodes on a level or a single row cover the edge cases. Data runs from SampleGrid or a
 * literal list through SetGrid and SetIsoplethLevels to LayerLines. ExpectPointsOnTheirLevels is
 * shared by several tests and recomputes the value at a point from the grid nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "LatticeTestSupport.h"
#include "TsPeriodicLattice.h"
#include "support/CaseNames.h"

using latticetest::LayerLines;
using latticetest::SampleGrid;
using latticetest::ValueOnGridLine;

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsClosed(const TsPolyline& line)
{
    // A ring is stored with its first point repeated at the end. The size test keeps a two-point
    // line with equal ends from counting as a ring.
    return line.size() > 2 && line.front() == line.back();
}

// True for a point on the outer border of the grid, not on an inner grid line.
bool OnGridEdge(const TsPeriodicLattice& lattice, const Point2D& p)
{
    const Point2D lo = lattice.GetMinPoint(), hi = lattice.GetMaxPoint();
    // The tolerance grows with the grid extent: a 20 by 20 grid gives 1e-9 · 40 = 4e-8.
    const double eps = 1e-9 * (std::fabs(hi.x() - lo.x()) + std::fabs(hi.y() - lo.y()));
    return std::fabs(p.x() - lo.x()) < eps || std::fabs(p.x() - hi.x()) < eps || std::fabs(p.y() - lo.y()) < eps ||
           std::fabs(p.y() - hi.y()) < eps;
}

/// Every point of every layer lies on a grid line, at the layer's value, and no polyline repeats
/// a point twice in a row.
void ExpectPointsOnTheirLevels(const TsPeriodicLattice& lattice)
{
    // The ASSERT macros below leave only this helper, so a calling test carries on after a
    // failure. A layer without lines passes.
    for (unsigned L = 0; L < lattice.GetLayCount(); ++L)
    {
        const double level = lattice.GetLayZValue(L);
        for (const TsPolyline& line : LayerLines(lattice, L))
        {
            ASSERT_GE(line.size(), 2u);
            for (std::size_t k = 0; k < line.size(); ++k)
            {
                const auto at = ValueOnGridLine(lattice, line[k]);
                // Checked before the value, which stays NaN for a point off the grid lines.
                ASSERT_TRUE(at.onGridLine) << "layer " << L << " point " << k;
                // The tolerance is absolute near level 0 and relative for large levels, so one
                // factor suits both.
                ASSERT_NEAR(at.value, level, 1e-9 * (1.0 + std::fabs(level))) << "layer " << L << " point " << k;
                if (k > 0)
                {
                    ASSERT_NE(line[k], line[k - 1]) << "layer " << L << " point " << k;
                }
            }
        }
    }
}

// ---- Surfaces ------------------------------------------------------------------------------------

struct SurfaceCase
{
    const char* name;
    latticetest::SurfaceFunction f;
    // Layer L lies at first + L · interval; 10, 20 and a count of 5 give 10, 30, 50, 70 and 90.
    double first, interval;
    unsigned count;
    /// Polylines per layer, and whether each closes.
    unsigned linesPerLayer;
    bool closed;
};

class SurfaceContourTest : public ::testing::TestWithParam<SurfaceCase>
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests can rely on a filled
    // lattice. Nodes are 20/60 apart in x and 0.5 in y.
    void SetUp() override
    {
        const SurfaceCase& c = GetParam();
        const Point2D lo(-10, -5), hi(10, 15);
        ASSERT_TRUE(lattice.SetGrid(41, 61, lo, hi, SampleGrid(41, 61, lo, hi, c.f)));
        ASSERT_TRUE(lattice.SetIsoplethLevels(c.first, c.interval, c.count, 0));
    }
    TsPeriodicLattice lattice;
};

TEST_P(SurfaceContourTest, GivesTheExpectedNumberAndKindOfLines)
{
    const SurfaceCase& c = GetParam();
    // Stops the test before the loop asks for layers that do not exist.
    ASSERT_EQ(lattice.GetLayCount(), c.count);
    for (unsigned L = 0; L < c.count; ++L)
    {
        const TsPolylines lines = LayerLines(lattice, L);
        ASSERT_EQ(lines.size(), c.linesPerLayer) << "layer " << L;
        for (const TsPolyline& line : lines)
        {
            EXPECT_EQ(IsClosed(line), c.closed) << "layer " << L;
            if (!c.closed)
            {
                // An open line runs from grid edge to grid edge when nothing else stops it.
                EXPECT_TRUE(OnGridEdge(lattice, line.front())) << "layer " << L;
                EXPECT_TRUE(OnGridEdge(lattice, line.back())) << "layer " << L;
            }
            else
            {
                // A ring has to stay off the border altogether, since a contour that reaches the
                // border ends there.
                for (const Point2D& p : line)
                    EXPECT_FALSE(OnGridEdge(lattice, p)) << "layer " << L;
            }
        }
    }
}

TEST_P(SurfaceContourTest, EveryPointLiesOnItsLevel)
{
    ExpectPointsOnTheirLevels(lattice);
}

// A round hill with its peak of 100 at (1, 4). Level z is a circle of radius sqrt(20 · ln(100 /
// z)), so level 10 has radius 6.8. The nearest border is 9 away, which is why the rings close.
double Hill(double x, double y)
{
    return 100.0 * std::exp(-((x - 1) * (x - 1) + (y - 4) * (y - 4)) / 20.0);
}

// The expected counts follow from the formulas. 2x + y runs from -25 to 35 on this grid, so levels
// -20 to 17.5 each cross it once. The levels of PlaneAlongY, -4.5, -2.5 and so on, coincide with
// node rows 0.5 apart, up to rounding, and must still give one line. Between the two hills the
// surface drops to about 0.4, far below level 20, so their rings never merge.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceContourTest,
    ::testing::Values(
        SurfaceCase{"Hill", Hill, 10.0, 20.0, 5, 1, true},
        SurfaceCase{"Pit", [](double x, double y) { return -Hill(x, y); }, -90.0, 20.0, 5, 1, true},
        SurfaceCase{"TiltedPlane", [](double x, double y) { return 2.0 * x + y; }, -20.0, 7.5, 6, 1, false},
        SurfaceCase{"PlaneAlongY", [](double x, double y) { return y; }, -4.5, 2.0, 10, 1, false},
        SurfaceCase{"TwoHills",
                    [](double x, double y) {
                        return 100.0 * std::exp(-((x + 5) * (x + 5) + (y - 5) * (y - 5)) / 4.0) +
                               100.0 * std::exp(-((x - 5) * (x - 5) + (y - 5) * (y - 5)) / 4.0);
                    },
                    20.0, 30.0, 3, 2, true}),
    GrafelTest::NameField());

TEST(ContourTest, PlaneLinesSitWhereThePlaneHasTheLevel)
{
    TsPeriodicLattice lattice;
    const Point2D lo(0, 0), hi(100, 50);
    // Columns are 10 apart, so levels 25 and 75 fall halfway between two columns. The lines cross
    // only the horizontal edges, one in each of the 6 rows.
    ASSERT_TRUE(lattice.SetGrid(6, 11, lo, hi, SampleGrid(6, 11, lo, hi, [](double x, double) { return x; })));
    ASSERT_TRUE(lattice.SetIsoplethLevels(25.0, 50.0, 2, 1));
    for (unsigned L = 0; L < 2; ++L)
    {
        const TsPolylines lines = LayerLines(lattice, L);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].size(), 6u); // one point per row
        for (const Point2D& p : lines[0])
            EXPECT_NEAR(p.x(), lattice.GetLayZValue(L), 1e-9);
    }
}

TEST(ContourTest, ClosedRingsRepeatTheirFirstPointExactly)
{
    TsPeriodicLattice lattice;
    const Point2D lo(-10, -5), hi(10, 15);
    ASSERT_TRUE(lattice.SetGrid(101, 77, lo, hi, SampleGrid(101, 77, lo, hi, Hill)));
    // The lowest level, 5, has a radius of about 7.7 and still fits inside the border, so each of
    // the nine layers is a single ring.
    ASSERT_TRUE(lattice.SetIsoplethLevels(5.0, 10.0, 9, 0));
    for (unsigned L = 0; L < 9; ++L)
    {
        const TsPolylines lines = LayerLines(lattice, L);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GT(lines[0].size(), 8u);
        EXPECT_TRUE(lines[0].front() == lines[0].back());
        // Comparing the coordinates as doubles demands exact equality, whatever Point2D's own ==
        // accepts.
        EXPECT_EQ(lines[0].front().x(), lines[0].back().x());
        EXPECT_EQ(lines[0].front().y(), lines[0].back().y());
    }
}

// ---- Saddles -------------------------------------------------------------------------------------

struct SaddleCase
{
    const char* name;
    // The order matches the row-by-row layout SetGrid takes, with row 0 at the bottom.
    std::vector<double> values; // bottom-left, bottom-right, top-left, top-right
    double level;
    /// The node each of the two pieces cuts off, as (column, row).
    unsigned cutOff[2][2];
};

class SaddleTest : public ::testing::TestWithParam<SaddleCase> {};

// One cell with high and low corners on opposite diagonals has a crossing on all four edges, which
// can be joined in two ways. For {1, 0, 0, 1} at 0.4 the crossings are (0.6, 0), (1, 0.4), (0.4,
// 1) and (0, 0.6). The first two must be joined to cut off corner (1, 0), the other two to cut off
// (0, 1).
TEST_P(SaddleTest, CentreValueDecidesWhichCornersAreCutOff)
{
    const SaddleCase& c = GetParam();
    TsPeriodicLattice lattice;
    ASSERT_TRUE(lattice.SetGrid(2, 2, Point2D(0, 0), Point2D(1, 1), c.values));
    ASSERT_TRUE(lattice.SetIsoplethLevels(c.level, 1.0, 1, 0));
    const TsPolylines lines = LayerLines(lattice, 0);
    ASSERT_EQ(lines.size(), 2u);
    for (int k = 0; k < 2; ++k)
    {
        // A piece cutting off a corner has both ends on the two edges that meet in that corner.
        bool found = false;
        for (const TsPolyline& line : lines)
        {
            ASSERT_EQ(line.size(), 2u);
            // On the unit square a node's column and row are also its x and y, so they can be
            // compared with points directly. The exact comparison needs crossings on a border edge
            // to carry that edge's coordinate unrounded.
            const double cx = c.cutOff[k][0], cy = c.cutOff[k][1];
            auto touches = [&](const Point2D& p) { return p.x() == cx || p.y() == cy; };
            // Requiring both coordinates to differ rules out a piece with both ends on the same
            // edge.
            found = found || (touches(line[0]) && touches(line[1]) && line[0].x() != line[1].x() &&
                              line[0].y() != line[1].y());
        }
        EXPECT_TRUE(found) << "corner " << c.cutOff[k][0] << "," << c.cutOff[k][1];
    }
    ExpectPointsOnTheirLevels(lattice);
}

// In all four cases the corners average 0.5. With level 0.6 the centre is low, so the low corners
// connect and the high ones are cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaddleTest,
    ::testing::Values(
        // Centre 0.5 is above 0.4: the two high corners connect, the low ones are cut off.
        SaddleCase{"HighDiagonalCentreAbove", {1, 0, 0, 1}, 0.4, {{1, 0}, {0, 1}}},
        SaddleCase{"HighDiagonalCentreBelow", {1, 0, 0, 1}, 0.6, {{0, 0}, {1, 1}}},
        SaddleCase{"LowDiagonalCentreAbove", {0, 1, 1, 0}, 0.4, {{0, 0}, {1, 1}}},
        SaddleCase{"LowDiagonalCentreBelow", {0, 1, 1, 0}, 0.6, {{1, 0}, {0, 1}}}),
    GrafelTest::NameField());

// ---- Degenerate grids ----------------------------------------------------------------------------

TEST(ContourTest, NaNCellsStopTheLines)
{
    TsPeriodicLattice lattice;
    const Point2D lo(0, 0), hi(10, 10);
    std::vector<double> values = SampleGrid(11, 11, lo, hi, [](double x, double) { return x; });
    values[5 * 11 + 5] = kNaN; // kills the four cells around node (5, 5)
    ASSERT_TRUE(lattice.SetGrid(11, 11, lo, hi, values));
    ASSERT_TRUE(lattice.SetIsoplethLevels(4.5, 1.0, 2, 0)); // 4.5 and 5.5 pass through those cells
    // Each line loses the stretch between y = 4 and y = 6 and falls into two open pieces. Points
    // at exactly 4 or 6 are allowed, because those edges also belong to intact cells.
    for (unsigned L = 0; L < 2; ++L)
    {
        const TsPolylines lines = LayerLines(lattice, L);
        ASSERT_EQ(lines.size(), 2u) << L;
        for (const TsPolyline& line : lines)
        {
            EXPECT_FALSE(IsClosed(line));
            for (const Point2D& p : line)
                EXPECT_TRUE(p.y() <= 4.0 || p.y() >= 6.0) << p.y();
        }
    }
    ExpectPointsOnTheirLevels(lattice);
}

// A crossing at a node is shared by the edges that meet there, so following a line through it
// could add the same point twice. Level 3 is also the highest value and is only touched along the
// diagonal ridge. The number of lines is not checked.
TEST(ContourTest, NodesExactlyOnALevelGiveNoRepeatedPoints)
{
    TsPeriodicLattice lattice;
    // Integer values with integer levels: the lines pass through nodes.
    ASSERT_TRUE(lattice.SetGrid(4, 4, Point2D(0, 0), Point2D(3, 3),
                                {0, 1, 2, 3, 1, 2, 3, 2, 2, 3, 2, 1, 3, 2, 1, 0}));
    ASSERT_TRUE(lattice.SetIsoplethLevels(1.0, 1.0, 3, 0));
    ExpectPointsOnTheirLevels(lattice);
}

struct ThinGridCase
{
    unsigned rows, columns;
};

class ThinGridTest : public ::testing::TestWithParam<ThinGridCase> {};

// A single row or column has no cells, hence no lines, even though levels 0.5 to 3.5 fall between
// neighbouring values in the 1 by 7 and 7 by 1 grids. Colours, node positions and node changes
// must still work.
TEST_P(ThinGridTest, HasLayersButNoLines)
{
    const ThinGridCase& c = GetParam();
    TsPeriodicLattice lattice;
    std::vector<double> values(std::size_t(c.rows) * c.columns);
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = double(k);
    ASSERT_TRUE(lattice.SetGrid(c.rows, c.columns, Point2D(0, 0), Point2D(10, 10), values));
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 1.0, 4, 1));
    EXPECT_EQ(lattice.GetLayCount(), 4u);
    for (unsigned L = 0; L < 4; ++L)
        EXPECT_TRUE(LayerLines(lattice, L).empty());
    std::vector<float> colors;
    lattice.GetColorData(colors);
    // Four floats per node.
    EXPECT_EQ(colors.size(), 4 * values.size());
    // With one row or column, count - 1 is zero, so the position has to come out as the lower
    // corner without dividing by it.
    EXPECT_EQ(lattice.GetNodePoint(0, 0), Point2D(0, 0));
    ASSERT_TRUE(lattice.SetNodeValue(0, 0, 2.5));
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinGridTest,
                         ::testing::Values(ThinGridCase{1, 1}, ThinGridCase{1, 7}, ThinGridCase{7, 1}),
                         [](const ::testing::TestParamInfo<ThinGridCase>& info) {
                             // The cases carry no name field, so the test name is made from the
                             // grid size.
                             return GrafelTest::SizeName(info.param.rows, info.param.columns);
                         });

TEST(ContourTest, LevelsOutsideTheValuesGiveEmptyLayers)
{
    TsPeriodicLattice lattice;
    ASSERT_TRUE(lattice.SetGrid(2, 2, Point2D(0, 0), Point2D(1, 1), {0, 1, 2, 3}));
    // Levels 3.5 and 4.5 lie above the largest value, 3. The layers remain addressable but hold no
    // lines.
    ASSERT_TRUE(lattice.SetIsoplethLevels(3.5, 1.0, 2, 1));
    EXPECT_TRUE(LayerLines(lattice, 0).empty());
    EXPECT_TRUE(LayerLines(lattice, 1).empty());
}
} // namespace
