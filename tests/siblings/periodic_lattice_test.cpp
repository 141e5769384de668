/*
 * Tests TsPeriodicLattice, which holds a grid of values and derives node colours and isopleth
 * layers from it, next to lines and wells that the caller supplies. SetGrid comes first; levels,
 * colours and single node changes then build on it, and a refused grid leaves the lattice empty.
 * Several tests follow the dirty records that tell a reader which colours, layers and wells have
 * changed. They clear those records first, so that what they find afterwards comes from the one
 * call under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LatticeTestSupport.h"
#include "TsPeriodicLattice.h"
#include "support/CaseNames.h"

using latticetest::DirtyLayers;
using latticetest::LayerLines;

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

/// 3 rows × 4 columns over (10, 20) … (40, 40), value row·10 + column.
class SmallLatticeTest : public ::testing::Test
{
protected:
    // The grid is set here and not in a constructor because ASSERT_TRUE returns from the enclosing
    // function, which gtest allows only in functions returning void.
    void SetUp() override
    {
        // Row by row, so node (i, j) is at index i·4 + j. The corners give a spacing of 10 on both
        // axes: (40 - 10) / 3 columns and (40 - 20) / 2 rows.
        for (unsigned i = 0; i < 3; ++i)
            for (unsigned j = 0; j < 4; ++j)
                values.push_back(i * 10.0 + j);
        ASSERT_TRUE(lattice.SetGrid(3, 4, Point2D(10, 20), Point2D(40, 40), values));
    }

    std::vector<float> Colors() const
    {
        std::vector<float> c;
        lattice.GetColorData(c);
        return c;
    }
    std::vector<float> Colors2() const
    {
        std::vector<float> c;
        lattice.GetColorData2(c);
        return c;
    }

    // Kept as a member so that a test can hand the same grid to SetGrid a second time.
    std::vector<double> values;
    TsPeriodicLattice lattice;
};

TEST_F(SmallLatticeTest, ReportsItsShape)
{
    EXPECT_EQ(lattice.GetRawCount(), 3u);
    EXPECT_EQ(lattice.GetColCount(), 4u);
    EXPECT_EQ(lattice.GetMinPoint(), Point2D(10, 20));
    EXPECT_EQ(lattice.GetMaxPoint(), Point2D(40, 40));
    EXPECT_EQ(lattice.GetNodeValue(2, 1), 21.0);
    // Rows run 0 … 2 and columns 0 … 3, so these two are the first indices past each end. They
    // give NaN instead of reading outside the grid.
    EXPECT_TRUE(std::isnan(lattice.GetNodeValue(3, 0)));
    EXPECT_TRUE(std::isnan(lattice.GetNodeValue(0, 4)));
}

TEST_F(SmallLatticeTest, NodePointsFollowTheNodeRule)
{
    EXPECT_EQ(lattice.GetNodePoint(0, 0), Point2D(10, 20));
    EXPECT_EQ(lattice.GetNodePoint(2, 3), Point2D(40, 40));
    // The first index is the row and moves y, the second is the column and moves x: x = 10 + 1·10
    // and y = 20 + 1·10.
    EXPECT_EQ(lattice.GetNodePoint(1, 1), Point2D(20, 30));
}

TEST_F(SmallLatticeTest, ColourDataHoldsFourFloatsPerNode)
{
    EXPECT_EQ(Colors().size(), 3u * 4u * 4u);
    EXPECT_EQ(Colors2().size(), 3u * 4u * 4u);
}

TEST_F(SmallLatticeTest, RampRunsFromBlueAtTheMinimumToRedAtTheMaximum)
{
    const std::vector<float> c = Colors();
    // Node (0, 0) holds the minimum, node (2, 3) = index 11 the maximum.
    EXPECT_EQ(std::vector<float>(c.begin(), c.begin() + 4), (std::vector<float>{0, 0, 1, 1}));
    // Node 11 starts at float 4·11 = 44. The four floats are red, green, blue and alpha.
    EXPECT_EQ(std::vector<float>(c.begin() + 44, c.begin() + 48), (std::vector<float>{1, 0, 0, 1}));
}

TEST(LatticeColourTest, NodeOrderIsRowTimesColumnsPlusColumn)
{
    TsPeriodicLattice lattice;
    std::vector<double> values(3 * 4, 0.0);
    // One node, at row 1 and column 2, differs from the rest. Row order puts it at index 6; column
    // order would put it at 2·3 + 1 = 7, so a mix-up colours the wrong node.
    values[1 * 4 + 2] = 1.0;
    ASSERT_TRUE(lattice.SetGrid(3, 4, Point2D(0, 0), Point2D(3, 2), values));
    std::vector<float> c;
    lattice.GetColorData(c);
    for (unsigned node = 0; node < 12; ++node)
    {
        const bool hot = node == 1 * 4 + 2;
        // The hot node is the maximum and so red without blue; the others hold the minimum and are
        // blue without red.
        EXPECT_EQ(c[4 * node + 0], hot ? 1.0f : 0.0f) << node;
        EXPECT_EQ(c[4 * node + 2], hot ? 0.0f : 1.0f) << node;
    }
}

TEST_F(SmallLatticeTest, NodePointColoursAreADarkerShade)
{
    const std::vector<float> c = Colors(), c2 = Colors2();
    for (std::size_t node = 0; node < 12; ++node)
    {
        float sum = 0, sum2 = 0;
        for (int k = 0; k < 3; ++k)
        {
            // No single channel may be brighter, but a channel that is already 0 can stay equal.
            // The sums then prove that at least one channel really got darker.
            EXPECT_LE(c2[4 * node + k], c[4 * node + k]);
            sum += c[4 * node + k];
            sum2 += c2[4 * node + k];
        }
        EXPECT_LT(sum2, sum);
        EXPECT_EQ(c2[4 * node + 3], 1.0f);
    }
}

// A missing value is shown through alpha 0 in both colour sets. Node 1 is the missing one, and
// node 0 must stay opaque, so the NaN does not spread to its neighbours or into the value range.
TEST(LatticeColourTest, NaNNodesAreTransparent)
{
    TsPeriodicLattice lattice;
    ASSERT_TRUE(lattice.SetGrid(2, 2, Point2D(0, 0), Point2D(1, 1), {0.0, kNaN, 1.0, 2.0}));
    std::vector<float> c, c2;
    lattice.GetColorData(c);
    lattice.GetColorData2(c2);
    EXPECT_EQ(c[4 * 1 + 3], 0.0f);
    EXPECT_EQ(c2[4 * 1 + 3], 0.0f);
    EXPECT_EQ(c[4 * 0 + 3], 1.0f);
}

TEST(LatticeColourTest, FlatGridGetsOneFiniteColour)
{
    TsPeriodicLattice lattice;
    // Maximum and minimum are equal, so scaling a value by the range would divide 0 by 0 and give
    // NaN colours.
    ASSERT_TRUE(lattice.SetGrid(2, 3, Point2D(0, 0), Point2D(1, 1), std::vector<double>(6, 5.0)));
    std::vector<float> c;
    lattice.GetColorData(c);
    for (std::size_t k = 0; k < c.size(); ++k)
    {
        ASSERT_TRUE(std::isfinite(c[k])) << k;
        // k % 4 is the same channel of the first node, so this compares each node with node 0.
        EXPECT_EQ(c[k], c[k % 4]) << k;
    }
    EXPECT_EQ(c[3], 1.0f);
}

TEST(LatticeColourTest, InfiniteValuesCountAsMissing)
{
    TsPeriodicLattice lattice;
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(lattice.SetGrid(1, 3, Point2D(0, 0), Point2D(2, 0), {0.0, inf, 1.0}));
    // Infinity is stored as NaN, so one test for NaN covers both kinds of missing value.
    EXPECT_TRUE(std::isnan(lattice.GetNodeValue(0, 1)));
    std::vector<float> c;
    lattice.GetColorData(c);
    EXPECT_EQ(c[4 * 0 + 2], 1.0f); // the range stays 0 … 1: the first node is blue
}

TEST_F(SmallLatticeTest, ExplicitColourRangeRecoloursEverything)
{
    // SetGrid has left dirty marks behind. Clearing them means that the rectangle read below comes
    // from SetColorRange alone.
    lattice.ClearDirty();
    // The grid's values run from 0 to 23, so all of them lie below 100 and are drawn in the lowest
    // colour instead of running off the ramp.
    lattice.SetColorRange(100.0, 200.0);
    for (std::size_t node = 0; node < 12; ++node)
        EXPECT_EQ(Colors()[4 * node + 2], 1.0f); // every value lies below the range: blue
    unsigned c0, c1, r0, r1;
    std::vector<float> dirty;
    lattice.GetDirtyColorData(c0, c1, r0, r1, dirty);
    // The bounds are first and last column, then first and last row, with both ends included: 0 …
    // 3 and 0 … 2 cover the whole grid.
    EXPECT_EQ(std::vector<unsigned>({c0, c1, r0, r1}), std::vector<unsigned>({0, 3, 0, 2}));
}

TEST_F(SmallLatticeTest, HostColourOverridesLastUntilTheNextFullRecompute)
{
    // The arrays are taken as given, even with a length that does not fit 4 floats per node. A
    // reader must therefore not assume 48 floats while an override is in place.
    lattice.SetColorData({1, 2, 3});
    lattice.SetColorData2({4});
    EXPECT_EQ(Colors(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Colors2(), (std::vector<float>{4}));
    // Even the same grid set again recomputes both colour arrays and drops the overrides.
    ASSERT_TRUE(lattice.SetGrid(3, 4, Point2D(10, 20), Point2D(40, 40), values));
    EXPECT_EQ(Colors().size(), 48u);
    EXPECT_EQ(Colors2().size(), 48u);
}

TEST_F(SmallLatticeTest, CopiesAreIndependent)
{
    TsPeriodicLattice copy(lattice);
    // The copy is changed and the source read, which would fail if the two shared their node
    // storage.
    ASSERT_TRUE(copy.SetNodeValue(0, 0, 99.0));
    EXPECT_EQ(lattice.GetNodeValue(0, 0), 0.0);
    TsPeriodicLattice assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetNodeValue(0, 0), 99.0);
    // Self-assignment must keep the contents; an assignment that emptied its target before copying
    // would lose the grid here.
    assigned = assigned;
    EXPECT_EQ(assigned.GetColCount(), 4u);
}

// ---- Bad input -----------------------------------------------------------------------------------

struct BadGridCase
{
    const char* name;
    unsigned rows, columns;
    std::size_t valueCount;
    Point2D lo, hi;
};

class BadGridTest : public ::testing::TestWithParam<BadGridCase> {};

TEST_P(BadGridTest, GivesFalseAndAnEmptyLattice)
{
    const BadGridCase& c = GetParam();
    TsPeriodicLattice lattice;
    // The lattice is first given a good grid and three levels, so the checks below prove that a
    // refused grid removes earlier data and does not merely fail to add any.
    ASSERT_TRUE(lattice.SetGrid(3, 3, Point2D(0, 0), Point2D(2, 2), {0, 1, 2, 1, 2, 3, 2, 3, 4}));
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 1.0, 3, 1));

    EXPECT_FALSE(lattice.SetGrid(c.rows, c.columns, c.lo, c.hi, std::vector<double>(c.valueCount, 1.0)));

    EXPECT_EQ(lattice.GetRawCount(), 0u);
    EXPECT_EQ(lattice.GetColCount(), 0u);
    // The output vectors start filled and the bounds start at 9, so a getter that returned early
    // without touching its outputs would be caught.
    std::vector<float> colors(5, 1.0f), colors2(5, 1.0f), dirty(5, 1.0f);
    lattice.GetColorData(colors);
    lattice.GetColorData2(colors2);
    EXPECT_TRUE(colors.empty());
    EXPECT_TRUE(colors2.empty());
    unsigned c0 = 9, c1 = 9, r0 = 9, r1 = 9;
    lattice.GetDirtyColorData(c0, c1, r0, r1, dirty);
    // Bounds of 0, 0, 0, 0 would also describe the single node (0, 0). The empty colour vector is
    // what tells a reader that nothing is dirty.
    EXPECT_EQ(std::vector<unsigned>({c0, c1, r0, r1}), std::vector<unsigned>({0, 0, 0, 0}));
    EXPECT_TRUE(dirty.empty());
    EXPECT_EQ(lattice.GetLayCount(), 0u);
    EXPECT_TRUE(DirtyLayers(lattice).empty());
    EXPECT_TRUE(LayerLines(lattice, 0).empty());
    EXPECT_TRUE(std::isnan(lattice.GetNodeValue(0, 0)));
    EXPECT_FALSE(lattice.SetNodeValue(0, 0, 1.0));
}

const double kInf = std::numeric_limits<double>::infinity();

// Each case breaks one rule. The cases with no rows or no columns pass 0 values, which matches
// their product, so the size itself must be refused. 2 × 3 needs 6 values, hence 5 and 7. 65536 ×
// 65536 is 2^32, which wraps to 0 in 32-bit arithmetic and would then match the 0 values given, so
// the limit has to be checked without that wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGridTest,
    ::testing::Values(BadGridCase{"NoRows", 0, 3, 0, {0, 0}, {1, 1}},
                      BadGridCase{"NoColumns", 3, 0, 0, {0, 0}, {1, 1}},
                      BadGridCase{"TooFewValues", 2, 3, 5, {0, 0}, {1, 1}},
                      BadGridCase{"TooManyValues", 2, 3, 7, {0, 0}, {1, 1}},
                      BadGridCase{"NaNCorner", 2, 2, 4, {kNaN, 0}, {1, 1}},
                      BadGridCase{"InfiniteCorner", 2, 2, 4, {0, 0}, {1, kInf}},
                      BadGridCase{"TooLargeToDraw", 65536, 65536, 0, {0, 0}, {1, 1}}),
    GrafelTest::NameField());

TEST(LatticeEmptyTest, FreshLatticeIsEmpty)
{
    TsPeriodicLattice lattice;
    EXPECT_EQ(lattice.GetRawCount(), 0u);
    EXPECT_EQ(lattice.GetLayCount(), 0u);
    EXPECT_EQ(lattice.getDecimalNumber(), 2);
    EXPECT_TRUE(lattice.GetControlPointData().empty());
    EXPECT_TRUE(lattice.GetBoundaryData().empty());
    // Marking and clearing must also work with nothing to mark: no layer may turn up as dirty in
    // an empty lattice.
    lattice.MarkAllDirty();
    lattice.ClearWellPointsDirty();
    EXPECT_TRUE(DirtyLayers(lattice).empty());
}

TEST_F(SmallLatticeTest, UnknownLayerGivesEmptyResults)
{
    ASSERT_TRUE(lattice.SetIsoplethLevels(5.0, 10.0, 2, 1));
    // Two layers exist, so 2 is the first unknown index. The vector starts with a line in it to
    // show that the call empties it.
    TsPolylines lines = {{Point2D(1, 1), Point2D(2, 2)}};
    lattice.GetDirtyPlineEdges(2, lines);
    EXPECT_TRUE(lines.empty());
    // An unknown layer gives 0, not NaN as an unknown node does, so the value alone cannot tell it
    // from a real level at 0.
    EXPECT_EQ(lattice.GetLayZValue(2), 0.0);
    EXPECT_FALSE(lattice.IsLayMarked(2));
}

// ---- Levels and layers ---------------------------------------------------------------------------

TEST_F(SmallLatticeTest, LevelsAreEvenlySpacedAndMarkedEveryNth)
{
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 2.5, 5, 2));
    ASSERT_EQ(lattice.GetLayCount(), 5u);
    // Level L is 0.5 + L·2.5, so the last is 0.5 + 4·2.5 = 10.5. With every second layer marked,
    // those are 0, 2 and 4.
    const double expected[] = {0.5, 3.0, 5.5, 8.0, 10.5};
    for (unsigned L = 0; L < 5; ++L)
    {
        EXPECT_DOUBLE_EQ(lattice.GetLayZValue(L), expected[L]) << L;
        EXPECT_EQ(lattice.IsLayMarked(L), L % 2 == 0) << L;
    }
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{0, 1, 2, 3, 4}));
}

TEST_F(SmallLatticeTest, MarkEveryZeroMarksNoLayer)
{
    // L % 0 is undefined in C++, so a step of 0 has to be handled on its own; it means no marks.
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 2.5, 3, 0));
    for (unsigned L = 0; L < 3; ++L)
        EXPECT_FALSE(lattice.IsLayMarked(L));
}

class BadIntervalTest : public ::testing::TestWithParam<double> {};

TEST_P(BadIntervalTest, GivesFalseAndNoLayers)
{
    TsPeriodicLattice lattice;
    ASSERT_TRUE(lattice.SetGrid(2, 2, Point2D(0, 0), Point2D(1, 1), {0, 1, 2, 3}));
    // Valid levels come first, so a refused interval is seen to remove the old layers as well.
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 1.0, 3, 1));
    EXPECT_FALSE(lattice.SetIsoplethLevels(0.5, GetParam(), 3, 1));
    EXPECT_EQ(lattice.GetLayCount(), 0u);
    EXPECT_TRUE(DirtyLayers(lattice).empty());
}

// gtest allows only letters, digits and underscores in a parameter's name, so values such as -1
// and NaN are turned into words first.
INSTANTIATE_TEST_SUITE_P(Cases, BadIntervalTest, ::testing::Values(0.0, -1.0, kNaN, kInf),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Interval" + GrafelTest::NumberName(info.param);
                         });

TEST_F(SmallLatticeTest, HostLayerGrowsTheListAndIsDirty)
{
    ASSERT_TRUE(lattice.SetIsoplethLevels(5.0, 10.0, 2, 0));
    lattice.ClearDirty();
    const TsPolylines own = {{Point2D(10, 20), Point2D(40, 40)}};
    // Layers 0 and 1 exist, so setting layer 3 also creates layer 2 to fill the gap. Both new
    // layers are dirty, while 0 and 1 stay clean.
    lattice.SetLayer(3, 77.0, true, own);
    EXPECT_EQ(lattice.GetLayCount(), 4u);
    EXPECT_EQ(LayerLines(lattice, 3), own);
    EXPECT_EQ(lattice.GetLayZValue(3), 77.0);
    EXPECT_TRUE(lattice.IsLayMarked(3));
    EXPECT_EQ(DirtyLayers(lattice), (std::vector<unsigned>{2, 3}));
}

TEST_F(SmallLatticeTest, LocalChangesLeaveHostLayersAlone)
{
    ASSERT_TRUE(lattice.SetIsoplethLevels(5.0, 10.0, 2, 0));
    const TsPolylines own = {{Point2D(1, 1), Point2D(2, 2)}};
    lattice.SetLayer(0, 5.0, false, own);
    // Raising the corner from 0 to 9 moves it across level 5, so traced lines for layer 0 would
    // change here. Lines set by the host must not be traced again.
    ASSERT_TRUE(lattice.SetNodeValue(0, 0, 9.0));
    EXPECT_EQ(LayerLines(lattice, 0), own);
}

// ---- Lines and wells -----------------------------------------------------------------------------

TEST(LatticeLinesTest, FaultFlagsMatchTheFaultCount)
{
    TsPeriodicLattice lattice;
    const TsPolylines faults = {{Point2D(0, 0), Point2D(1, 1)}, {Point2D(2, 2), Point2D(3, 3)}};
    // One flag for two faults: the missing one is filled in as false, so the flags that are read
    // back always match the faults one to one.
    lattice.SetFaults(faults, {true});
    TsPolylines lines;
    std::vector<bool> closed;
    lattice.GetFaultData(lines, closed);
    EXPECT_EQ(lines, faults);
    EXPECT_EQ(closed, (std::vector<bool>{true, false}));
}

TEST(LatticeLinesTest, LinesAreReadBackAsGiven)
{
    TsPeriodicLattice lattice;
    // The lists include a single point and an empty polyline, which come back too. Readers must
    // cope with lines too short to draw.
    const TsPolylines a = {{Point2D(0, 0), Point2D(1, 0)}}, b = {{Point2D(2, 0)}}, c = {{}, {Point2D(5, 5)}};
    lattice.SetFaultFootwalls(a);
    lattice.SetBoundary(b);
    lattice.SetOtherLines(c);
    EXPECT_EQ(lattice.GetFaultFootwallData(), a);
    EXPECT_EQ(lattice.GetBoundaryData(), b);
    EXPECT_EQ(lattice.GetOtherLineData(), c);
}

TEST(LatticeLinesTest, ClearEmptiesTheGridButKeepsLinesAndWells)
{
    TsPeriodicLattice lattice;
    ASSERT_TRUE(lattice.SetGrid(2, 2, Point2D(0, 0), Point2D(1, 1), {0, 1, 2, 3}));
    ASSERT_TRUE(lattice.SetIsoplethLevels(0.5, 1.0, 3, 1));
    lattice.SetBoundary({{Point2D(0, 0), Point2D(1, 1)}});
    lattice.SetControlPoints({ControlPoint2d(Point2D(0.5, 0.5), 1.0f, 0.0f, "W1")});
    // Clear drops what is computed from the grid, together with the grid. The boundary and the
    // wells came from the caller and could not be rebuilt, so they stay.
    lattice.Clear();
    EXPECT_EQ(lattice.GetRawCount(), 0u);
    EXPECT_EQ(lattice.GetLayCount(), 0u);
    EXPECT_EQ(lattice.GetBoundaryData().size(), 1u);
    EXPECT_EQ(lattice.GetControlPointData().size(), 1u);
}

// Two wells in a lattice without a grid, which shows that wells do not depend on one.
class WellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lattice.SetControlPoints({ControlPoint2d(Point2D(1, 2), 10.5f, -0.25f, "W1"),
                                  ControlPoint2d(Point2D(3, 4), 20.0f, 0.5f, "W2")});
    }
    unsigned DirtyWells() const
    {
        unsigned n = 0;
        for (const ControlPoint2d& well : lattice.GetControlPointData())
            n += well.IsDirty() ? 1 : 0;
        return n;
    }
    TsPeriodicLattice lattice;
};

TEST_F(WellTest, WellsKeepTheirOrderAndData)
{
    const auto& wells = lattice.GetControlPointData();
    ASSERT_EQ(wells.size(), 2u);
    EXPECT_STREQ(wells[0].GetName(), "W1");
    EXPECT_STREQ(wells[1].GetName(), "W2");
    EXPECT_EQ(wells[1].GetPos(), Point2D(3, 4));
    EXPECT_FLOAT_EQ(wells[0].GetZVal(), 10.5f);
    EXPECT_FLOAT_EQ(wells[0].GetDeltaZ(), -0.25f);
}

TEST_F(WellTest, NewWellsAreDirtyUntilCleared)
{
    EXPECT_EQ(DirtyWells(), 2u);
    // Called through a const reference on purpose: a reader that has just a const lattice can
    // still confirm that it has handled the wells.
    const TsPeriodicLattice& view = lattice;
    view.ClearWellPointsDirty();
    EXPECT_EQ(DirtyWells(), 0u);
}

TEST_F(WellTest, ChangingOneWellMarksOnlyThatOne)
{
    lattice.ClearWellPointsDirty();
    // The pointer leads to the lattice's own well, not to a copy, so the change and its dirty mark
    // show up in GetControlPointData. An index past the end gives null.
    ControlPoint2d* well = lattice.GetControlPoint(1);
    ASSERT_NE(well, nullptr);
    well->SetZVal(21.0f);
    EXPECT_EQ(DirtyWells(), 1u);
    EXPECT_TRUE(lattice.GetControlPointData()[1].IsDirty());
    EXPECT_EQ(lattice.GetControlPoint(2), nullptr);
}

TEST_F(WellTest, DirtyRecordKeepsWellMarksAndMarkAllDirtySetsThem)
{
    // ClearDirty covers colours and layers but leaves the well marks alone. A reader has to clear
    // the two records separately.
    lattice.ClearDirty();
    EXPECT_EQ(DirtyWells(), 2u);
    lattice.ClearWellPointsDirty();
    lattice.MarkAllDirty();
    EXPECT_EQ(DirtyWells(), 2u);
}

TEST(LatticeDecimalsTest, DecimalNumberIsKeptWithinPrintableDigits)
{
    TsPeriodicLattice lattice;
    lattice.SetDecimalNumber(4);
    EXPECT_EQ(lattice.getDecimalNumber(), 4);
    // A negative count of decimals is raised to 0 and does not keep the earlier 4.
    lattice.SetDecimalNumber(-3);
    EXPECT_EQ(lattice.getDecimalNumber(), 0);
}
} // namespace
